/*
 * Holds one screen's object tree and takes its components through waking, starting, per-frame
 * calls and removal. Objects own their components, while the scene keeps flat lists of raw
 * pointers to them, so those lists must be purged before a component is freed. Waking queues a
 * component for `startPending`, and update, lateUpdate and gui skip it until it has started. The
 * `remove` calls only note a request; `sweepRemovals` later runs the callbacks, purges the lists
 * and frees, so the lists do not shrink while a frame walks them.
 */
#include "platform/core/Scene.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <unordered_set>

namespace hunt {

namespace {
/// The seed itself for the first scene, and a well-mixed variation of it for each later one.
uint64_t sceneSeed(uint64_t seed, int scenesBefore) {
    // With no scenes before, z is 0 and stays 0 through each multiply and shift, so the result is
    // seed ^ 0, the seed unchanged.
    uint64_t z = uint64_t(scenesBefore) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return seed ^ (z ^ (z >> 31));
}
}  // namespace

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : m_engine(engine),
      m_name(std::move(name)),
      m_buildIndex(buildIndex),
      // Each scene of a run draws its own numbers (a menu visited again rolls its dice again), and a
      // run from the same seed draws the same ones; the first scene draws from the seed itself.
      m_random(sceneSeed(engine.seed(), engine.scenes().loadCount())),
      m_routines(engine.time()) {}

Scene::~Scene() {
    m_live = false;
    // Routines go first: their frames may refer to the components below.
    m_routines.clear();
    // All components are disabled before the first onDestroy runs, so no onDestroy meets a
    // neighbour that is still switched on. A component that never awoke gets neither call.
    for (Component* c : m_components) {
        if (c->m_awoken && c->m_enabled && c->m_object->activeInHierarchy()) c->onDisable();
    }
    for (Component* c : m_components) {
        if (c->m_awoken) c->onDestroy();
    }
    // These lists do not own what they point to; they are emptied before m_roots frees the
    // components.
    m_components.clear();
    m_updating.clear();
    m_lateUpdating.clear();
    m_drawingGui.clear();
    // Objects before systems: a component's destructor may still reach its scene's systems.
    m_roots.clear();
    // Cleared by hand because members are destroyed in reverse order of declaration, which would
    // take m_systems before m_roots.
    m_systems.clear();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    return adopt(std::make_unique<SceneObject>(std::move(name)), parent);
}

SceneObject& Scene::adopt(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    assert((!parent || parent->scene() == this) && "Scene::adopt: the parent belongs to another scene");
    if (parent) return parent->addChild(std::move(object));
    // The reference outlives the move below, since only the owning pointer changes hands. The
    // object is listed as a root before refreshActivity, so code woken by that call can already
    // find it.
    SceneObject& o = *object;
    o.enterScene(this);
    m_roots.push_back(std::move(object));
    o.m_transform.invalidate();
    o.refreshActivity(true);
    return o;
}

SceneObject& Scene::instantiate(const SceneObject& original, SceneObject* parent) {
    // Local values stay: under a parent the copy sits where the original sat under its own.
    return adopt(original.clone(), parent);
}

SceneObject& Scene::instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
    std::unique_ptr<SceneObject> root = original.clone();
    // Placed before it wakes, so awake sees where it stands.
    if (parent) {
        // `position` and `rotation` are in world space and are turned into the parent's. If the
        // parent is turned 90 degrees about an axis and the same turn is asked for, the local
        // rotation comes out as none.
        Transform& p = parent->transform();
        root->transform().setLocalPosition(p.inverseTransformPoint(position));
        root->transform().setLocalRotation(glm::inverse(p.rotation()) * rotation);
    } else {
        root->transform().setLocalPosition(position);
        root->transform().setLocalRotation(rotation);
    }
    return adopt(std::move(root), parent);
}

void Scene::remove(SceneObject& object, float delaySeconds) {
    assert(object.scene() == this && "Scene::remove: the object belongs to another scene");
    // At game time 12 a delay of 2.5 gives 14.5; a negative delay counts as 0. With no delay the
    // due time is now, so the removal goes through even while scaled time stands still.
    double due = m_engine.time().gameTime() + (delaySeconds > 0.0f ? delaySeconds : 0.0f);
    m_delayedRemovals.emplace_back(&object, due);
}

