/*
 * Imitates an ad network with event-log entries, a few state flags and callbacks posted to the
 * CallbackQueue. An interstitial goes from creation through loadAd to show, which hands its unit
 * to the network as the ad on screen; closeInterstitial clears that and tells the ad. Callers own
 * the ads and banners: the network and the waiting answers hold only weak pointers.
 */
#include "platform/services/AdNetwork.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/CallbackQueue.h"
#include "platform/store/Settings.h"

#include <algorithm>

namespace hunt {

void recordAd(const std::string& network, const std::string& action, const std::string& unit) {
    EventLog::instance().record("ad", {{"network", network}, {"action", action}, {"unit", unit}});
}

AdBehaviour AdBehaviour::fromSettings(Engine& engine, const std::string& network) {
    AdBehaviour b;
    if (Settings* s = engine.findService<Settings>()) {
        b.loadSucceeds = s->getBool("ads.loadSucceeds", b.loadSucceeds);
        // The general setting is the default for the network's own key: with ads.loadSucceeds
        // false and ads.video.loadSucceeds true, "video" gets true.
        b.loadSucceeds = s->getBool("ads." + network + ".loadSucceeds", b.loadSucceeds);
        b.loadSeconds = s->getFloat("ads.loadSeconds", float(b.loadSeconds));
    }
    return b;
}

void AdNetwork::initialize(std::function<void()> onComplete) {
    recordAd("interstitial", "initialize", "");
    m_initialized = true;
    // Posted even without a delay, so onComplete runs in a later frame, although m_initialized is
    // already true when this call returns.
    m_engine.service<CallbackQueue>().post(0.0, [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

std::shared_ptr<InterstitialAd> AdNetwork::createInterstitial(const std::string& unitId) {
    // make_shared cannot reach the private constructor, hence the plain new. m_self then lets the
    // ad pass out weak references to itself.
    std::shared_ptr<InterstitialAd> ad(new InterstitialAd(m_engine, unitId));
    ad->m_self = ad;
    recordAd("interstitial", "create", unitId);
    return ad;
}

std::shared_ptr<BannerView> AdNetwork::createBanner(const std::string& unitId, BannerPosition position) {
    std::shared_ptr<BannerView> banner(new BannerView(m_engine, unitId, position));
    m_banners.push_back(banner);
    recordAd("banner", "create", unitId);
    return banner;
}

void AdNetwork::closeInterstitial() {
    // A repeated call finds no unit on screen, so it neither logs nor calls back.
    if (m_showing.empty()) return;
    recordAd("interstitial", "close", m_showing);
    m_showing.clear();
    if (auto ad = m_showingAd.lock(); ad && ad->onAdClosed) ad->onAdClosed();
    m_showingAd.reset();
}

std::vector<std::shared_ptr<BannerView>> AdNetwork::visibleBanners() const {
    std::vector<std::shared_ptr<BannerView>> out;
    // Banners whose owner has let go fail the lock and are passed over; the returned pointers keep
    // the others alive while the caller uses them.
    for (auto& weak : m_banners)
        if (auto b = weak.lock(); b && b->visible()) out.push_back(b);
    return out;
}

void InterstitialAd::loadAd(const AdRequest&) {
    if (m_destroyed) return;
    recordAd("interstitial", "load", m_unitId);
    // The outcome is fixed here, when the load is asked for, so a changed setting affects later
    // loads only.
    AdBehaviour behaviour = AdBehaviour::fromSettings(m_engine, "interstitial");
    // The answer reaches the ad only while somebody still holds it.
    std::weak_ptr<InterstitialAd> weak = m_self;
    m_engine.service<CallbackQueue>().post(behaviour.loadSeconds, [weak, ok = behaviour.loadSucceeds] {
        auto ad = weak.lock();
        // destroy may have been called while the answer waited; such an ad gets neither a log
        // entry nor a callback.
        if (!ad || ad->m_destroyed) return;
        if (ok) {
            ad->m_loaded = true;
            recordAd("interstitial", "loaded", ad->m_unitId);
            if (ad->onAdLoaded) ad->onAdLoaded();
        } else {
            recordAd("interstitial", "failed", ad->m_unitId);
            if (ad->onAdFailedToLoad) ad->onAdFailedToLoad("no fill");
        }
    });
}

void InterstitialAd::show() {
    if (!m_loaded || m_destroyed) return;
    recordAd("interstitial", "show", m_unitId);
    m_loaded = false;  // an interstitial shows once
    AdNetwork& network = m_engine.service<AdNetwork>();
    network.m_showing = m_unitId;
    network.m_showingAd = m_self;
    // Headless there is no close button: the ad closes itself in a later frame.
    if (m_engine.headless())
        m_engine.service<CallbackQueue>().post(0.0, [&network] { network.closeInterstitial(); });
}

void InterstitialAd::destroy() {
    if (m_destroyed) return;
    // Final: from here on loadAd and show return at once, and a second destroy logs nothing.
    m_destroyed = true;
    m_loaded = false;
    recordAd("interstitial", "destroy", m_unitId);
}

void BannerView::loadAd(const AdRequest&) {
    if (m_destroyed) return;
    recordAd("banner", "load", m_unitId);
}

void BannerView::show() {
    if (m_destroyed) return;
    m_visible = true;
    recordAd("banner", "show", m_unitId);
}

void BannerView::hide() {
    if (m_destroyed) return;
    m_visible = false;
    recordAd("banner", "hide", m_unitId);
}

void BannerView::destroy() {
    if (m_destroyed) return;
    m_destroyed = true;
    recordAd("banner", "destroy", m_unitId);
}

}  // namespace hunt
