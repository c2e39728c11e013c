#pragma once
// AdNetwork: the stand-in for the interstitial and banner ad network. It behaves like a real one to
// the game (initialise, an interstitial per unit identifier that loads, reports it is loaded, shows
// and may fail to load; a banner that loads, shows, hides and goes) but serves the game's own house
// ads. Whether a load succeeds and how long it takes are settings ("ads.loadSucceeds",
// "ads.loadSeconds"). Every step is written to the event log as an "ad" entry; answers come in a
// later frame through the CallbackQueue.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hunt {

class Engine;

struct AdRequest {};

enum class BannerPosition { Top, Bottom };

class InterstitialAd {
public:
    const std::string& unitId() const { return m_unitId; }
    /// Asks for an ad; the answer comes in a later frame.
    void loadAd(const AdRequest& request);
    bool isLoaded() const { return m_loaded; }
    /// Shows the loaded ad; does nothing when none has loaded.
    void show();
    void destroy();
    /// Called in a later frame when a load fails, with the reason.
    std::function<void(const std::string& error)> onAdFailedToLoad;
    std::function<void()> onAdLoaded;
    std::function<void()> onAdClosed;

private:
    friend class AdNetwork;
    InterstitialAd(Engine& engine, std::string unitId) : m_engine(engine), m_unitId(std::move(unitId)) {}
    Engine& m_engine;
    std::string m_unitId;
    bool m_loaded = false;
    bool m_destroyed = false;
    std::weak_ptr<InterstitialAd> m_self;
};

class BannerView {
public:
    const std::string& unitId() const { return m_unitId; }
    void loadAd(const AdRequest& request);
    void show();
    void hide();
    void destroy();
    bool visible() const { return m_visible && !m_destroyed; }
    bool destroyed() const { return m_destroyed; }

private:
    friend class AdNetwork;
    BannerView(Engine& engine, std::string unitId, BannerPosition position)
        : m_engine(engine), m_unitId(std::move(unitId)), m_position(position) {}
    Engine& m_engine;
    std::string m_unitId;
    BannerPosition m_position;
    bool m_visible = true;
    bool m_destroyed = false;
};

class AdNetwork {
public:
    explicit AdNetwork(Engine& engine) : m_engine(engine) {}

    /// Starts the network; `onComplete` runs in a later frame.
    void initialize(std::function<void()> onComplete);
    bool initialized() const { return m_initialized; }

    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId);
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, BannerPosition position);

    /// What shows on screen now (for the house-ad overlay): an interstitial's unit, or empty.
    const std::string& showingInterstitial() const { return m_showing; }
    /// Closes the interstitial on screen (its close button; headless it closes by itself).
    void closeInterstitial();
    /// The banners that are visible, for drawing.
    std::vector<std::shared_ptr<BannerView>> visibleBanners() const;

private:
    friend class InterstitialAd;
    Engine& m_engine;
    bool m_initialized = false;
    std::string m_showing;
    std::weak_ptr<InterstitialAd> m_showingAd;
    std::vector<std::weak_ptr<BannerView>> m_banners;
};

/// The settings that shape the stand-ins' answers: "ads.loadSucceeds" and "ads.loadSeconds", which
/// "ads.NETWORK.loadSucceeds" may override for one network ("interstitial" or "video").
struct AdBehaviour {
    bool loadSucceeds = true;
    double loadSeconds = 0.5;
    static AdBehaviour fromSettings(Engine& engine, const std::string& network);
};

/// Writes an "ad" entry to the event log.
void recordAd(const std::string& network, const std::string& action, const std::string& unit);

}  // namespace hunt
