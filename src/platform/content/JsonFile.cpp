#include "platform/content/JsonFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hunt::content {

nlohmann::ordered_json parseJson(const std::string& text, const std::string& origin) {
    try {
        return nlohmann::ordered_json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::ordered_json::parse_error& e) {
        // Turn the byte offset into a line number a person can find.
        size_t line = 1;
        for (size_t i = 0; i < e.byte && i < text.size(); ++i)
            if (text[i] == '\n') ++line;
        std::string what = e.what();
        if (auto pos = what.find("syntax error"); pos != std::string::npos) what = what.substr(pos);
        throw std::runtime_error(origin + ": line " + std::to_string(line) + ": " + what);
    }
}

nlohmann::ordered_json readJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parseJson(text.str(), path.filename().string());
}

}  // namespace hunt::content
