// The language-choice scene as the player meets it: seven buttons, each naming its language in that
// language; a tap saves that language's code and opens the main menu.

#include "StateTestSupport.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"
#include "state/langselect.h"

#include "platform/content/ContentPaths.h"
#include "platform/core/BoundCall.h"
#include "platform/core/Scene.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiActions.h"

#include <gtest/gtest.h>

#include <map>

namespace hunt {
namespace {

struct LanguageButton {
    std::string code;
    std::string label;
};

const LanguageButton kButtons[] = {
    {"english", "English"}, {"japanese", "日本語"}, {"german", "Deutsch"},       {"french", "Français"},
    {"russian", "Русский"}, {"spanish", "Español"}, {"portuguese", "Português"},
};

class LanguageSceneTest : public ::testing::Test {
protected:
    // The language scene is the game's real content, while "menu.json" is a bare name for which
    // installSceneIndex writes an empty scene. The tests therefore need a menu to arrive at, but
    // none of its components.
    LanguageSceneTest() : t(testing::withStores()) {
        testing::installSceneIndex(
            t.engine(), t.dataDir(),
            {{"language", content::contentPath("scenes/language.json").string()}, {"menu", "menu.json"}});
        t.loadScene("language");
    }

    /// Each button's code (its one bound call's argument) to the button.
    std::map<std::string, Button*> buttonsByCode() {
        std::map<std::string, Button*> out;
        for (Button* b : t.scene().findObjectsOfType<Button>()) {
            EXPECT_EQ(b->onClick.size(), 1u) << b->object().path();
            // EXPECT_EQ records a failure without leaving the loop, so this guard keeps front()
            // from being called on an empty list.
            if (b->onClick.size() != 1) continue;
            const BoundCall& call = b->onClick.front();
            EXPECT_EQ(call.method, "selectlang");
            EXPECT_NE(dynamic_cast<langselect*>(call.target.get()), nullptr) << b->object().path();
            // Buttons that share a code collapse into one entry, so seven buttons with one
            // repeated code give a map of six and fail the size check.
            out[std::get<std::string>(call.arg)] = b;
        }
        return out;
    }

    testing::TestEngine t;
};

TEST_F(LanguageSceneTest, HasOneButtonPerLanguageNamedInThatLanguage) {
    const auto buttons = buttonsByCode();
    // With the sizes equal and each expected code found below, the scene can't hold an extra code
    // either.
    ASSERT_EQ(buttons.size(), std::size(kButtons));
    for (const LanguageButton& expected : kButtons) {
        ASSERT_TRUE(buttons.count(expected.code)) << expected.code;
        const Text* label = buttons.at(expected.code)->getComponentInChildren<Text>();
        ASSERT_NE(label, nullptr) << expected.code;
        EXPECT_EQ(label->text, expected.label);
    }
}

TEST_F(LanguageSceneTest, ATapOnEachButtonSavesItsCodeAndOpensTheMainMenu) {
    for (const LanguageButton& expected : kButtons) {
        SCOPED_TRACE(expected.code);
        // The previous pass ended in the menu, so the scene is loaded again. Clearing the store
        // then makes sure the code read at the end was written by this tap.
        t.loadScene("language");
        saveStore().deleteAll();
        ASSERT_TRUE(ui::tap(buttonsByCode().at(expected.code)->object()));
        // The scene change is allowed up to ten steps; the test relies on it happening, not on the
        // exact frame.
        ASSERT_TRUE(t.stepUntil([&] { return t.scene().name() == "menu"; }, 10));
        EXPECT_EQ(saveStore().loadString(keys::language), expected.code);
    }
}

}  // namespace
}  // namespace hunt
