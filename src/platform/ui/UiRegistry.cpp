#include "platform/ui/UiRegistry.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <utility>

namespace hunt {

namespace {

template <class List, class T>
std::size_t indexIn(const List& list, const T* item) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return &*p == item; });
    return std::size_t(it - list.begin());
}

/// Where a component stands in the hierarchy: one past the index of each object from its root down,
/// then 0 and its place among its object's components, so that an object's own components come
/// before its children's. Comparing two keys compares depth-first hierarchy order.
std::vector<std::size_t> hierarchyKey(const Component& c, const Scene& scene) {
    std::vector<std::size_t> key{indexIn(c.object().components(), &c), 0};
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        key.push_back(1 + (o->parent() ? indexIn(o->parent()->children(), o) : indexIn(scene.roots(), o)));
    std::reverse(key.begin(), key.end());
    return key;
}

template <class T>
void add(std::vector<T*>& items, T& item, bool& dirty) {
    if (std::find(items.begin(), items.end(), &item) != items.end()) return;
    items.push_back(&item);
    dirty = true;
}

}  // namespace

template <class T>
const std::vector<T*>& UiRegistry::sorted(Ordered<T>& list) const {
    // Objects that join are new or newly shown and may stand anywhere; a reparenting moves members
    // without telling them. Anything else keeps the relative order of those listed.
    if (!list.dirty && list.reparents == m_scene.reparentCount()) return list.items;
    std::vector<std::pair<std::vector<std::size_t>, T*>> keyed;
    keyed.reserve(list.items.size());
    for (T* item : list.items) keyed.emplace_back(hierarchyKey(*item, m_scene), item);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) list.items[i] = keyed[i].second;
    list.dirty = false;
    list.reparents = m_scene.reparentCount();
    return list.items;
}

void UiRegistry::join(Canvas& canvas) { add(m_canvases.items, canvas, m_canvases.dirty); }
void UiRegistry::leave(Canvas& canvas) { std::erase(m_canvases.items, &canvas); }
void UiRegistry::join(Selectable& selectable) {
    m_selectableRefs.emplace_back(&selectable);
    m_selectables.dirty = true;
}

const std::vector<Canvas*>& UiRegistry::canvases() const { return sorted(m_canvases); }
const std::vector<Selectable*>& UiRegistry::selectables() const {
    // Removed ones drop out (their order among the rest stays); new ones need sorting in.
    std::erase_if(m_selectableRefs, [](const Ref<Selectable>& s) { return !s.get(); });
    if (m_selectables.dirty || m_selectableRefs.size() != m_selectables.items.size()) {
        m_selectables.items.clear();
        for (const Ref<Selectable>& s : m_selectableRefs) m_selectables.items.push_back(s.get());
        m_selectables.dirty = true;
    }
    return sorted(m_selectables);
}

}  // namespace hunt
