// The shipped hunt pieces played through the real hunt controller and mission table: the panels'
// starting state, each mission of the forest as the table sets it up, and the reward and game-over
// panels filled in the saved language.

#include "ContentScene.h"
#include "hunt/controlsconfig.h"
#include "hunt/levelcontroller.h"
#include "wildlife/animalHealth.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffects.h"

#include <cmath>

namespace hunt::testing {
namespace {

// Plays the shipped hunt content in a scene and compares what the HUD shows with the JSON it was
// authored in, so that most expected texts are read from the files and not repeated here. The
// mission table is checked once from its file alone; the other tests call start with a mission and
// a language before they look at the HUD, the handler or the missions. The handler is then driven
// by hand: counters are set, the briefing is closed or the remaining time is cut, and the labels,
// panels and clock are read back.
const char* const kHandlerLabels[] = {"def",       "defcoins",       "headshot",   "headshotcoin",
                                      "extime",    "extimecoin",     "onkill",     "onkillcoin",
                                      "totalcoin", "gameoverreason", "timecounter"};

TEST_F(HuntContentTest, PanelsStartHiddenAndEveryLabelOfTheControllerIsOnTheHud) {
    start(1, "german");
    EXPECT_FALSE(hud("CompletePanel").activeSelf());
    EXPECT_FALSE(hud("GameOverPanel").activeSelf());
    EXPECT_FALSE(hud("Timer").activeSelf()) << "mission 1 is untimed";
    EXPECT_TRUE(hud("Briefing").activeInHierarchy());

    const gameHandler& h = handler();
    // The order must match kHandlerLabels, because index i picks both the label and the name in
    // the failure trace. Both arrays have eleven entries, and a label added here needs its name
    // added there.
    const Ref<Text>* labels[] = {&h.def,       &h.defcoins,       &h.headshot,   &h.headshotcoin,
                                 &h.extime,    &h.extimecoin,     &h.onkill,     &h.onkillcoin,
                                 &h.totalcoin, &h.gameoverreason, &h.timecounter};
    // Collects addresses, so two fields wired to one label fall together: the set would then hold
    // 10 entries against the array's 11.
    std::set<const Text*> distinct;
    for (size_t i = 0; i < std::size(labels); ++i) {
        SCOPED_TRACE(kHandlerLabels[i]);
        const Text* label = labels[i]->get();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->object().isChildOf(t.find("Player/HUD"))) << label->object().path();
        distinct.insert(label);
    }
    EXPECT_EQ(distinct.size(), std::size(labels)) << "two lines share a label";
    // Addresses are compared, so the field must refer to this very panel and not to another object
    // like it.
    EXPECT_EQ(h.completemenu.get(), &hud("CompletePanel"));
    EXPECT_EQ(h.gameovermenu.get(), &hud("GameOverPanel"));
    // The effects the controller switches sit on the camera the game draws with.
    Camera* main = Camera::main(t.scene());
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->object().isChildOf(t.find("Player")));
    // The local height is measured from the camera's parent, so the mission's start position does
    // not enter into it.
    EXPECT_FLOAT_EQ(main->object().transform().localPosition().y, 1.7f);
    ASSERT_TRUE(h.cam1);
    // The field refers to a component on the camera, not to the camera itself, so the objects that
    // own the two are compared.
    EXPECT_EQ(&h.cam1->object(), &main->object());
    EXPECT_NE(main->getComponent<Bloom>(), nullptr);
    const NightVision* nightVision = main->getComponent<NightVision>();
    ASSERT_NE(nightVision, nullptr);
    EXPECT_FALSE(nightVision->enabled()) << "night vision starts off";
    EXPECT_EQ(h.nvs.get(), nightVision)
        << "the controller finds it when it is created, though the camera sits below it";
    // Titles come in the saved language.
    EXPECT_EQ(text("CompletePanel/Window/Title"), "AUFTRAG ERFÜLLT");
}

TEST(HuntMissionTable, NumbersMissionsFromOneWithoutGapsOrRepeatsTimedAndUntimed) {
    // A multiset keeps repeated numbers, which a plain set would swallow before the count below
    // could see them.
    std::multiset<int> numbers;
    // An entry sets one of the two flags, so both end up true only when the table holds at least
    // one mission of either sort.
    bool timed = false, untimed = false;
    for (const auto& level : missionLevels(missionEntry())) {
        numbers.insert(level["levelnumber"].get<int>());
        (level["timebased"].get<bool>() ? timed : untimed) = true;
    }
    // Stops here on a short or empty table, for which the loop below would check little or
    // nothing. With N entries and every number from 1 to N found once, no other number can be
    // among them.
    ASSERT_GE(numbers.size(), 6u);
    // A repeated number would hide the earlier entry for good (the last match is played); a gap
    // would send that mission to entry 0.
    for (int n = 1; n <= int(numbers.size()); ++n) EXPECT_EQ(numbers.count(n), 1u) << "mission " << n;
    EXPECT_TRUE(timed);
    EXPECT_TRUE(untimed);
}

