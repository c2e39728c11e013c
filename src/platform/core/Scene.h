#pragma once
// Scene: one screen of the game: its objects, its components in creation order, its routines, its
// seeded random source and its systems. Objects spawned during a frame act from the next frame;
// removals are marked and swept at the end of the frame.

#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace hunt {

class Engine;
class Component;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return m_engine; }
    const std::string& name() const { return m_name; }
    /// Position in the scene index, or -1 for a scene loaded from outside it.
    int buildIndex() const { return m_buildIndex; }
    /// The file it was read from, if any.
    const std::string& file() const { return m_file; }
    void setFile(std::string file) { m_file = std::move(file); }
    Random& random() { return m_random; }
    RoutineScheduler& routines() { return m_routines; }

    /// True once the scene is the running one; objects added before that wake when it starts.
    bool live() const { return m_live; }

    /// A new empty object, active, at the root or under `parent`.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    /// Takes a ready-made object (with its children and components) as a root or under `parent`.
    SceneObject& adopt(std::unique_ptr<SceneObject> object, SceneObject* parent = nullptr);
    /// A copy of `original` (a template or any object) with fresh state: its children and
    /// components with their field values, references inside it pointing to the copy's own parts.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);

    /// Removes the object at the end of this frame, or once `delaySeconds` of scaled time passed.
    void remove(SceneObject& object, float delaySeconds = 0.0f);
    /// Removes one component at the end of this frame.
    void remove(Component& component);

    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return m_roots; }
    /// The object at a path of names from the root ("Canvas/Menu/Start"), hidden ones included.
    SceneObject* find(std::string_view path) const;
    /// The first active object with `tag`, in hierarchy order.
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeHidden = false) const {
        for (auto& root : m_roots)
            if (T* t = root->getComponentInChildren<T>(includeHidden)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeHidden = false) const {
        std::vector<T*> out;
        for (auto& root : m_roots) root->getComponentsInChildren<T>(out, includeHidden);
        return out;
    }
    /// How many times an object of the scene moved to another parent: a list kept in hierarchy order
    /// sorts itself again when this changes.
    std::uint64_t reparentCount() const { return m_reparents; }
    /// Every component of the scene, in creation order (removed ones go at the end of the frame).
    const std::vector<Component*>& components() const { return m_components; }

    /// The scene's system of type T, made on first use.
    template <class T>
    T& system() {
        for (auto& [type, s] : m_systems)
            if (type == std::type_index(typeid(T))) return static_cast<T&>(*s);
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        m_systems.emplace_back(typeid(T), std::move(made));
        return ref;
    }
    template <class T>
    T* findSystem() const {
        for (auto& [type, s] : m_systems)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
        return nullptr;
    }
    std::vector<FrameHook*> hooks() const;

    // ---- Driven by the engine, in frame order ----
    /// Makes the scene the running one: wakes every object that is active.
    void activate();
    void startPending();
    void update();
    void lateUpdate();
    void gui();
    void sweepRemovals();
    /// Calls onPreRender or onPostRender on the components of one camera object.
    void renderHook(SceneObject& cameraObject, bool pre);

private:
    friend class SceneObject;
    friend class Component;
    void registerComponent(Component& c);
    void wake(Component& c);
    void destroyObject(SceneObject& object);

    Engine& m_engine;
    std::string m_name;
    int m_buildIndex;
    std::string m_file;
    Random m_random;
    RoutineScheduler m_routines;
    bool m_live = false;
    std::uint64_t m_reparents = 0;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
    std::vector<Component*> m_components;
    /// The components of m_components whose types have per-frame work (update, lateUpdate, onGUI),
    /// in the same order, so that a frame walks only those.
    std::vector<Component*> m_updating, m_lateUpdating, m_drawingGui;
    std::vector<Ref<Component>> m_pendingStart;
    /// Something was woken, switched on or shown since the last startPending: without that, every
    /// component still waiting waits on, and the list need not be looked at.
    bool m_startsDue = false;
    std::vector<std::pair<Ref<SceneObject>, double>> m_delayedRemovals;
    std::vector<Ref<Component>> m_componentRemovals;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> m_systems;
};

}  // namespace hunt
