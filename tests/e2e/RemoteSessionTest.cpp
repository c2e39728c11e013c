// The game against a real configuration service, through the program's own start and a script
// that waits for the answer: what a player meets in the main menu and in the next hunt.

#include "ConfigServer.h"
#include "ProgramRun.h"

namespace hunt::app {
namespace {

using json = nlohmann::ordered_json;

// The server lives as long as the fixture, so it can answer throughout a test's runs. serve() has
// to come before run(), because run() copies `settings` into the launch options when it starts the
// program.
class RemoteSession : public ProgramRun {
protected:
    void serve(const std::string& body) {
        server.route("/config", body);
        // Assigned rather than appended, so a test that serves several bodies in turn passes one
        // address to each run.
        settings = {"remoteConfig.url=" + server.url("/config")};
    }
    testing::ConfigServer server;
};

// The last wait holds the script until the remote answer has been dealt with. Without it the dumps
// that follow could show the menu as it was before the answer.
constexpr const char* kIntoTheMenu = R"(
    wait-scene language 10
    tap Canvas/Languages/English
    wait-scene main_menu 10
    wait-remote 10
)";

std::vector<json> entries(const json& logDump, const std::string& kind) {
    std::vector<json> found;
    for (const json& e : logDump["log"])
        if (e["kind"] == kind) found.push_back(e);
    return found;
}

TEST_F(RemoteSession, AnswerSwitchesTheHuntsAdsOffOffersTheUpdateAndArmsTheUnlock) {
    serve(R"({"ads": false, "isUpdate": true, "updateVersion": "2.0.0", "test": true})");
    auto d = run("language", std::string(kIntoTheMenu) + R"(
        dump prefs
        dump Canvas/Update
        dump Canvas/Update/Window/Details:Text
        call Canvas:mainmenuController moreLater
        call Canvas:mainmenuController ratelater
        tap Canvas/Update/Window/Buttons/Later
        tap Canvas/Title
        tap Canvas/Title
        tap Canvas/Title
        tap Canvas/Title
        tap Canvas/Title
        tap Canvas/Title
        tap Canvas/Title
        tap Canvas/Title
        tap Canvas/Title
        tap Canvas/Title
        dump save
        tap Canvas/Title
        dump save
        tap Canvas/Menu/Start
        wait-scene LevelSelection 10
        tap Canvas/GunShopHint/Window/Close
        tap Canvas/Season1/Grid/Mission1
        wait-scene hunt_forest 30
        dump log
        seconds 2
        dump log
    )");
    // Seven dumps in script order: prefs, the update panel, its text, the save after ten title
    // taps, the save after the eleventh, then the log on entering the hunt and again two seconds
    // later.
    ASSERT_EQ(d.size(), 7u);
    EXPECT_EQ(d[0]["prefs"]["ads"], 1) << "\"ads\" false switches the hunts' ads off";
    EXPECT_TRUE(shown(d[1]));
    EXPECT_EQ(text(d[2]), "Installed version: 1.0.0\nNew version: 2.0.0");
    EXPECT_EQ(savedValue(d[3], "levelunlocked"), 1) << "ten taps do nothing";
    EXPECT_EQ(savedValue(d[4], "levelunlocked"), 24) << "the eleventh unlocks every mission";
    for (size_t i : {5u, 6u}) EXPECT_TRUE(entries(d[i], "ad").empty()) << "the hunt prepares no ad";
}

TEST_F(RemoteSession, AnAnswerItCannotUseLeavesTheDefaultsAndTheMenuWorks) {
    // Three ways to be unusable: text that is no JSON, JSON that is an array instead of an object,
    // and an object whose four values each have the wrong type.
    const char* bodies[] = {"not json {", R"(["ads", false])",
                            R"({"ads": "yes", "isUpdate": 1, "updateVersion": 2, "test": "true"})"};
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        // SetUp empties the folder once per test, so it is emptied again here. Otherwise the
        // second and third bodies would start from the data the run before them saved.
        std::filesystem::remove_all(dir);
        serve(body);
        // Nothing is dumped after the last tap and wait: run() expects the script to return 0, and
        // that is what checks the menu.
        auto d = run("language", std::string(kIntoTheMenu) + R"(
            dump prefs
            dump Canvas/Update
            dump log
            call Canvas:mainmenuController moreLater
            call Canvas:mainmenuController ratelater
            tap Canvas/Menu/Start
            wait-scene LevelSelection 10
        )");
        ASSERT_EQ(d.size(), 3u);
        EXPECT_EQ(d[0]["prefs"]["ads"], 1) << "no usable \"ads\": off, as when nothing answers";
        EXPECT_FALSE(shown(d[1]));
        bool said = false;
        for (const json& e : entries(d[2], "log")) said |= e["tag"] == "REMOTE";
        EXPECT_TRUE(said) << "what was wrong is logged";
    }
}

}  // namespace
}  // namespace hunt::app
