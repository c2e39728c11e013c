/*
 * Stands in for a video-ad service: requests are recorded with recordAd, and the answers to
 * initialize, load and show go through the engine's CallbackQueue rather than out of the call
 * itself. A placement moves through two fields: load's queued callback puts it in m_loaded, show
 * takes it from there into m_showing, and finishShowing clears it and tells the listener directly.
 * A show therefore needs a load whose callback has already run.
 */
#include "platform/services/VideoAds.h"

#include "platform/core/Engine.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/CallbackQueue.h"

namespace hunt {

template <class F>
void VideoAds::answer(double delay, Component* listener, F call) {
    // A Ref is queued instead of the raw pointer because the component may be removed before the
    // call runs. The cast also drops a component that does not implement VideoAdListener.
    Ref<Component> ref = listener;
    m_engine.service<CallbackQueue>().post(delay, [ref, call] {
        // Only a listener that is still there hears back.
        if (auto* l = dynamic_cast<VideoAdListener*>(ref.get())) call(*l);
    });
}

void VideoAds::initialize(const std::string& gameId, bool testMode, Component* listener) {
    recordAd("video", testMode ? "initialize-test" : "initialize", gameId);
    m_initialized = true;
    answer(0.0, listener, [](VideoAdListener& l) { l.onInitializationComplete(); });
}

void VideoAds::load(const std::string& placement, Component* listener) {
    recordAd("video", "load", placement);
    AdBehaviour behaviour = AdBehaviour::fromSettings(m_engine, "video");
    Ref<Component> ref = listener;
    m_engine.service<CallbackQueue>().post(behaviour.loadSeconds,
                                           [this, ref, placement, ok = behaviour.loadSucceeds] {
                                               if (ok) {
                                                   // Set even when the listener has gone. There is one
                                                   // slot, so loading "a" and then "b" leaves only "b"
                                                   // ready.
                                                   m_loaded = placement;
                                                   recordAd("video", "loaded", placement);
                                               } else {
                                                   recordAd("video", "failed", placement);
                                               }
                                               auto* l = dynamic_cast<VideoAdListener*>(ref.get());
                                               if (!l) return;
                                               if (ok)
                                                   l->onAdLoaded(placement);
                                               else
                                                   l->onAdFailedToLoad(placement, "NO_FILL", "no ad to show");
                                           });
}

void VideoAds::show(const std::string& placement, Component* listener) {
    if (!isLoaded(placement)) {
        recordAd("video", "show-failed", placement);
        answer(0.0, listener, [placement](VideoAdListener& l) {
            l.onShowFailure(placement, "NOT_READY", "the placement has not loaded");
        });
        return;
    }
    recordAd("video", "show", placement);
    // One load serves one show: repeating the show without a new load ends in NOT_READY.
    m_loaded.clear();
    m_showing = placement;
    m_showingListener = listener;
    answer(0.0, listener, [placement](VideoAdListener& l) { l.onShowStart(placement); });
    // Headless, nobody can close the video, so its end is queued here.
    if (m_engine.headless()) m_engine.service<CallbackQueue>().post(0.0, [this] { finishShowing(); });
}

void VideoAds::finishShowing() {
    if (m_showing.empty()) return;
    std::string placement = m_showing;
    // Cleared before the listener runs, so showing() is already empty inside onShowComplete.
    m_showing.clear();
    recordAd("video", "complete", placement);
    if (auto* l = dynamic_cast<VideoAdListener*>(m_showingListener.get())) l->onShowComplete(placement, true);
    m_showingListener = nullptr;
}

}  // namespace hunt
