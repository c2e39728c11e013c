#pragma once
// Ref: a weak reference to a scene object or a component. It reads as empty once its target is
// removed, so game code can keep references across frames and test them ("is the copy still
// there?") without dangling pointers.

#include <cassert>
#include <memory>

namespace hunt {

/// Owned by every object and component; references watch it to know when their target is gone.
class LifeToken {
public:
    LifeToken() : m_token(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) : LifeToken() {}
    LifeToken& operator=(const LifeToken&) { return *this; }
    std::weak_ptr<char> watch() const { return m_token; }

private:
    std::shared_ptr<char> m_token;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// `target` must be null or an object or component (anything with `lifeToken()`).
    Ref(T* target) : m_ptr(target) {
        if (target) m_alive = target->lifeToken().watch();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The target, or null once it has been removed.
    T* get() const { return m_alive.expired() ? nullptr : m_ptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "Ref: the referenced object was removed or never set; test the Ref before using it");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* m_ptr = nullptr;
    std::weak_ptr<char> m_alive;
};

}  // namespace hunt
