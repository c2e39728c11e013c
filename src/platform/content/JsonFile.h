#pragma once
// JsonFile: reads a content file as JSON, comments allowed. A missing or malformed file throws
// std::runtime_error naming the file and, for a syntax error, where it is.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace hunt::content {

nlohmann::ordered_json readJsonFile(const std::filesystem::path& path);
/// Parses text from `origin` (a file name used in messages).
nlohmann::ordered_json parseJson(const std::string& text, const std::string& origin);

}  // namespace hunt::content
