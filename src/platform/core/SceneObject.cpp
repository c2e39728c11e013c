/*
 * Maintains the object tree and carries changes of activity down to the components. Activity is
 * cached in m_activeInHierarchy, so setActive, setParent and addChild all end in refreshActivity,
 * which first updates the flags of the subtree and then calls the component hooks. Hooks may hide,
 * destroy or add things, so the code tests state again after each call into them. Copying also
 * takes two passes: cloneTree makes all the parts, then clone fills in their fields.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <cassert>

namespace hunt {

SceneObject::SceneObject(std::string name) : m_name(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children first, then components, so a component never outlives the objects below it.
    m_children.clear();
    m_components.clear();
}

void SceneObject::setLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "SceneObject::setLayer: a layer runs from 0 to 31");
    m_layer = layer;
}

void SceneObject::setActive(bool active) {
    // Setting the same value again must not repeat onEnable or onDisable.
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // A root counts as having an active parent. Under a hidden parent only the own flag changes
    // here, and the hooks wait until the parent is shown.
    refreshActivity(m_parent ? m_parent->m_activeInHierarchy : true);
}

void SceneObject::markActivity(bool parentActive, std::vector<Ref<SceneObject>>& changed) {
    // Without a live scene the result is false whatever the flags say, so templates never wake
    // their components.
    bool now = parentActive && m_activeSelf && m_scene && m_scene->live() && !m_removalPending;
    // The children depend on this object only through this flag, so an unchanged flag ends the
    // descent. If a parent is hidden while its child was hidden already, the child is not listed
    // and gets no second onDisable.
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    changed.emplace_back(this);
    for (auto& child : m_children) child->markActivity(now, changed);
}

void SceneObject::refreshActivity(bool parentActive) {
    std::vector<Ref<SceneObject>> changed;
    markActivity(parentActive, changed);
    notifyActivity(changed);
}

void SceneObject::notifyActivity(const std::vector<Ref<SceneObject>>& changed) {
    // Every flag changed first; now the components hear of it top-down, so an awake that looks
    // for another object finds it active wherever it sits.
    for (auto& ref : changed) {
        SceneObject* o = ref.get();
        // A hook of an object earlier in the list may have destroyed this one, which is why the
        // list holds Ref and not plain pointers.
        if (!o) continue;
        // Read now rather than stored with the list, so an object switched again by an earlier
        // hook is treated by its present state.
        const bool now = o->m_activeInHierarchy;
        size_t count = o->m_components.size();
        // Components added by a hook lie past count and are left out, as attach wakes them itself.
        // The second test covers a list that a hook has made shorter.
        for (size_t i = 0; i < count && i < o->m_components.size(); ++i) {
            Component& c = *o->m_components[i];
            if (now) {
                // A component woken earlier and still waiting for its start may start now.
                o->m_scene->m_startsDue = true;
                // Only the first showing wakes a component; later ones bring just onEnable.
                if (!c.m_awoken) o->m_scene->wake(c);
                // Activity is tested again because awake may have hidden its own object.
                if (c.m_enabled && o->m_activeInHierarchy) c.onEnable();
            } else {
                // A component that never woke had no onEnable, so it gets no onDisable. Routines
                // are stopped even for a disabled component.
                if (c.m_awoken && c.m_enabled) c.onDisable();
                o->m_scene->routines().stopAll(c);
            }
        }
    }
}

// Sets the scene for the whole subtree and registers its components, but leaves the activity flags
// alone; the caller must refresh them afterwards, as addChild does.
void SceneObject::enterScene(Scene* scene) {
    m_scene = scene;
    for (auto& c : m_components)
        if (scene) scene->registerComponent(*c);
    for (auto& child : m_children) child->enterScene(scene);
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == m_parent) return;
    assert((!newParent || newParent->m_scene == m_scene) &&
           "SceneObject::setParent: an object can only move under an object of its own scene");
    assert((!newParent || !newParent->isChildOf(*this)) &&
           "SceneObject::setParent: cannot move under a descendant");
    // World values depend on the chain of parents, so they must be read before the links change.
    Vec3 worldPosition = m_transform.position();
    Quat worldRotation = m_transform.rotation();
    Vec3 worldScale = m_transform.lossyScale();

    // Owns this object while it is in neither list; erasing the entry without moving the pointer
    // out first would delete the object in its own method.
    std::unique_ptr<SceneObject> self;
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
        assert(it != list.end());
        self = std::move(*it);
        list.erase(it);
    };
    // Children are owned by their parent and roots by the scene, so the list to take from depends
    // on whether there is a parent.
    if (m_parent)
        take(m_parent->m_children);
    else if (m_scene)
        take(m_scene->m_roots);
    else {
        assert(false && "SceneObject::setParent: a template's root cannot be reparented");
        return;
    }

    m_parent = newParent;
    if (m_scene) ++m_scene->m_reparents;
    if (newParent)
        newParent->m_children.push_back(std::move(self));
    else
        m_scene->m_roots.push_back(std::move(self));

    if (keepWorld) {
        Vec3 parentScale = newParent ? newParent->transform().lossyScale() : Vec3(1.0f);
        // m_parent is the new one by now, so these setters convert into its space. For the scale,
        // a world value of 2 under a parent of scale 4 gives a local value of 0.5.
        m_transform.setPosition(worldPosition);
        m_transform.setRotation(worldRotation);
        m_transform.setLocalScale(worldScale / glm::max(parentScale, Vec3(1e-6f)));
    }
    // Without keepWorld no setter has run, yet the world matrix now hangs on another parent.
    m_transform.invalidate();
    refreshActivity(newParent ? newParent->m_activeInHierarchy : true);
}

SceneObject& SceneObject::addChild(std::unique_ptr<SceneObject> child) {
    assert(!child->m_parent && "SceneObject::addChild: the child has a parent already; use setParent");
    SceneObject& c = *child;
    c.m_parent = this;
    // A child that already belongs to this scene is not entered again, which would register its
    // components twice.
    if (m_scene && c.m_scene != m_scene) c.enterScene(m_scene);
    m_children.push_back(std::move(child));
    c.m_transform.invalidate();
    // Comes after the child is in the list, so hooks that run here can already find it in the
    // tree.
    c.refreshActivity(m_activeInHierarchy);
    return c;
}

namespace {
std::unique_ptr<SceneObject> cloneTree(const SceneObject& from, CloneMap& map,
                                       std::vector<std::pair<Component*, const Component*>>& pairs) {
    // The copy belongs to no scene while it is built, so setActive only stores its flag and attach
    // wakes nothing.
    auto copy = std::make_unique<SceneObject>(from.name());
    copy->setTag(from.tag());
    copy->setLayer(from.layer());
    copy->setActive(from.activeSelf());
    copy->transform().setLocalPosition(from.transform().localPosition());
    copy->transform().setLocalRotation(from.transform().localRotation());
    copy->transform().setLocalScale(from.transform().localScale());
    // Records which copy stands for which original, so references inside the tree can be
    // redirected later.
    map.map[&from] = copy.get();
    for (auto& c : from.components()) {
        const TypeInfo* type = c->type();
        assert(type && type->create && "SceneObject::clone: only registered component types can be copied");
        // With asserts compiled out, a component that cannot be created is left out of the copy.
        if (!type || !type->create) continue;
        Component& made = copy->attach(type->create());
        map.map[c.get()] = &made;
        pairs.emplace_back(&made, c.get());
    }
    for (auto& child : from.children()) copy->addChild(cloneTree(*child, map, pairs));
    return copy;
}
}  // namespace

std::unique_ptr<SceneObject> SceneObject::clone() const {
    CloneMap map;
    std::vector<std::pair<Component*, const Component*>> pairs;
    std::unique_ptr<SceneObject> root = cloneTree(*this, map, pairs);
    // Fields wait until the whole tree exists: a component on the root may refer to a child that
    // is copied after it, and the map must know that child by then.
    for (auto& [made, from] : pairs) {
        const TypeInfo& type = *made->type();
        TypeRegistry::copyFields(type, type.fromComponent(made),
                                 type.fromComponent(const_cast<Component*>(from)), map);
    }
    return root;
}

SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Leading, doubled and trailing slashes are ignored, so "/Body//Head" equals "Body/Head".
        // An empty path gives this object.
        if (segment.empty()) continue;
        const SceneObject* next = nullptr;
        for (auto& child : current->m_children)
            if (child->m_name == segment) {
                // The first child of that name is taken for good; a later sibling of the same name
                // is not tried if the rest of the path fails.
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

// Begins with the root's own name, whereas find looks below the object it is called on.
std::string SceneObject::path() const { return m_parent ? m_parent->path() + "/" + m_name : m_name; }

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = m_parent; p; p = p->m_parent)
        if (p == &ancestor) return true;
    return false;
}

Component* SceneObject::addComponent(std::string_view typeName) {
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type || !type->create) return nullptr;
    return &attach(type->create());
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_object = this;
    c.m_type = TypeRegistry::instance().find(std::type_index(typeid(c)));
    // A type outside the registry is given all hooks, since nothing tells which ones it uses.
    c.m_hooks = c.m_type ? c.m_type->hooks : kHookAll;
    m_components.push_back(std::move(component));
    if (m_scene) m_scene->registerComponent(c);
    if (m_activeInHierarchy) {
        // An active object has a scene, because markActivity requires one, so m_scene needs no
        // test here. Awake may hide the object, hence the second look at the flag below.
        m_scene->wake(c);
        if (c.m_enabled && m_activeInHierarchy) c.onEnable();
    }
    return c;
}

Component* SceneObject::getComponent(const TypeInfo& type) const {
    for (auto& c : m_components)
        if (c->m_type && c->m_type->derivesFrom(type)) return c.get();
    return nullptr;
}

Component* SceneObject::getComponent(std::string_view typeName) const {
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    return type ? getComponent(*type) : nullptr;
}

}  // namespace hunt
