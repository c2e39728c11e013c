#pragma once
// JsonText: the one way text from outside the program (content files, the settings, script lines,
// remote answers) becomes JSON. Comments are allowed; nesting stops at kMaxJsonDepth, so no reader
// that walks a value recurses without end; and an error says where (line and column) and what,
// but never quotes the text, which may hold a secret (the settings file holds the store password).

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hunt {

/// Deeper than any file of ours needs (a scene nests objects a few levels); deep enough for a
/// hand-written one.
inline constexpr std::size_t kMaxJsonDepth = 256;

struct JsonSyntaxError : std::runtime_error {
    enum class Kind { Syntax, TooDeep, NumberOutOfRange };
    JsonSyntaxError(Kind kind, std::size_t line, std::size_t column, std::string reason);
    Kind kind;
    /// From 1.
    std::size_t line;
    std::size_t column;
    /// What is wrong, without the place: "a number is out of range".
    std::string reason;
};

/// Throws JsonSyntaxError; what() is "line L, column C: WHAT".
nlohmann::ordered_json parseJsonText(std::string_view text);

/// Empty when the text is not JSON; the reason goes to `error` when given.
std::optional<nlohmann::ordered_json> tryParseJsonText(std::string_view text,
                                                       std::optional<JsonSyntaxError>* error = nullptr);

}  // namespace hunt
