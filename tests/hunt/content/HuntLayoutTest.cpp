// The forest's mission table and the HUD's default layout as the other pieces of content that must
// agree with them: the map carries the mission file's table, and a first run saves the layout the HUD
// is authored with.

#include "ContentScene.h"

#include <filesystem>

namespace hunt::testing {
namespace {

/// The object named `name` among a scene file's top-level objects.
nlohmann::ordered_json topObject(const nlohmann::ordered_json& scene, const std::string& name) {
    for (const auto& o : scene["objects"])
        if (o.value("name", "") == name) return o;
    return nullptr;
}

std::string lastPart(const std::string& path) { return path.substr(path.rfind('/') + 1); }

TEST(HuntContent, TheForestCarriesTheMissionFilesTable) {
    const auto scene = contentJson("scenes/hunt_forest.json");
    const auto onMap = missionLevels(topObject(scene, "Missions"));
    const auto inFile = missionLevels(missionEntry());
    ASSERT_EQ(onMap.size(), inFile.size());
    for (size_t i = 0; i < onMap.size(); ++i) {
        SCOPED_TRACE("mission " + std::to_string(i + 1));
        // The map names its markers and animals in their folders; the file names them alone.
        auto level = onMap[i];
        level["playerpos"] = lastPart(level["playerpos"].get<std::string>());
        for (auto& target : level["tokil"]) target = lastPart(target.get<std::string>());
        EXPECT_EQ(level, inFile[i]);
    }
}

/// The six controls' rectangles as the HUD authors them: five among its Controls, the zoom slider
/// in the scope overlay.
nlohmann::ordered_json hudLayout() {
    const auto panels = contentJson("prefabs/hunt_panels.json");
    const auto scope = contentJson("prefabs/hunt_scope.json");
    nlohmann::ordered_json layout = nlohmann::ordered_json::object();
    const std::pair<const char*, const char*> records[] = {
        {"Fire", "shoot"},        {"Aim", "aim"},     {"HoldBreath", "holdbreath"},
        {"NightVision", "nmode"}, {"Pause", "pause"}, {"ZoomSlider", "zoom"}};
    nlohmann::ordered_json groups = nlohmann::ordered_json::array({scope["object"]});
    for (const auto& child : panels["object"]["children"])
        if (child.contains("name") && child["name"] == "Controls") groups.push_back(child);
    for (const auto& group : groups) {
        for (const auto& control : group["children"])
            for (const auto& [name, field] : records)
                if (control["name"] == name) {
                    const auto& rect = control["components"][0];
                    EXPECT_EQ(rect["type"], "RectTransform");
                    EXPECT_FALSE(rect.contains("anchorMin")) << name << " is anchored at the centre";
                    layout[field] = {{"x", rect["anchoredPosition"][0]},
                                     {"y", rect["anchoredPosition"][1]},
                                     {"width", rect["sizeDelta"][0]},
                                     {"height", rect["sizeDelta"][1]}};
                }
    }
    return layout;
}

/// Every "initcontrol" a scene of the game authors.
void findInitcontrol(const nlohmann::ordered_json& v, std::vector<nlohmann::ordered_json>& out) {
    if (v.is_object()) {
        if (v.contains("initcontrol")) out.push_back(v["initcontrol"]);
        for (const auto& [key, value] : v.items()) findInitcontrol(value, out);
    } else if (v.is_array()) {
        for (const auto& e : v) findInitcontrol(e, out);
    }
}

TEST(HuntContent, TheFirstRunSavesTheLayoutTheHudIsAuthoredWith) {
    const auto layout = hudLayout();
    ASSERT_EQ(layout.size(), 6u) << layout.dump();
    std::vector<nlohmann::ordered_json> defaults;
    for (const auto& file : std::filesystem::directory_iterator(content::contentPath("scenes")))
        findInitcontrol(content::readJsonFile(file.path()), defaults);
    if (defaults.empty()) GTEST_SKIP() << "no scene authors the first run's layout yet";
    // The look's sensitivity without a saved layout is the hunter's own.
    float sens = -1.0f;
    const auto player = contentJson("prefabs/hunt_player.json");
    for (const auto& c : player["object"]["components"])
        if (c["type"] == "FirstPersonController") sens = c["m_MouseLook"]["sens"].get<float>();
    for (const auto& authored : defaults) {
        for (const auto& [field, rect] : layout.items())
            for (const auto& [key, value] : rect.items())
                EXPECT_FLOAT_EQ(authored[field][key].get<float>(), value.get<float>()) << field << "." << key;
        EXPECT_FLOAT_EQ(authored["sensitivity"].get<float>(), sens);
    }
}

}  // namespace
}  // namespace hunt::testing
