// The ad stand-ins answer in a later frame, as settings say, and only listeners still there hear.

#include "StoreServices.h"
#include "TestEngine.h"

#include "platform/core/Log.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/VideoAds.h"
#include "platform/store/Settings.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

// Being a component, the listener lives and dies with its scene object. It writes each callback
// down as a short string, so that one comparison checks which calls came, for which placement and
// in what order; error texts and the completion flag are left out.
class Listener : public Component, public VideoAdListener {
public:
    std::vector<std::string> heard;
    void onInitializationComplete() override { heard.push_back("init"); }
    void onAdLoaded(const std::string& p) override { heard.push_back("loaded " + p); }
    void onAdFailedToLoad(const std::string& p, const std::string&, const std::string&) override {
        heard.push_back("failed " + p);
    }
    void onShowStart(const std::string& p) override { heard.push_back("start " + p); }
    void onShowComplete(const std::string& p, bool) override { heard.push_back("complete " + p); }
    void onShowFailure(const std::string& p, const std::string&, const std::string&) override {
        heard.push_back("show failed " + p);
    }
};

class AdServices : public ::testing::Test {
protected:
    AdServices() : t(TestEngineOptions{12345, 1.0f / 60.0f, installStores}) {
        t.emptyScene();
        // The scene owns the component. This plain pointer is good only until the object is
        // removed.
        listener = &t.scene().createObject("L").addComponent<Listener>();
    }
    // Both the video ads and the interstitials follow this setting. The tests change it before
    // they start a load.
    void loadSucceeds(bool ok) { t.engine().service<Settings>().set("ads.loadSucceeds", ok); }
    // Picks the ad entries out of the process-wide event log as "network action", in the order
    // they were logged. The exact comparisons need a log without ad entries from earlier tests.
    std::vector<std::string> adLog() {
        std::vector<std::string> out;
        for (auto& e : EventLog::instance().entries())
            if (e.kind == "ad")
                out.push_back(e.data["network"].get<std::string>() + " " +
                              e.data["action"].get<std::string>());
        return out;
    }
    TestEngine t;
    Listener* listener;
};

TEST_F(AdServices, VideoAnswersComeInALaterFrameAfterTheLoadTime) {
    VideoAds& video = t.engine().service<VideoAds>();
    video.initialize("4471902", false, listener);
    video.load("video", listener);
    EXPECT_TRUE(listener->heard.empty()) << "never inside the call that caused it";
    // One frame is enough for the initialization to be answered but not for the load, which takes
    // its load time first.
    t.step();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"init"}));
    t.stepSeconds(0.5);
    EXPECT_EQ(listener->heard.back(), "loaded video");
    video.show("video", listener);
    // Start and completion both arrive within these two frames.
    t.step(2);
    EXPECT_EQ(listener->heard,
              (std::vector<std::string>{"init", "loaded video", "start video", "complete video"}));
}

TEST_F(AdServices, AFailedLoadIsReportedAndAShowWithoutAnAdFails) {
    loadSucceeds(false);
    VideoAds& video = t.engine().service<VideoAds>();
    // Initialization is not called here, which is why no "init" is expected among the answers.
    video.load("video", listener);
    t.stepSeconds(1.0);
    video.show("video", listener);
    t.step();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"failed video", "show failed video"}));
}

TEST_F(AdServices, InterstitialLoadsShowsOnceAndFallsBackOnFailure) {
    AdNetwork& network = t.engine().service<AdNetwork>();
    auto ad = network.createInterstitial("unit");
    ad->loadAd({});
    EXPECT_FALSE(ad->isLoaded());
    t.stepSeconds(1.0);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    // The network names the showing ad at once, without waiting for a frame; only the closing
    // needs a step.
    EXPECT_EQ(network.showingInterstitial(), "unit");
    t.step();
    EXPECT_TRUE(network.showingInterstitial().empty()) << "headless, the ad closes by itself";
    // Showing uses the ad up, so another show would need another load.
    EXPECT_FALSE(ad->isLoaded());

    loadSucceeds(false);
    auto second = network.createInterstitial("unit");
    std::string failure;
    // The handler is set before the load, and the string it writes to outlives the steps in which
    // it can be called.
    second->onAdFailedToLoad = [&](const std::string& e) { failure = e; };
    second->loadAd({});
    t.stepSeconds(1.0);
    EXPECT_FALSE(second->isLoaded());
    EXPECT_FALSE(failure.empty());
    second->show();
    EXPECT_TRUE(network.showingInterstitial().empty()) << "an ad that did not load shows nothing";
}

TEST_F(AdServices, ARemovedListenerHearsNothing) {
    VideoAds& video = t.engine().service<VideoAds>();
    video.load("video", listener);
    // Taken before the removal, because this reference turns false once the component is gone,
    // while the plain pointer would dangle.
    Ref<Listener> ref = listener;
    t.scene().remove(listener->object());
    t.stepSeconds(1.0);
    EXPECT_FALSE(ref);
    // The load still runs to its end and is logged; only the call to the listener is dropped.
    EXPECT_EQ(adLog(), (std::vector<std::string>{"video load", "video loaded"}));
}

TEST_F(AdServices, BannerStepsAreLogged) {
    auto banner = t.engine().service<AdNetwork>().createBanner("banner", BannerPosition::Top);
    banner->loadAd({});
    banner->hide();
    EXPECT_FALSE(banner->visible());
    banner->show();
    EXPECT_EQ(t.engine().service<AdNetwork>().visibleBanners().size(), 1u);
    banner->destroy();
    // Showing a destroyed banner has no effect and leaves no entry, so the log below ends with the
    // destroy.
    banner->show();
    EXPECT_FALSE(banner->visible());
    EXPECT_EQ(adLog(), (std::vector<std::string>{"banner create", "banner load", "banner hide", "banner show",
                                                 "banner destroy"}));
}

}  // namespace
}  // namespace hunt::testing
