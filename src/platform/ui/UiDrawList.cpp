/*
 * Flattens the scene's canvases into one list of draw items, ordered back to front, and answers
 * hit tests from that same list. Root canvases are sorted, then each is walked depth first, with
 * every object's frame computed from its parent's on the way down. Because drawing order and hit
 * order share the list, the element drawn last is the first to be hit.
 */
#include "platform/ui/UiDrawList.h"

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRegistry.h"

#include <algorithm>
#include <cmath>

namespace hunt::ui {

namespace {

// Copies what drawing needs, in screen pixels, but graphic and canvas are plain pointers, so an
// item must not outlive them.
UiDrawItem itemFor(const Graphic& g, const Canvas& canvas, const UiFrame& frame) {
    UiDrawItem item;
    item.graphic = &g;
    item.canvas = &canvas;
    item.rect = frame.screenRect();
    item.color = g.drawColor();
    if (auto* image = dynamic_cast<const Image*>(&g)) {
        item.kind = UiDrawItem::Kind::Image;
        item.sprite = image->sprite;
        item.fillMethod = image->fillMethod;
        item.fillAmount = clamp01(image->fillAmount);
        item.fillOrigin = image->fillOrigin;
        item.fillClockwise = image->fillClockwise;
        item.preserveAspect = image->preserveAspect;
        item.edgeFill = image->edgeFill;
    } else if (auto* raw = dynamic_cast<const RawImage*>(&g)) {
        item.kind = UiDrawItem::Kind::RawImage;
        item.sprite = raw->texture;
        item.uvRect = raw->uvRect;
    } else if (auto* text = dynamic_cast<const Text*>(&g)) {
        item.kind = UiDrawItem::Kind::Text;
        item.text = text->text;
        // Canvas units to pixels: size 14 at a vertical scale of 2 becomes 28. The absolute value
        // keeps the size positive when the element is flipped by a negative scale.
        item.fontSize = float(text->fontSize) * std::fabs(frame.scale.y);
        item.alignment = text->alignment;
        item.wrap = text->wrap;
    }
    return item;
}

void walk(const SceneObject& object, const Canvas& canvas, const UiFrame& parentFrame, bool isRoot,
          std::vector<UiDrawItem>& out) {
    // Returning here skips the whole subtree, not just this object.
    if (!object.activeInHierarchy()) return;
    if (!isRoot) {
        // A nested canvas switched off hides what it holds.
        if (const Canvas* nested = object.getComponent<Canvas>(); nested && !nested->enabled()) return;
    }
    // An object without a RectTransform keeps its parent's frame, so its children lay out as
    // though it were not there.
    UiFrame frame = parentFrame;
    if (isRoot)
        frame = canvasFrame(canvas);
    else if (const RectTransform* rt = object.getComponent<RectTransform>())
        frame = rt->layoutIn(parentFrame);

    // An object's own graphics go in before its children's, so children draw on top. A disabled
    // graphic is left out, but the children are still walked.
    for (const Graphic* g : object.getComponents<Graphic>())
        if (g->enabled()) out.push_back(itemFor(*g, canvas, frame));
    for (auto& child : object.children()) walk(*child, canvas, frame, false, out);
}

}  // namespace

std::vector<UiDrawItem> collectDrawList(const Scene& scene) {
    std::vector<const Canvas*> roots;
    const UiRegistry* registry = scene.findSystem<UiRegistry>();
    if (!registry) return {};
    for (const Canvas* c : registry->canvases())
        if (c->isRoot()) roots.push_back(c);
    // Stable, so canvases of equal sortOrder keep their registry order instead of swapping between
    // frames.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<UiDrawItem> out;
    for (const Canvas* c : roots) walk(c->object(), *c, canvasFrame(*c), true, out);
    return out;
}

// Scans from the back to find the topmost item that takes pointers; others let the point through.
// The result points into `list`, so it is valid only while that list is alive and unchanged.
const UiDrawItem* raycast(const std::vector<UiDrawItem>& list, Vec2 screenPoint) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->graphic->takesPointer() && it->rect.contains(screenPoint)) return &*it;
    return nullptr;
}

// Builds a fresh list on each call; for several points in one frame, collect once and use raycast.
bool isOverUi(const Scene& scene, Vec2 screenPoint) {
    return raycast(collectDrawList(scene), screenPoint) != nullptr;
}

}  // namespace hunt::ui
