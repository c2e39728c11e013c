#pragma once
// Engine: the frame loop and what lives for the whole run: the clock, the scene manager and the
// engine services (stores, settings, input, audio output, ...). One engine exists at a time.
//
// The frame, in order:
//   1. input                                (FramePhase::Input hooks)
//   2. the pending scene switch             (awake of the new scene's objects)
//   3. start of new components
//   4. physics fixed steps of 0.02 s of scaled time, with their collision events (FixedStep hooks)
//   5. update
//   6. routines
//   7. navigation agents and animators, with their events (AfterRoutines hooks)
//   8. lateUpdate
//   9. render per camera: onPreRender, draw, onPostRender, image effects (Render hooks)
//  10. UI and onGUI                         (GuiBegin hooks, onGUI, GuiEnd hooks)
//  11. end-of-frame routines                (then EndOfFrame hooks)
//  12. removals

#include "platform/core/SceneManager.h"
#include "platform/core/SceneSystem.h"
#include "platform/core/Time.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace hunt {

struct EngineOptions {
    /// Seed of every scene's random source.
    uint64_t seed = 1;
    /// True when no window and no sound device are used.
    bool headless = true;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine. There must be one.
    static Engine& current();
    static Engine* tryCurrent();

    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    SceneManager& scenes() { return m_scenes; }
    Scene* activeScene() const { return m_scenes.active(); }
    uint64_t seed() const { return m_options.seed; }
    void setSeed(uint64_t seed) { m_options.seed = seed; }
    bool headless() const { return m_options.headless; }

    /// The service of type T, which the program's start placed (app::createEngine, the test harness).
    /// Services are never made on first use: asking for one that is not there logs which type is
    /// missing and where to place it, then aborts, in every build.
    template <class T>
    T& service() {
        if (T* s = findService<T>()) return *s;
        missingService(typeid(T));
    }
    template <class T>
    T* findService() const {
        for (auto& s : m_services)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.object.get());
        return nullptr;
    }
    /// Places a service, replacing one of the same type.
    template <class T, class... Args>
    T& emplaceService(Args&&... args) {
        return emplaceServiceAs<T, T>(std::forward<Args>(args)...);
    }
    /// Places a T that is found as its interface I (findService<I>, removeService<I>), so a layer
    /// can reach a service built above it.
    template <class I, class T, class... Args>
    requires std::is_base_of_v<I, T> T& emplaceServiceAs(Args&&... args) {
        removeService<I>();
        auto* made = new T(std::forward<Args>(args)...);
        I* asInterface = made;
        FrameHook* hook = nullptr;
        if constexpr (std::is_base_of_v<FrameHook, T>) hook = made;
        m_services.push_back(
            {typeid(I), Holder(asInterface, [](void* p) { delete static_cast<I*>(p); }), hook});
        if (hook) addHook(hook);
        return *made;
    }
    template <class T>
    void removeService() {
        for (auto it = m_services.begin(); it != m_services.end(); ++it)
            if (it->type == std::type_index(typeid(T))) {
                if (it->hook) removeHook(it->hook);
                m_services.erase(it);
                return;
            }
    }

    /// Engine-wide hooks (not owned). Scene systems join by themselves.
    void addHook(FrameHook* hook);
    void removeHook(FrameHook* hook);

    /// Runs one frame that took `realSeconds` of real time.
    void runFrame(float realSeconds);

    /// Ends the run after this frame (the program exits with `code`).
    void quit(int code = 0);
    bool quitRequested() const { return m_quitCode.has_value(); }
    int quitCode() const { return m_quitCode.value_or(0); }

private:
    [[noreturn]] static void missingService(const std::type_info& type);
    using Holder = std::unique_ptr<void, void (*)(void*)>;
    struct ServiceSlot {
        std::type_index type;
        Holder object;
        /// The service's frame hook, when it is one.
        FrameHook* hook = nullptr;
    };
    void runHooks(FramePhase phase, float deltaTime);

    EngineOptions m_options;
    Time m_time;
    std::vector<ServiceSlot> m_services;
    std::vector<FrameHook*> m_hooks;
    SceneManager m_scenes;
    float m_fixedAccumulator = 0.0f;
    std::optional<int> m_quitCode;
};

}  // namespace hunt
