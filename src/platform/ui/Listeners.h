#pragma once
// Listeners: C++ callbacks that code adds to a UI element at run time (a page switcher listening
// to its button's clicks). Content binds calls through BoundCall lists instead; these are never
// copied into spawned copies.

#include <functional>
#include <utility>
#include <vector>

namespace hunt {

template <class... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;

    /// Returns an id for `remove`.
    int add(Fn fn) {
        m_entries.push_back({++m_lastId, std::move(fn)});
        return m_lastId;
    }
    void remove(int id) {
        std::erase_if(m_entries, [id](const Entry& e) { return e.id == id; });
    }
    void clear() { m_entries.clear(); }
    bool empty() const { return m_entries.empty(); }

    /// Calls every listener in the order they were added. A listener may add or remove listeners;
    /// the change counts from the next call.
    void invoke(Args... args) const {
        std::vector<Entry> copy = m_entries;
        for (auto& e : copy) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> m_entries;
    int m_lastId = 0;
};

}  // namespace hunt
