#pragma once
// Log: the engine's one log. Lines are tagged by subsystem ("SCENE", "STORE", ...), written to
// standard error, and kept in the event log, so the headless runner's `dump log` shows them beside
// scene loads, sounds and ads.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hunt {

enum class LogLevel { Debug, Info, Warning, Error };

/// One entry of the event log: what happened ("log", "scene", "sound", "ad", "link", "quit", ...)
/// and its details as JSON.
struct LogEvent {
    std::string kind;
    nlohmann::ordered_json data;
};

/// Process-wide event log. Entries stay until `take()` is called (the runner's `dump log`).
class EventLog {
public:
    static EventLog& instance();

    void record(std::string kind, nlohmann::ordered_json data);
    /// Returns every entry recorded since the last call and clears the log.
    std::vector<LogEvent> take();
    const std::vector<LogEvent>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

    /// Lines below this level are neither printed nor recorded. Default: Info.
    void setMinimumLevel(LogLevel level) { m_minimum = level; }
    LogLevel minimumLevel() const { return m_minimum; }
    /// Printing to standard error can be switched off (tests that expect errors keep quiet).
    void setEcho(bool echo) { m_echo = echo; }
    bool echo() const { return m_echo; }

private:
    std::vector<LogEvent> m_entries;
    LogLevel m_minimum = LogLevel::Info;
    bool m_echo = true;
};

namespace log {
void write(LogLevel level, std::string_view tag, std::string_view message);
inline void debug(std::string_view tag, std::string_view message) { write(LogLevel::Debug, tag, message); }
inline void info(std::string_view tag, std::string_view message) { write(LogLevel::Info, tag, message); }
inline void warn(std::string_view tag, std::string_view message) { write(LogLevel::Warning, tag, message); }
inline void error(std::string_view tag, std::string_view message) { write(LogLevel::Error, tag, message); }

/// While one lives, the lines this thread writes are neither printed nor recorded, only noted: work
/// done ahead of time on a worker is thrown away when it had something to say, and done again where
/// its lines belong. A scope inside another passes on to it what it noted.
class QuietScope {
public:
    QuietScope();
    ~QuietScope();
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;
    /// Whether a line was written inside this scope (so far).
    bool wrote() const;
    /// Whether this thread is inside a quiet scope.
    static bool active();

private:
    bool m_outerWrote;
};
}  // namespace log

}  // namespace hunt