void Scene::remove(Component& component) {
    // Set at once, so a component removed before its start is not started in the meantime.
    component.m_removalPending = true;
    m_componentRemovals.emplace_back(&component);
}

SceneObject* Scene::find(std::string_view path) const {
    // "Canvas/Menu/Start" splits into the root name "Canvas" and the rest "Menu/Start". Roots may
    // share a name, so a root without the rest of the path passes the search on to the next one.
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& root : m_roots) {
        if (root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        if (SceneObject* found = root->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

namespace {
void collectTagged(const SceneObject& o, std::string_view tag, std::vector<SceneObject*>& out,
                   bool firstOnly) {
    // An inactive object hides its whole branch, so the walk turns back there. Parents are tested
    // before children, which gives hierarchy order, and `firstOnly` ends the walk at the first
    // match.
    if (!o.activeInHierarchy() || (firstOnly && !out.empty())) return;
    if (o.compareTag(tag)) out.push_back(const_cast<SceneObject*>(&o));
    for (auto& child : o.children()) collectTagged(*child, tag, out, firstOnly);
}
}  // namespace

SceneObject* Scene::findWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& root : m_roots) {
        collectTagged(*root, tag, out, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& root : m_roots) collectTagged(*root, tag, out, false);
    return out;
}

std::vector<FrameHook*> Scene::hooks() const {
    std::vector<FrameHook*> out;
    // The pointers go into a list of their own, so a system made while the caller walks it does
    // not disturb the walk.
    for (auto& [type, s] : m_systems) out.push_back(s.get());
    return out;
}

void Scene::registerComponent(Component& c) {
    m_components.push_back(&c);
    // The m_hooks bits must be set before this call, as they decide here which per-frame lists the
    // component joins. Appending keeps those lists in the same order as m_components.
    if (c.m_hooks & kHookUpdate) m_updating.push_back(&c);
    if (c.m_hooks & kHookLateUpdate) m_lateUpdating.push_back(&c);
    if (c.m_hooks & kHookGui) m_drawingGui.push_back(&c);
    c.onEnterScene();
}

void Scene::wake(Component& c) {
    // m_awoken is also what entitles the component to onDisable and onDestroy later. Its start is
    // left to `startPending`.
    c.m_awoken = true;
    c.awake();
    m_pendingStart.emplace_back(&c);
    m_startsDue = true;
}

void Scene::activate() {
    m_live = true;
    // One pass over the whole scene, so every object is active before the first awake runs.
    std::vector<Ref<SceneObject>> changed;
    for (auto& root : m_roots) root->markActivity(true, changed);
    SceneObject::notifyActivity(changed);
}

void Scene::startPending() {
    if (!m_startsDue) return;
    // Lowered before the loop, and the list swapped out, so a component woken by some start()
    // raises the flag again and lands in the new list for the next call.
    m_startsDue = false;
    std::vector<Ref<Component>> pending;
    pending.swap(m_pendingStart);
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (!c || c->m_started || c->m_removalPending) continue;
        if (c->isActiveAndEnabled()) {
            c->m_started = true;
            c->start();
        } else {
            // Waits until it is switched on or shown.
            m_pendingStart.push_back(ref);
        }
    }
}

// Each walks its own list, in the scene's order; a component added meanwhile waits for the next frame.
void Scene::update() {
    // Walked by index, because an update that adds a component may reallocate the vector and would
    // invalidate iterators.
    const size_t count = m_updating.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_updating[i];
        if (c->m_started && c->isActiveAndEnabled()) c->update();
    }
}

void Scene::lateUpdate() {
    const size_t count = m_lateUpdating.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_lateUpdating[i];
        // Tested at each component's turn, so one switched off earlier in this pass is already
        // skipped.
        if (c->m_started && c->isActiveAndEnabled()) c->lateUpdate();
    }
}

void Scene::gui() {
    const size_t count = m_drawingGui.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_drawingGui[i];
        if (c->m_started && c->isActiveAndEnabled()) c->onGUI();
    }
}

