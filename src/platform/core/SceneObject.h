#pragma once
// SceneObject: a named node of a scene with a tag, a layer, an active flag, a transform, children
// and components. Objects own their children and their components.
//
// Activity: an object is active in the hierarchy when it and all its parents are active. Showing
// an object for the first time wakes its components (`awake`); hiding it stops their per-frame
// steps and their routines, and those of its children.

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hunt {

class Component;
class Scene;
struct TypeInfo;

class SceneObject {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    /// Layer index, 0 to 31 (see Layers.h).
    int layer() const { return m_layer; }
    void setLayer(int layer);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    /// The object's own flag.
    bool activeSelf() const { return m_activeSelf; }
    /// True when this object and all its parents are active, and it belongs to a scene.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Shows or hides the object. Takes effect at once: components wake, or stop with their routines.
    void setActive(bool active);

    /// The scene this object lives in, or null for a template kept outside any scene.
    Scene* scene() const { return m_scene; }
    SceneObject* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return m_children; }
    /// Moves this object under `parent` (null: a root of its scene). `keepWorld` keeps its world
    /// placement; otherwise its local values stay as they are.
    void setParent(SceneObject* parent, bool keepWorld = true);
    /// Takes `child` as this object's last child (building a template, or any object's subtree).
    SceneObject& addChild(std::unique_ptr<SceneObject> child);
    /// A detached copy with fresh state: children and components with their field values, and
    /// references that pointed inside the original pointing to the copy's own parts.
    std::unique_ptr<SceneObject> clone() const;
    /// A descendant by a relative path of names ("Body/Head"), hidden ones included; null if none.
    SceneObject* find(std::string_view path) const;
    /// The path of names from the scene root ("Canvas/Menu/Start").
    std::string path() const;
    bool isChildOf(const SceneObject& ancestor) const;

    /// Adds a component of type T. On an active object it wakes at once.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// Adds a component made by the type registry. Returns null for an unknown type name.
    Component* addComponent(std::string_view typeName);
    Component& attach(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    template <class T>
    T* getComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// The first component whose registered type is `type` or derives from it.
    Component* getComponent(const TypeInfo& type) const;
    Component* getComponent(std::string_view typeName) const;
    /// On this object, then its descendants depth first in hierarchy order. Hidden objects are
    /// skipped unless `includeHidden`.
    template <class T>
    T* getComponentInChildren(bool includeHidden = false) const {
        if (!includeHidden && !m_activeInHierarchy) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (auto& child : m_children)
            if (T* t = child->getComponentInChildren<T>(includeHidden)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeHidden = false) const {
        if (!includeHidden && !m_activeInHierarchy) return;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : m_children) child->getComponentsInChildren<T>(out, includeHidden);
    }
    /// On this object, then the nearest ancestor that has one.
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->m_parent)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    LifeToken& lifeToken() { return m_life; }

private:
    friend class Scene;
    friend class Component;
    void refreshActivity(bool parentActive);
    /// Sets the activity flags of the subtree, listing the objects whose flag changed.
    void markActivity(bool parentActive, std::vector<Ref<SceneObject>>& changed);
    /// Wakes or stops the components of objects whose flag changed, in list order.
    static void notifyActivity(const std::vector<Ref<SceneObject>>& changed);
    void enterScene(Scene* scene);

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_removalPending = false;
    Scene* m_scene = nullptr;
    SceneObject* m_parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Transform m_transform{*this};
    LifeToken m_life;
};

}  // namespace hunt
