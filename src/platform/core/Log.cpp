/*
 * Passes a log line through the level filter, then this thread's quiet state, and only then to
 * standard error and the shared event list. Quiet state is per thread, so a scope silences no
 * other thread. Nested scopes must close in reverse order, since each holds the flag of the one
 * around it.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace hunt {

EventLog& EventLog::instance() {
    static EventLog log;
    return log;
}

void EventLog::record(std::string kind, nlohmann::ordered_json data) {
    m_entries.push_back({std::move(kind), std::move(data)});
}

std::vector<LogEvent> EventLog::take() {
    std::vector<LogEvent> out;
    out.swap(m_entries);
    return out;
}

namespace log {

namespace {
thread_local int t_quietDepth = 0;
thread_local bool t_quietWrote = false;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}
}  // namespace

void write(LogLevel level, std::string_view tag, std::string_view message) {
    EventLog& events = EventLog::instance();
    // Tested before the quiet check, so with the minimum at Info a debug line inside a QuietScope
    // leaves wrote() false.
    if (level < events.minimumLevel()) return;
    if (t_quietDepth > 0) {
        t_quietWrote = true;
        return;
    }
    if (events.echo()) {
        // The lengths are passed because a string_view need not end in a null.
        std::fprintf(stderr, "%.*s: %.*s\n", int(tag.size()), tag.data(), int(message.size()),
                     message.data());
    }
    events.record("log", {{"level", levelName(level)}, {"tag", tag}, {"text", message}});
}

QuietScope::QuietScope() : m_outerWrote(t_quietWrote) {
    t_quietWrote = false;
    ++t_quietDepth;
}

QuietScope::~QuietScope() {
    --t_quietDepth;
    // If the outer scope wrote and this one did not, true || false restores the outer's note.
    t_quietWrote = m_outerWrote || t_quietWrote;
}

bool QuietScope::wrote() const { return t_quietWrote; }
bool QuietScope::active() { return t_quietDepth > 0; }

}  // namespace log
}  // namespace hunt
