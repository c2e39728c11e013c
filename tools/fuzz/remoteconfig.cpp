// The remote configuration's answer as a broken or hostile service sends it: any bytes (up to the
// 64 KiB a fetch keeps) are one JSON object or no values at all; each key the main menu reads gives
// a value of its type or its default, whatever the answer holds there; and the link the answer names
// passes the opener's check only when it is a web address with a host and no blank or control byte.

#include "platform/services/RemoteConfig.h"

#include "platform/core/Log.h"
#include "platform/services/LinkOpener.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return p == std::tolower((unsigned char)t); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        hunt::EventLog::instance().setEcho(false);
        return true;
    }();
    (void)quiet;
    if (size > 64 * 1024) return -1;
    const std::string body(reinterpret_cast<const char*>(data), size);
    std::string error;
    const hunt::RemoteValues values = hunt::RemoteValues::read(body, error);
    check(error.empty() || values.empty());

    // The keys as the menu reads them; a default must survive any value of another type.
    for (const char* key : {"ads", "isUpdate", "isPre", "test"}) {
        const bool a = values.getBool(key, false), b = values.getBool(key, true);
        check(a == b || (!a && b));
    }
    for (const char* key : {"updateVersion", "moreUrl"}) {
        const std::string a = values.getString(key, ""), b = values.getString(key, "\x01");
        check(a == b || (a.empty() && b == "\x01"));
    }
    const std::string url = values.getString("moreUrl", "");
    if (hunt::LinkOpener::isWebAddress(url)) {
        const std::size_t host = startsWithNoCase(url, "https://") ? 8 : 7;
        check(startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://"));
        check(url.size() > host && url[host] != '/');
        check(std::none_of(url.begin(), url.end(),
                           [](char c) { return (unsigned char)c <= 0x20 || c == 0x7f; }));
    }
    hunt::EventLog::instance().clear();
    return 0;
}
