#pragma once
// TemporaryTargets: a scene's pool of render targets borrowed for part of a frame (an effect that
// draws its camera into one and then onto the screen). A returned target is handed out again to the
// next request of its size, so a target a frame costs no new GPU memory.

#include "platform/core/SceneSystem.h"

#include <memory>
#include <vector>

namespace hunt {

class Scene;
class Texture;

class TemporaryTargets : public SceneSystem {
public:
    explicit TemporaryTargets(Scene&) {}

    /// A render target of `width` x `height` pixels with a depth buffer, until release().
    std::shared_ptr<Texture> get(int width, int height);
    void release(std::shared_ptr<Texture> target);
    /// Targets waiting to be handed out again.
    std::size_t idle() const { return m_idle.size(); }

private:
    std::vector<std::shared_ptr<Texture>> m_idle;
};

}  // namespace hunt
