#pragma once
// VideoAds: the stand-in for the video-ad service: initialise with a game identifier, load and
// show placements ("video"), and call the listener back in a later frame. Listeners are components
// that also implement VideoAdListener; a listener removed before its answer arrives gets none.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace hunt {

class Engine;

class VideoAdListener {
public:
    virtual ~VideoAdListener() = default;
    virtual void onInitializationComplete() {}
    virtual void onInitializationFailed(const std::string& /*error*/, const std::string& /*message*/) {}
    virtual void onAdLoaded(const std::string& /*placement*/) {}
    virtual void onAdFailedToLoad(const std::string& /*placement*/, const std::string& /*error*/,
                                  const std::string& /*message*/) {}
    virtual void onShowStart(const std::string& /*placement*/) {}
    virtual void onShowClick(const std::string& /*placement*/) {}
    virtual void onShowComplete(const std::string& /*placement*/, bool /*completed*/) {}
    virtual void onShowFailure(const std::string& /*placement*/, const std::string& /*error*/,
                               const std::string& /*message*/) {}
};

class VideoAds {
public:
    explicit VideoAds(Engine& engine) : m_engine(engine) {}

    /// `listener` must be a component implementing VideoAdListener (or null).
    void initialize(const std::string& gameId, bool testMode, Component* listener);
    bool initialized() const { return m_initialized; }
    void load(const std::string& placement, Component* listener);
    /// Shows a loaded placement; a placement that has not loaded fails to show.
    void show(const std::string& placement, Component* listener);
    bool isLoaded(const std::string& placement) const { return m_loaded == placement && !placement.empty(); }
    /// The placement on screen now, or empty.
    const std::string& showing() const { return m_showing; }
    /// Ends the video on screen (its close button; headless it ends by itself).
    void finishShowing();

private:
    template <class F>
    void answer(double delay, Component* listener, F call);

    Engine& m_engine;
    bool m_initialized = false;
    std::string m_loaded;
    std::string m_showing;
    Ref<Component> m_showingListener;
};

}  // namespace hunt
