/*
 * Lends out render targets by exact size and keeps at most four returned ones for reuse. While a
 * target is lent out the pool holds no reference to it, so one that is not released is simply not
 * reused.
 */
#include "platform/render/TemporaryTargets.h"

#include "platform/render/Texture.h"

#include <algorithm>

namespace hunt {

namespace {
/// Sizes nobody asks for again are let go past this many idle targets.
constexpr std::size_t kMostIdle = 4;
}  // namespace

std::shared_ptr<Texture> TemporaryTargets::get(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto it = std::find_if(m_idle.begin(), m_idle.end(), [&](const std::shared_ptr<Texture>& t) {
        return t->width() == width && t->height() == height;
    });
    if (it != m_idle.end()) {
        // Copied before the erase, which would otherwise drop the pool's reference.
        std::shared_ptr<Texture> found = *it;
        m_idle.erase(it);
        return found;
    }
    auto made = std::make_shared<Texture>();
    made->makeRenderTarget(width, height);
    made->repeat = false;
    return made;
}

void TemporaryTargets::release(std::shared_ptr<Texture> target) {
    if (!target || !target->isRenderTarget()) return;
    m_idle.push_back(std::move(target));
    // Returns go to the back, so the front has waited longest.
    if (m_idle.size() > kMostIdle) m_idle.erase(m_idle.begin());
}

}  // namespace hunt
