#pragma once
// JsonFile: reads a content file as JSON (parseJsonText: comments allowed, nesting limited). A
// missing, unreadable or malformed file throws std::runtime_error naming the file and, for a syntax
// error, the line and column: "hunt_forest.json: line 12, column 5: a number is out of range".

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace hunt::content {

nlohmann::ordered_json readJsonFile(const std::filesystem::path& path);
/// Parses text from `origin` (a file name used in messages).
nlohmann::ordered_json parseJson(const std::string& text, const std::string& origin);

}  // namespace hunt::content
