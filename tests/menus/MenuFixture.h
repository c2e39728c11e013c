#pragma once
// What the menu tests share: a test engine with the program's stores and the game's own scenes,
// and the few steps a player takes on every screen (a tap, the recommendation popup put away).

#include "StoreServices.h"
#include "TestEngine.h"
#include "menus/mainmenuController.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/core/Log.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveStore.h"
#include "platform/store/Settings.h"
#include "platform/ui/UiActions.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace hunt::testing {

class MenuTest : public ::testing::Test {
protected:
    /// A device with `memoryMB` of memory, for the graphics level the first run picks.
    explicit MenuTest(int memoryMB = 2048) : t(withStores()) {
        t.engine().service<Settings>().set("device.memoryMB", memoryMB);
    }

    SaveStore& save() { return saveStore(); }
    PrefStore& prefs() { return prefStore(); }

    /// Taps an element as a finger would and runs the two frames the click takes.
    void tapOn(std::string_view path) {
        ASSERT_TRUE(ui::tap(t.find(path))) << path;
        t.step(2);
    }
    /// Opens the main menu and runs the frame in which the remote answer (no address: no values)
    /// arrives, then puts the recommendation popup away as a player would.
    mainmenuController& openMainMenu() {
        t.loadScene("main_menu");
        t.step();
        auto& menu = t.get<mainmenuController>("Canvas");
        menu.moreLater();
        return menu;
    }
    bool shown(std::string_view path) { return t.find(path).activeInHierarchy(); }
    /// Whether the scene now running is `name`, after the frames a switch takes.
    bool reaches(std::string_view name, int frames = 5) {
        return t.stepUntil([&] { return t.scene().name() == name; }, frames);
    }
    int countEvents(std::string_view kind) {
        int n = 0;
        for (const LogEvent& e : EventLog::instance().entries()) n += e.kind == kind;
        return n;
    }

    TestEngine t;
};

}  // namespace hunt::testing