TEST_F(HuntContentTest, EachMissionShowsItsTargetsBriefingStartAndCountdown) {
    const nlohmann::ordered_json levels = missionLevels(missionEntry());
    for (const auto& level : levels) {
        const int number = level["levelnumber"].get<int>();
        SCOPED_TRACE("mission " + std::to_string(number));
        start(number, "spanish");
        // The field lvl is an index into levels and not a mission number, so the number is read
        // from the entry it points at.
        const levelbased& played =
            t.get<levelcontroller>("Missions").levels[size_t(t.get<levelcontroller>("Missions").lvl)];
        EXPECT_EQ(played.levelnumber, number);

        EXPECT_EQ(text("Briefing/Window/Info"), level["infocontains"]["spanish"].get<std::string>());
        std::set<std::string> targets;
        for (const auto& name : level["tokil"]) targets.insert(name.get<std::string>());
        // Animals that are not targets are switched off, and a search that left out hidden objects
        // could not show that they are.
        for (animalHealth* animal : t.scene().findObjectsOfType<animalHealth>(/*includeHidden=*/true))
            EXPECT_EQ(animal->object().activeSelf(), targets.count(animal->object().name()) == 1)
                << animal->object().name();
        // The loop above goes through the animals in the scene; this looks from the handler's
        // side, whose list must be as long as the set of distinct target names.
        EXPECT_EQ(handler().tokill.size(), targets.size());

        // The table names a scene object as the starting place, and the player must have taken
        // over both its position and its rotation.
        const SceneObject& marker = t.find(level["playerpos"].get<std::string>());
        EXPECT_LT(glm::distance(t.find("Player").transform().position(), marker.transform().position()),
                  1e-4f);
        // q and -q are the same turn.
        EXPECT_GT(std::abs(glm::dot(t.find("Player").transform().rotation(), marker.transform().rotation())),
                  1.0f - 1e-5f);

        const bool timed = level["timebased"].get<bool>();
        EXPECT_EQ(hud("Timer").activeSelf(), timed);
        if (timed) {
            EXPECT_FLOAT_EQ(handler().timebased, float(level["time"].get<int>()));
            // The countdown waits behind the briefing and runs once it is closed.
            const float frozen = handler().remainingtime;
            t.stepSeconds(1.0);
            EXPECT_FLOAT_EQ(handler().remainingtime, frozen) << "frozen behind the briefing";
            t.get<controlsconfig>("Player/HUD").infoclose();
            // Gives the briefing time to close, which takes a little over a second of real time.
            // The further second after it is there for the countdown to run in.
            t.stepSeconds(1.2);
            t.stepSeconds(1.0);
            // The expected text is made from the time now left, not from a fixed number, so the
            // label must have been written from the latest value.
            EXPECT_EQ(text("Timer"), countdownText(handler().remainingtime));
            EXPECT_LT(handler().remainingtime, float(level["time"].get<int>()));
        } else {
            // The limit of an untimed mission is -1, which cannot be mistaken for a limit of zero
            // seconds.
            EXPECT_EQ(handler().timebased, -1.0f);
        }
    }
}

TEST_F(HuntContentTest, CompletionWritesEachLineIntoItsOwnLabelInTheSavedLanguage) {
    // The handler is taken by position, so it has to stay the first component of the prefab's
    // object.
    const nlohmann::ordered_json handlerEntry =
        contentJson("prefabs/hunt_player.json")["object"]["components"][0];
    // Returns the caption as authored, with whatever it ends in, so the expected lines below
    // append the number directly.
    auto caption = [&](const char* field) { return handlerEntry[field]["french"].get<std::string>(); };
    start(1, "french");  // 100 coins, par time 180 s
    gameHandler& h = handler();
    h.headshotcount = 2;
    h.oneshotkill = 1;
    h.timetaken = 45.2f;
    h.complete();

    EXPECT_TRUE(hud("CompletePanel").activeSelf());
    EXPECT_FALSE(hud("GameOverPanel").activeSelf());
    const std::string w = "CompletePanel/Window/";
    EXPECT_EQ(text(w + "Reward/Caption"), caption("deff") + "100 =");
    EXPECT_EQ(text(w + "Reward/Value"), "100 x 1 = 100");
    EXPECT_EQ(text(w + "Headshots/Caption"), caption("hdshot") + "2 =");
    EXPECT_EQ(text(w + "Headshots/Value"), "2 x 20 = 40");
    EXPECT_EQ(text(w + "OneShot/Caption"), caption("onekill") + "1 =");
    EXPECT_EQ(text(w + "OneShot/Value"), "1 x 10 = 10");
    EXPECT_EQ(text(w + "Time/Caption"), caption("extim") + "46 =");
    EXPECT_EQ(text(w + "Time/Value"), "180 - 46 = 134");
    // The total is the sum of the four lines: 100 + 40 + 10 + 134 = 284. The time line comes from
    // 45.2 seconds rounded up to 46 and taken from 180.
    EXPECT_EQ(text(w + "Total/Amount"), "284");
    EXPECT_EQ(text(w + "Title"), "MISSION ACCOMPLIE");
    EXPECT_EQ(t.time().timeScale(), 0.0f);
}

TEST_F(HuntContentTest, RunningOutOfTimeShowsTheGameOverPanelWithTheTimeoverSentence) {
    const nlohmann::ordered_json handlerEntry =
        contentJson("prefabs/hunt_player.json")["object"]["components"][0];
    start(2, "russian");
    ASSERT_TRUE(hud("Timer").activeSelf());
    t.get<controlsconfig>("Player/HUD").infoclose();
    t.stepSeconds(1.2);
    // Cuts the countdown short so the test need not play the whole limit. It is set after the
    // briefing has closed, since the countdown stands still until then.
    handler().remainingtime = 0.5f;
    // 300 steps are five seconds at sixty steps a second, enough for the half second left and the
    // three seconds between the failure and its panel.
    ASSERT_TRUE(t.stepUntil([&] { return hud("GameOverPanel").activeSelf(); }, 60 * 5));
    EXPECT_EQ(text("GameOverPanel/Window/Reason"), handlerEntry["timeover"]["russian"].get<std::string>());
    EXPECT_EQ(text("GameOverPanel/Window/Title"), "ЗАДАНИЕ ПРОВАЛЕНО");
    EXPECT_EQ(text("Timer"), "0:0");
    EXPECT_FALSE(hud("CompletePanel").activeSelf());
}

}  // namespace
}  // namespace hunt::testing
