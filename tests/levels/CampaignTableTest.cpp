// The 24 missions as the four grounds' tables hold them: each mission is hosted once, and within a
// season every mission pays more than the one before it. The herd pays its prize per kill, so its
// own figure is one deer's worth and stands outside the rise; the season's other missions still rise
// across it.

#include "platform/content/ContentPaths.h"
#include "platform/content/JsonFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace hunt::testing {
namespace {

constexpr int kHerdMission = 23;

struct Mission {
    std::string ground;
    int prize = 0;
};

/// Every levelcontroller entry of a scene file, wherever in the tree its object sits.
void collect(const nlohmann::ordered_json& object, const std::string& ground, std::map<int, Mission>& out,
             std::multimap<int, std::string>& hosts) {
    for (const auto& c : object.value("components", nlohmann::ordered_json::array()))
        if (c.value("type", "") == "levelcontroller")
            for (const auto& level : c["levels"]) {
                const int n = level["levelnumber"].get<int>();
                out[n] = {ground, level["levelpoints"].get<int>()};
                hosts.emplace(n, ground);
            }
    for (const auto& child : object.value("children", nlohmann::ordered_json::array()))
        collect(child, ground, out, hosts);
}

TEST(CampaignTable, EachMissionIsHostedOnceAndEachSeasonsPrizesRise) {
    std::map<int, Mission> missions;
    std::multimap<int, std::string> hosts;
    for (const char* ground : {"hunt_forest", "hunt_mountain", "hunt_marsh", "hunt_valley"}) {
        const nlohmann::ordered_json scene =
            content::readJsonFile(content::contentPath(std::string("scenes/") + ground + ".json"));
        for (const auto& object : scene["objects"]) collect(object, ground, missions, hosts);
    }
    for (int n = 1; n <= 24; ++n) EXPECT_EQ(hosts.count(n), 1u) << "mission " << n;
    EXPECT_EQ(missions.size(), 24u);
    for (int season : {0, 1}) {
        int previous = 0, previousNumber = 0;
        for (int n = season * 12 + 1; n <= season * 12 + 12; ++n) {
            if (n == kHerdMission || !missions.count(n)) continue;
            EXPECT_GT(missions[n].prize, previous) << "mission " << n << " (" << missions[n].ground
                                                   << ") pays no more than mission " << previousNumber;
            previous = missions[n].prize;
            previousNumber = n;
        }
    }
    EXPECT_EQ(missions[1].ground, "hunt_forest");
    EXPECT_EQ(missions[kHerdMission].ground, "hunt_valley");
}

}  // namespace
}  // namespace hunt::testing
