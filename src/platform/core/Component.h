#pragma once
// Component: the unit of behaviour. A component belongs to one scene object and is called by the
// engine at fixed moments of the frame (see Engine.h for the order):
//
//   awake()       when its object is first active in the hierarchy: at scene load for objects that
//                 start active, at the first showing for objects that start hidden. Every awake of
//                 a loading scene runs before any start.
//   start()       once, before its first update, when it is enabled and its object active.
//   update(), lateUpdate(), onGUI(), onPreRender(), onPostRender()   each frame while enabled and
//                 active.
//   onEnable(), onDisable()   when it starts or stops taking per-frame steps.
//   onEnterScene()            when it becomes part of a scene (loaded, spawned or added), hidden or
//                 not, before its awake; for the engine's registries of one kind of component.
//   onCollisionEnter()        when its object's collider starts touching another.
//   onDestroy()   when its object is removed or its scene unloaded.
//
// Hiding the object stops its per-frame steps and its routines; switching the component off
// stops its per-frame steps only.

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>

namespace hunt {

class Engine;
class Random;
class Scene;
class SceneObject;
class Time;
class Transform;
struct Collision;
struct TypeInfo;

/// Which hooks a component type overrides, so the frame loop can skip the others.
enum Hook : uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookGui = 1u << 2,
    kHookPreRender = 1u << 3,
    kHookPostRender = 1u << 4,
    kHookAll = 0xffffffffu,
};

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    // Copies are made by the type registry, field by field.
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const;
    Transform& transform() const;
    /// The scene of the object. Must not be called on a template's components.
    Scene& scene() const;
    Engine& engine() const;
    Time& time() const;
    /// The scene's seeded random source.
    Random& random() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    /// The registered type, or null for a type the registry does not know.
    const TypeInfo* type() const { return m_type; }

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGUI() {}
    virtual void onPreRender() {}
    virtual void onPostRender() {}
    virtual void onEnterScene() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onDestroy() {}

    /// Runs `routine` at once up to its first wait; the scene resumes it from then on. The routine
    /// belongs to this component's object: hiding or removing the object stops it.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeHidden = false) const;
    template <class T>
    T* getComponentInParent() const;

    LifeToken& lifeToken() { return m_life; }
    bool awoken() const { return m_awoken; }
    bool started() const { return m_started; }

private:
    friend class SceneObject;
    friend class Scene;
    friend struct TypeInfo;

    SceneObject* m_object = nullptr;
    const TypeInfo* m_type = nullptr;
    uint32_t m_hooks = kHookAll;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_removalPending = false;
    LifeToken m_life;
};

}  // namespace hunt

#include "platform/core/SceneObject.h"

namespace hunt {
template <class T>
T* Component::getComponent() const {
    return object().getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeHidden) const {
    return object().getComponentInChildren<T>(includeHidden);
}
template <class T>
T* Component::getComponentInParent() const {
    return object().getComponentInParent<T>();
}
}  // namespace hunt
