/*
 * Watches the file's folder through a non-blocking inotify descriptor and, when asked, drains the
 * queued events and adds those that carry the file's name to a running total.
 */
#include "FileWrites.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace hunt::testing {

FileWrites::FileWrites(const std::filesystem::path& file) : m_name(file.filename().string()) {
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The folder is watched, not the file: a rename puts a new inode under the name, which a watch
    // on the old one would miss.
    if (m_fd < 0 || ::inotify_add_watch(m_fd, file.parent_path().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0)
        ADD_FAILURE() << "cannot watch " << file.parent_path() << ": " << std::strerror(errno);
}

FileWrites::~FileWrites() {
    if (m_fd >= 0) ::close(m_fd);
}

int FileWrites::count() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = m_fd < 0 ? -1 : ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && m_name == event->name) ++m_count;
            // Events vary in size: the name after the fixed header takes len bytes, padding
            // included.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return m_count;
}

}  // namespace hunt::testing
