// The hunt's sentences as authored: complete in all seven languages, captions that leave room for
// the number glued after them, and every text of the panels fitting its label in every language
// with the widest numbers a hunt gives.

#include "ContentScene.h"

#include "platform/core/Scene.h"
#include "platform/render/gl/Font.h"
#include "platform/ui/UiDrawList.h"

#include <cmath>
#include <functional>

namespace hunt::testing {
namespace {

const char* const kFiles[] = {"prefabs/hunt_panels.json", "prefabs/hunt_player.json",
                              "missions/hunt_forest_missions.json"};

bool isLanguage(const std::string& key) {
    return std::find_if(std::begin(kLanguages), std::end(kLanguages),
                        [&](const char* l) { return key == l; }) != std::end(kLanguages);
}

/// Calls `visit` with every object of `v` that has a language key, and its place in the file.
void forEachRecord(const nlohmann::ordered_json& v, const std::string& where,
                   const std::function<void(const nlohmann::ordered_json&, const std::string&)>& visit) {
    if (v.is_object()) {
        for (auto& [key, value] : v.items())
            if (isLanguage(key)) return visit(v, where);
        for (auto& [key, value] : v.items()) forEachRecord(value, where + "/" + key, visit);
    } else if (v.is_array()) {
        for (size_t i = 0; i < v.size(); ++i) forEachRecord(v[i], where + "/" + std::to_string(i), visit);
    }
}

TEST(HuntSentences, EveryRecordHasAllSevenLanguagesAndNothingElse) {
    for (const char* file : kFiles) {
        SCOPED_TRACE(file);
        int records = 0;
        forEachRecord(contentJson(file), "",
                      [&](const nlohmann::ordered_json& record, const std::string& where) {
                          ++records;
                          for (const char* language : kLanguages) {
                              ASSERT_TRUE(record.contains(language)) << where << " lacks " << language;
                              ASSERT_TRUE(record[language].is_string()) << where << "/" << language;
                              const std::string s = record[language].get<std::string>();
                              EXPECT_NE(s.find_first_not_of(' '), std::string::npos)
                                  << where << "/" << language << " is blank";
                          }
                          EXPECT_EQ(record.size(), std::size(kLanguages))
                              << where << " has a key that is no language: " << record.dump();
                      });
        EXPECT_GT(records, 0);
    }
}

TEST(HuntSentences, RewardCaptionsEndWhereTheNumberCanFollow) {
    const nlohmann::ordered_json handlerEntry =
        contentJson("prefabs/hunt_player.json")["object"]["components"][0];
    ASSERT_EQ(handlerEntry["type"], "gameHandler");
    for (const char* field : {"deff", "onekill", "hdshot", "extim"})
        for (const char* language : kLanguages) {
            const std::string s = handlerEntry[field][language].get<std::string>();
            // A space, or the full-width colon that Japanese writes without one.
            const bool spaced = s.ends_with(" ") || s.ends_with("：");
            EXPECT_TRUE(spaced) << field << "/" << language << ": \"" << s << "\"";
        }
}

/// Texts of the scene's canvases that do not fit their rectangles, one line each.
std::vector<std::string> overflowing(render::Font& font, const Scene& scene) {
    std::vector<std::string> out;
    for (const UiDrawItem& item : ui::collectDrawList(scene)) {
        if (item.kind != UiDrawItem::Kind::Text || item.text.empty()) continue;
        const int px = int(std::lround(item.fontSize));
        const auto lines = font.breakLines(render::decodeUtf8(item.text), item.rect.width, px, item.wrap);
        // Closing punctuation may hang past the edge of a wrapped line rather than begin the next,
        // so a line is measured without what hangs.
        float widest = 0.0f;
        for (auto line : lines) {
            while (!line.empty() &&
                   std::u32string_view(U".,:;!?\u3002\u3001\uff01\uff1f\uff1a").find(line.back()) !=
                       std::u32string_view::npos)
                line.pop_back();
            widest = std::max(widest, font.measure(line, px));
        }
        const float height = float(lines.size()) * font.metrics(px).lineHeight;
        if (widest > item.rect.width + 0.5f || height > item.rect.height + 0.5f)
            out.push_back(item.graphic->object().path() + ": \"" + item.text + "\" needs " +
                          std::to_string(int(widest)) + " x " + std::to_string(int(height)) + " in " +
                          std::to_string(int(item.rect.width)) + " x " +
                          std::to_string(int(item.rect.height)));
    }
    return out;
}

TEST_F(HuntContentTest, EveryTextFitsItsLabelInEveryLanguage) {
    std::unique_ptr<render::Font> font = render::Font::openDefault();
    if (!font || !font->valid()) GTEST_SKIP() << "the game's font is not installed";
    const nlohmann::ordered_json levels = missionLevels(missionEntry());
    for (const char* language : kLanguages)
        for (const auto& level : levels) {
            const int number = level["levelnumber"].get<int>();
            SCOPED_TRACE(std::string(language) + ", mission " + std::to_string(number));
            start(number, language);
            // The widest lines a hunt writes: two-digit counts and a four-digit time.
            gameHandler& h = handler();
            h.headshotcount = 12;
            h.oneshotkill = 12;
            h.timetaken = 1234.5f;
            h.complete();
            h.GameOver(h.timeover.curSentence());
            h.timecounter->text = countdownText(599.0f);
            for (const char* shown : {"Timer", "GameOverPanel", "PausePanel"}) hud(shown).setActive(true);
            for (const std::string& o : overflowing(*font, t.scene())) ADD_FAILURE() << o;
        }
}

}  // namespace
}  // namespace hunt::testing
