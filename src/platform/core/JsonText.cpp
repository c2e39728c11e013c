/*
 * Turns text into an ordered JSON value through nlohmann's event interface, so that depth can be
 * limited while parsing. tryParseJsonText feeds a Builder, which attaches each value to the
 * container on top of its stack; parseJsonText wraps that call and throws instead. On failure
 * errorOf reads what the Builder recorded and scans the text again to work out a line and column.
 * The messages it makes use fixed wording, so the input is not quoted.
 */
#include "platform/core/JsonText.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace hunt {

namespace {

using Json = nlohmann::ordered_json;

/// Builds the value as nlohmann's own parser would, but stops at kMaxJsonDepth and keeps where and
/// why a parse failed.
class Builder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() { return place(nullptr); }
    bool boolean(bool v) { return place(v); }
    bool number_integer(number_integer_t v) { return place(v); }
    bool number_unsigned(number_unsigned_t v) { return place(v); }
    bool number_float(number_float_t v, const string_t&) { return place(v); }
    bool string(string_t& v) { return place(std::move(v)); }
    bool binary(binary_t& v) { return place(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(string_t& k) {
        m_key = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }
    // Returning false ends the parse. Only the details are stored here; errorOf turns them into a
    // place and a reason later.
    bool parse_error(std::size_t position, const std::string& token, const Json::exception& e) {
        m_errorAt = position;
        m_errorToken = token;
        m_errorId = e.id;
        m_errorText = e.what();
        return false;
    }

    // Moves the finished value out, so call it once, after a successful parse.
    Json take() { return std::move(m_root); }
    bool tooDeep() const { return m_tooDeep; }
    std::size_t errorAt() const { return m_errorAt; }
    int errorId() const { return m_errorId; }
    const std::string& errorText() const { return m_errorText; }
    const std::string& errorToken() const { return m_errorToken; }

private:
    // Stores a value where the parser now stands and returns its address: the root when no
    // container is open, the end of an open array, or the member `m_key` of an open object. The
    // address lets open() push a new container after it is attached to its parent.
    Json* slot(Json value) {
        if (m_stack.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Json& top = *m_stack.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        // A repeated key finds the member already there, so the last value wins but keeps the
        // first one's position.
        Json& member = top[m_key];
        member = std::move(value);
        return &member;
    }
    bool place(Json value) {
        slot(std::move(value));
        return true;
    }
    bool open(Json container) {
        // With 256 containers open, the next bracket is refused. Returning false stops the parser
        // without a parse_error call, so `m_tooDeep` is the only trace of the cause.
        if (m_stack.size() >= kMaxJsonDepth) {
            m_tooDeep = true;
            return false;
        }
        m_stack.push_back(slot(std::move(container)));
        return true;
    }
    bool close() {
        m_stack.pop_back();
        return true;
    }

    Json m_root;
    // The open containers, outermost first. The pointers stay valid because only the innermost
    // container grows: its growth may move its closed children, but none of those is on the stack.
    std::vector<Json*> m_stack;
    // The latest key read. A nested object may overwrite it, because slot() has already used it to
    // attach that object to its parent.
    string_t m_key;
    bool m_tooDeep = false;
    std::size_t m_errorAt = 0;
    int m_errorId = 0;
    std::string m_errorText;
    std::string m_errorToken;
};

/// Where the bracket that goes one level past the limit stands: the scan skips strings and comments
/// as the parser does.
std::size_t offsetPastDepth(std::string_view text) {
    // Counts as Builder::open does, so it stops at the same bracket, the 257th left open. The scan
    // is needed because the container events carry no position.
    std::size_t depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Skips the escaped character, so the quote in \" does not end the string.
                if (text[i] == '\\') ++i;
            }
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            // Lands on the closing slash, and the loop's own increment steps past it. A comment
            // that never closes ends the scan.
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return text.size();
}

std::pair<std::size_t, std::size_t> lineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, offset - lineStart + 1};
}

/// nlohmann's reason without the text it quotes ("; last read: '...'").
std::string reasonOf(const std::string& what) {
    // The library puts its exception name and its own position before "syntax error"; both are
    // cut, since the caller adds a position of its own.
    std::string reason = what;
    if (const auto start = reason.find("syntax error"); start != std::string::npos)
        reason = reason.substr(start);
    if (const auto quote = reason.find("; last read"); quote != std::string::npos) reason.resize(quote);
    // Its reasons are fixed texts ("invalid literal", "unexpected ']'; expected '}'"); anything else
    // is not shown.
    if (reason.find("syntax error") != 0) return "malformed JSON";
    return reason;
}

JsonSyntaxError errorOf(std::string_view text, const Builder& builder) {
    // Tested first, because a depth stop leaves the recorded error fields at their defaults.
    if (builder.tooDeep()) {
        const auto [line, column] = lineAndColumn(text, offsetPastDepth(text));
        return {JsonSyntaxError::Kind::TooDeep, line, column,
                "values nest more than " + std::to_string(kMaxJsonDepth) + " levels deep"};
    }
    // The parser counts the character it stopped at as read.
    std::size_t at = builder.errorAt() > 0 ? builder.errorAt() - 1 : 0;
    if (builder.errorId() == 406) {
        // It stopped after the number; point at its start.
        const std::string& number = builder.errorToken();
        // In "[1, 1e999]" the parser stops having read 9 characters. The token is 5 long, so `at`
        // becomes 4, which is column 5. If the text there does not match the token, `at` stays on
        // the last character read.
        const std::size_t end = std::min(builder.errorAt(), text.size());
        if (number.size() <= end && text.substr(end - number.size(), number.size()) == number)
            at = end - number.size();
    }
    const auto [line, column] = lineAndColumn(text, at);
    // The library's text for this error quotes the number, so a fixed reason replaces it.
    if (builder.errorId() == 406) {
        return {JsonSyntaxError::Kind::NumberOutOfRange, line, column, "a number is out of range"};
    }
    return {JsonSyntaxError::Kind::Syntax, line, column, reasonOf(builder.errorText())};
}

}  // namespace

// The base class is initialised first, so it copies `reason` into the message before the last
// initialiser moves the parameter away.
JsonSyntaxError::JsonSyntaxError(Kind kind, std::size_t line, std::size_t column, std::string reason)
    : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                         reason),
      kind(kind),
      line(line),
      column(column),
      reason(std::move(reason)) {}

// Strict mode makes anything but blanks and comments after the value an error. `error` is written
// only on failure; on success it keeps what it held.
std::optional<Json> tryParseJsonText(std::string_view text, std::optional<JsonSyntaxError>* error) {
    Builder builder;
    const bool ok = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json,
                                    /*strict=*/true, /*ignore_comments=*/true);
    if (ok && !builder.tooDeep()) return builder.take();
    if (error) error->emplace(errorOf(text, builder));
    return std::nullopt;
}

Json parseJsonText(std::string_view text) {
    std::optional<JsonSyntaxError> error;
    std::optional<Json> value = tryParseJsonText(text, &error);
    // A failed parse has filled `error`, since its address was passed in, so the dereference is
    // valid.
    if (!value) throw *error;
    return std::move(*value);
}

}  // namespace hunt
