// Every forest mission can be won by a player who acts at once: with the popups closed and nobody
// shooting, nothing ends the hunt in its first 20 seconds, for the seeds the campaign is shown with.
// The predator-and-prey pairs once stood close enough to fight the moment the hunt began.

#include "StoreServices.h"
#include "TestEngine.h"
#include "environment/firsttimetut.h"
#include "hunt/controlsconfig.h"
#include "hunt/gameHandler.h"
#include "hunt/levelcontroller.h"
#include "wildlife/animalHealth.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

struct Start {
    int mission;
    uint64_t seed;
};

void PrintTo(const Start& s, std::ostream* os) { *os << "mission " << s.mission << " seed " << s.seed; }

std::vector<Start> starts() {
    std::vector<Start> out;
    for (int mission = 1; mission <= 12; ++mission)
        for (uint64_t seed : {1u, 42u, 9001u}) out.push_back({mission, seed});
    return out;
}

class ForestStart : public ::testing::TestWithParam<Start> {};

TEST_P(ForestStart, NothingEndsTheHuntInItsFirstTwentySecondsWhileNobodyShoots) {
    EventLog::instance().setEcho(false);
    TestEngine t(TestEngineOptions{GetParam().seed, 1.0f / 30.0f, installStores});
    SaveStore& s = t.engine().service<SaveStore>();
    s.saveInt("currentlevel", GetParam().mission);
    s.saveString("language", "english");
    s.saveBool("showad", false);
    t.loadScene("hunt_forest");
    levelcontroller& table = t.get<levelcontroller>("Missions");
    ASSERT_EQ(table.levels[size_t(table.lvl)].levelnumber, GetParam().mission);
    t.step();
    // The first hunt's tutorial, then the briefing, as a player closes them.
    if (auto* tutorial = t.scene().findObjectOfType<firsttimetut>()) tutorial->close();
    t.get<controlsconfig>("Player/HUD").infoclose();
    t.stepUntil([&] { return t.time().timeScale() > 0.0f && !t.find("Player/HUD/Briefing").activeSelf(); });

    gameHandler& hunt = t.get<gameHandler>("Player");
    t.stepUntil([&] { return hunt.timetaken >= 20.0f || hunt.gameover; }, 2000);
    EventLog::instance().setEcho(true);
    EXPECT_GE(hunt.timetaken, 20.0f);
    EXPECT_FALSE(hunt.gameover) << t.get<Text>("Player/HUD/GameOverPanel/Window/Reason").text;
    for (const Ref<animalHealth>& a : hunt.tokill) EXPECT_GT(a->health, 0) << a->object().path();
}

INSTANTIATE_TEST_SUITE_P(Missions, ForestStart, ::testing::ValuesIn(starts()), [](const auto& info) {
    return "mission" + std::to_string(info.param.mission) + "_seed" + std::to_string(info.param.seed);
});

}  // namespace
}  // namespace hunt::testing
