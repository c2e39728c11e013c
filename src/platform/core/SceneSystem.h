#pragma once
// FramePhase and the hooks through which engine modules (physics, navigation, animation, audio,
// input, UI, rendering) take their place in the frame. See Engine.h for the whole frame order.

namespace hunt {

enum class FramePhase {
    Input,          ///< read devices and scripted input
    FixedStep,      ///< one physics step of 0.02 s of scaled time (called as often as time allows)
    AfterRoutines,  ///< navigation agents, then animators and their events
    Render,         ///< cameras: onPreRender, draw, onPostRender, image effects
    GuiBegin,       ///< before onGUI: UI layout and pointer events
    GuiEnd,         ///< after onGUI: UI drawing
    EndOfFrame,     ///< after end-of-frame routines, before removals
};

/// Something that runs at frame phases. Lower `order` runs first within a phase.
class FrameHook {
public:
    virtual ~FrameHook() = default;
    virtual void onPhase(FramePhase phase, float deltaTime) = 0;
    virtual int order() const { return 0; }
};

/// A per-scene service (a physics world, the navigation mesh, the UI canvas list). Made on first
/// use by Scene::system<T>(), which constructs T(Scene&); lives as long as its scene.
class SceneSystem : public FrameHook {
public:
    void onPhase(FramePhase, float) override {}
};

}  // namespace hunt
