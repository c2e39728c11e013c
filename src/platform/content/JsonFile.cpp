/*
 * Loads a file in one go and parses it, turning read failures and syntax errors into runtime_error
 * with the file named in front. Read failures give the full path, syntax errors just the file
 * name.
 */
#include "platform/content/JsonFile.h"

#include "platform/core/FileBytes.h"
#include "platform/core/JsonText.h"

#include <stdexcept>

namespace hunt::content {

namespace {
/// Content files are tens of kilobytes; a file far larger is not one of ours.
constexpr std::size_t kMaxFileBytes = 64u << 20;
}  // namespace

// Only JsonSyntaxError is reworded here; other exceptions pass through unchanged.
nlohmann::ordered_json parseJson(const std::string& text, const std::string& origin) {
    try {
        return parseJsonText(text);
    } catch (const JsonSyntaxError& e) {
        throw std::runtime_error(origin + ": " + e.what());
    }
}

nlohmann::ordered_json readJsonFile(const std::filesystem::path& path) {
    const FileBytes file = readFileBytes(path, kMaxFileBytes);
    // The status is settled before parsing, so a missing file isn't reported as bad syntax.
    if (file.status == FileBytes::Status::Missing)
        throw std::runtime_error(path.string() + ": cannot be read: no such file");
    if (file.status == FileBytes::Status::Failed)
        throw std::runtime_error(path.string() + ": cannot be read: " + file.error);
    return parseJson(file.bytes, path.filename().string());
}

}  // namespace hunt::content
