#pragma once
// UiRegistry: the scene's canvases and selectables, kept as they come and go so that the UI's
// per-frame work never walks the whole scene. A canvas is listed while it is switched on and its
// object shown (what the draw list starts from); a selectable from the moment it enters the scene to
// its removal, hidden or switched off included, since its graphic may still be drawn (or dumped) and
// its tint must stay current.
// Both lists read back in hierarchy order, the order the draw list and the tints have always used.

#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"

#include <cstdint>
#include <vector>

namespace hunt {

class Canvas;
class Component;
class Scene;
class Selectable;

class UiRegistry : public SceneSystem {
public:
    explicit UiRegistry(Scene& scene) : m_scene(scene) {}

    void join(Canvas& canvas);
    void leave(Canvas& canvas);
    /// A selectable stays listed until it is destroyed.
    void join(Selectable& selectable);

    /// Shown, switched-on canvases (nested ones included), in hierarchy order.
    const std::vector<Canvas*>& canvases() const;
    /// Every selectable of the scene, in hierarchy order.
    const std::vector<Selectable*>& selectables() const;

private:
    /// A list of one kind, sorted again only after it changed or objects moved in the hierarchy.
    template <class T>
    struct Ordered {
        std::vector<T*> items;
        bool dirty = false;
        std::uint64_t reparents = 0;
    };
    template <class T>
    const std::vector<T*>& sorted(Ordered<T>& list) const;

    Scene& m_scene;
    mutable Ordered<Canvas> m_canvases;
    mutable Ordered<Selectable> m_selectables;
    /// Removals are noticed through these going null.
    mutable std::vector<Ref<Selectable>> m_selectableRefs;
};

}  // namespace hunt
