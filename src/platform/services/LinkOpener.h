#pragma once
// LinkOpener: hands web addresses (the store page, a recommended game, the maker's page) to the
// desktop's browser. Only http and https addresses are opened; anything else (an empty address, a
// file: or javascript: link from a remote answer) is refused with one log line and goes nowhere.
// Every opened link is an entry in the event log ("link", {"url": ...}), so a headless run can see
// it. The window's run gives the opener its browser handler at start; headless there is none and
// the log entry is the whole effect.

#include <functional>
#include <string>
#include <string_view>

namespace hunt {

class LinkOpener {
public:
    /// Opens one checked address; returns whether the platform took it.
    using Handler = std::function<bool(const std::string& url)>;

    /// Where opened links go. Without one (headless, tests) links are only logged.
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    /// Opens `url` when it is an http or https address; true when it was opened.
    bool openURL(const std::string& url);

    /// True for "http://" or "https://" (any letter case) followed by a host, with no control
    /// characters or spaces anywhere.
    static bool isWebAddress(std::string_view url);

private:
    Handler m_handler;
};

}  // namespace hunt