void Scene::renderHook(SceneObject& cameraObject, bool pre) {
    uint32_t hook = pre ? kHookPreRender : kHookPostRender;
    // Gathered first, because a callback may change the object's component list. Activity is read
    // here only, and m_started is not asked for, so a hook can run before start.
    std::vector<Ref<Component>> targets;
    for (auto& c : cameraObject.components())
        if ((c->m_hooks & hook) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        if (Component* c = ref.get()) pre ? c->onPreRender() : c->onPostRender();
    }
}

void Scene::destroyObject(SceneObject& object) {
    // Children get their callbacks before their parent. Nothing is freed here; the caller does
    // that once the lists are purged.
    for (auto& child : object.children()) destroyObject(*child);
    for (auto& c : object.components()) {
        if (c->m_removalPending) continue;  // removed on its own in this sweep
        if (c->m_awoken && c->m_enabled && object.activeInHierarchy()) c->onDisable();
        // Routines stop between the two callbacks, so onDisable can still reach them and onDestroy
        // finds them stopped.
        m_routines.stopAll(*c);
        if (c->m_awoken) c->onDestroy();
    }
}

void Scene::sweepRemovals() {
    // onDestroy may ask for more removals; those due now go in the same sweep.
    for (int round = 0; round < 16; ++round) {
        // Requests are moved into local lists, so those made by the callbacks below collect for
        // the next round. Whatever is left after 16 rounds waits for the next sweep.
        std::vector<Ref<Component>> components;
        components.swap(m_componentRemovals);
        std::vector<Ref<SceneObject>> objects;
        const double now = m_engine.time().gameTime();
        // Entries not yet due move to the front and the rest is cut off, both in the order
        // requested: at time 10, due times 12, 10 and 9 leave 12 waiting.
        auto due = std::stable_partition(m_delayedRemovals.begin(), m_delayedRemovals.end(),
                                         [&](auto& r) { return r.second > now; });
        for (auto it = due; it != m_delayedRemovals.end(); ++it) objects.push_back(it->first);
        m_delayedRemovals.erase(due, m_delayedRemovals.end());
        if (components.empty() && objects.empty()) return;

        std::unordered_set<const Component*> doomed;
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            if (c->m_awoken && c->isActiveAndEnabled()) c->onDisable();
            m_routines.stopAll(*c);
            if (c->m_awoken) c->onDestroy();
            doomed.insert(c);
        }
        std::vector<SceneObject*> doomedObjects;
        for (auto& ref : objects) {
            SceneObject* o = ref.get();
            if (!o || o->m_removalPending) continue;
            destroyObject(*o);
            std::function<void(SceneObject&)> mark = [&](SceneObject& s) {
                // Marks the whole branch, so a descendant requested later in the list, or the same
                // object requested twice, is passed over.
                s.m_removalPending = true;
                for (auto& c : s.components()) doomed.insert(c.get());
                for (auto& child : s.children()) mark(*child);
            };
            mark(*o);
            doomedObjects.push_back(o);
        }
        auto gone = [&](Component* c) { return doomed.count(c) != 0; };
        // Must come before anything is freed, or the next frame would walk dangling pointers.
        // m_pendingStart needs no purge: its references come back null and `startPending` skips
        // them.
        for (std::vector<Component*>* list : {&m_components, &m_updating, &m_lateUpdating, &m_drawingGui})
            list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c || !doomed.count(c)) continue;
            // Erasing the owning pointer from its object's list is what frees the component.
            auto& list = c->m_object->m_components;
            list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }),
                       list.end());
        }
        for (SceneObject* o : doomedObjects) {
            // A removed parent took this one with it already.
            bool parentGone = false;
            // Reached when a child was requested before its ancestor, so that both are listed;
            // freeing the ancestor frees the child.
            for (SceneObject* p = o->m_parent; p; p = p->m_parent)
                if (std::find(doomedObjects.begin(), doomedObjects.end(), p) != doomedObjects.end())
                    parentGone = true;
            if (parentGone) continue;
            // The owner is the parent's child list or, for a root, the scene's; erasing there
            // frees the object with everything under it.
            auto& list = o->m_parent ? o->m_parent->m_children : m_roots;
            list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == o; }),
                       list.end());
        }
    }
}

}  // namespace hunt
