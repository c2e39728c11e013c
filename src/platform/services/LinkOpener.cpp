/*
 * Checks an address, records it in the event log and passes it to the handler if one is set. A
 * refused address leaves only a warning in the log.
 */
#include "platform/services/LinkOpener.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>

namespace hunt {

namespace {

constexpr const char* kTag = "LINK";
constexpr std::size_t kLoggedLength = 120;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // tolower is defined only for unsigned char values and EOF, so a char that may be
               // negative is converted first.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

/// The address as a log line may show it: printable, and cut short.
std::string printable(std::string_view url) {
    std::string out;
    for (char c : url.substr(0, kLoggedLength)) {
        const auto u = static_cast<unsigned char>(c);
        // A line break in the address would otherwise split the log line.
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (url.size() > kLoggedLength) out += "...";
    return out;
}

}  // namespace

bool LinkOpener::isWebAddress(std::string_view url) {
    std::size_t rest = 0;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool LinkOpener::openURL(const std::string& url) {
    if (!isWebAddress(url)) {
        log::warn(kTag, "not opened: '" + printable(url) + "' is no http or https address");
        return false;
    }
    // Recorded before the handler is tried, so the entry exists even when the handler then fails.
    EventLog::instance().record("link", {{"url", url}});
    if (!m_handler) return true;
    if (!m_handler(url)) {
        log::warn(kTag, "the system could not open '" + printable(url) + "'");
        return false;
    }
    return true;
}

}  // namespace hunt
