// A whole game from a fresh install, through the game's own buttons: the splash, the language
// choice, the main menu's coins, the level selection, mission 1 won with the rifle, the reward,
// the next mission open, a rifle bought and chosen in the gun shop, and the next hunt carrying it.
// Then the settings and deleting all data, which starts the game over.

#include "ProgramRun.h"

namespace hunt::app {
namespace {

using json = nlohmann::ordered_json;

class Session : public ProgramRun {};

/// The main menu shows the recommendation on every visit and the rating prompt on some: a player
/// puts them away before reaching for the menu's buttons.
constexpr const char* kIntoTheMenu = R"(
    wait-scene main_menu 10
    frames 2
    call Canvas:mainmenuController moreLater
    call Canvas:mainmenuController ratelater
)";

TEST_F(Session, FromTheSplashToAHuntWithTheRifleBoughtInTheShop) {
    auto d = run(std::nullopt, std::string(R"(
        dump scene
        wait-scene language 10
        tap Canvas/Languages/English
    )") + kIntoTheMenu + R"(
        dump Canvas/Coins/Amount:Text
        tap Canvas/Menu/Start
        wait-scene LevelSelection 10
        dump Canvas/Season1/Grid/Mission1:Button
        dump Canvas/Season1/Grid/Mission2:Button
        tap Canvas/GunShopHint/Window/Close
        tap Canvas/Season1/Grid/Mission1
        wait-scene hunt_forest 30
        tap Tutorial/Window/Go
        tap Player/HUD/Briefing/Window/Close
        seconds 1.2
        aim Animals/Boar1 head
        tap Player/HUD/Controls/Fire
        seconds 10
        dump Player/HUD/CompletePanel
        dump save
        tap Player/HUD/CompletePanel/Window/Buttons/Continue
        wait-scene LevelSelection 10
        dump Canvas/Season1/Grid/Mission2:Button
        tap Canvas/GunShop
        wait-scene gun_shop 10
        tap Canvas/Next
        tap Canvas/Action
        dump Canvas/PurchaseConfirm/Window/Body:Text
        tap Canvas/PurchaseConfirm/Window/Buy
        tap Canvas/Action
        dump save
        tap Canvas/Back
    )" + kIntoTheMenu + R"(
        tap Canvas/Menu/Start
        wait-scene LevelSelection 10
        tap Canvas/Season1/Grid/Mission2
        wait-scene hunt_forest 30
        dump Player:GunHanddle
    )");
    ASSERT_EQ(d.size(), 10u);
    EXPECT_EQ(d[0]["scene"], "intro") << "the game starts at its splash";
    EXPECT_EQ(text(d[1]), "5500");
    EXPECT_TRUE(d[2]["fields"]["interactable"].get<bool>()) << "mission 1 open";
    EXPECT_FALSE(d[3]["fields"]["interactable"].get<bool>()) << "mission 2 locked";
    EXPECT_TRUE(shown(d[4])) << "the boar shot, the hunt complete";
    const int afterHunt = savedValue(d[5], "gold").get<int>();
    EXPECT_GT(afterHunt, 5500) << "the reward paid";
    EXPECT_EQ(savedValue(d[5], "levelunlocked"), 2);
    EXPECT_TRUE(d[6]["fields"]["interactable"].get<bool>()) << "mission 2 open now";
    EXPECT_EQ(text(d[7]), "Buy the Scout for 800 coins?");
    EXPECT_EQ(savedValue(d[8], "gold"), afterHunt - 800);
    EXPECT_EQ(savedValue(d[8], "curgun"), 1);
    EXPECT_EQ(d[9]["state"]["GunIndex"], 1) << "the next hunt carries the rifle chosen";
}

TEST_F(Session, SettingsSaveOnlyWhenConfirmedAndDeletingAllDataStartsOver) {
    auto d = run(std::nullopt, std::string(R"(
        wait-scene language 10
        tap Canvas/Languages/German
    )") + kIntoTheMenu + R"(
        save gold int 777
        dump save
        tap Canvas/Menu/Settings
        seconds 0.3
        tap Canvas/Settings/Window/Sound
        tap Canvas/Settings/Window/GraphicsButtons/Low
        tap Canvas/Settings/Window/Cancel
        dump save
        seconds 1.5
        tap Canvas/Menu/Settings
        seconds 0.3
        tap Canvas/Settings/Window/Sound
        tap Canvas/Settings/Window/GraphicsButtons/Low
        tap Canvas/Settings/Window/Confirm
        dump save
        dump log
        seconds 1.5
        tap Canvas/Menu/Settings
        seconds 0.3
        tap Canvas/Settings/Window/DeleteData
        seconds 0.3
        tap Canvas/SettingPopup/Window/Yes
        wait-scene intro 5
        dump save
        dump prefs
        wait-scene language 10
        tap Canvas/Languages/English
    )" + kIntoTheMenu + R"(
        dump Canvas/Coins/Amount:Text
    )");
    ASSERT_EQ(d.size(), 7u);
    ASSERT_NE(savedValue(d[0], "graphics"), 0) << "the edits below must change something";
    EXPECT_EQ(d[1], d[0]) << "cancel saves nothing";
    EXPECT_EQ(savedValue(d[2], "sound"), false);
    EXPECT_EQ(savedValue(d[2], "graphics"), 0);
    EXPECT_EQ(savedValue(d[2], "language"), "german");
    bool quality0 = false;
    for (const json& e : d[3]["log"]) quality0 |= e["kind"] == "quality" && e["level"] == 0;
    EXPECT_TRUE(quality0) << "the level applied at once";
    EXPECT_TRUE(d[4]["save"].empty()) << "every saved key gone";
    EXPECT_TRUE(d[5]["prefs"].contains("ads")) << "the preferences are kept";
    EXPECT_EQ(text(d[6]), "5500") << "a fresh start's coins";
}

}  // namespace
}  // namespace hunt::app
