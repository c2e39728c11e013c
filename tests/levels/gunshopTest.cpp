// The gun shop: browsing the eight models with their figures, buying with coins behind a question,
// choosing the rifle carried into the hunt, and a damaged catalogue that still opens.

#include "StoreServices.h"
#include "TestEngine.h"
#include "levels/gunshop.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"
#include "state/guns.h"

#include "platform/core/Log.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiActions.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

// Plays the gun_shop scene by taps and direct calls, then checks the labels, the visible model and
// the saved coins, rifles and carried number. A test begins with open(), which writes those three
// saved values before the scene loads and sets shop, null until then. The figures here follow from
// the index, so expected texts can be worked out: rifle 2 costs 1600, does 12 damage and reaches
// 102 meters. Only rifle 0 starts unlocked.
std::vector<guns> catalogue() {
    std::vector<guns> c;
    for (int i = 0; i < 8; ++i)
        c.push_back({"Rifle " + std::to_string(i), i * 800, 10 + i, 100 + i, 4 + i, 2, i == 0});
    return c;
}

class GunShopTest : public ::testing::Test {
protected:
    // The language is fixed before any scene loads because the tests compare whole English
    // sentences.
    GunShopTest() : t(withStores()) { saveStore().saveString(keys::language, "english"); }
    // Only this method refreshes shop; a test that calls loadScene itself leaves the pointer on
    // the earlier component.
    gunshop& open(std::int32_t gold, std::vector<guns> rifles = catalogue(), int carried = 0) {
        saveStore().saveInt(keys::gold, gold);
        saveStore().saveArray(keys::guns, rifles);
        saveStore().saveInt(keys::curgun, carried);
        t.loadScene("gun_shop");
        shop = &t.get<gunshop>("Canvas");
        return *shop;
    }
    std::string text(const char* path) { return t.get<Text>(path).text; }
    std::string caption() { return text("Canvas/Action/Text"); }
    bool shown(const char* path) { return t.find(path).activeInHierarchy(); }
    bool coinIcon() { return t.get<Image>("Canvas/Action/Text/CoinIcon").enabled(); }
    void tapOn(const char* path) {
        ASSERT_TRUE(ui::tap(t.find(path))) << path;
        t.step(2);
    }
    // Reads the store and not the shop's own memory, so a purchase that was never written is
    // noticed. A missing array gives an empty vector, so callers that index the result rely on the
    // catalogue having been saved.
    std::vector<guns> saved() {
        return saveStore().loadArray<guns>(keys::guns).value_or(std::vector<guns>{});
    }
    // Goes forward with the Next button, past the last model to the first if needed. The index
    // must be from 0 to 7, since the loop ends only when curgun equals it.
    void showRifle(int index) {
        while (shop->curgun != index) tapOn("Canvas/Next");
    }
    TestEngine t;
    gunshop* shop = nullptr;
};

TEST_F(GunShopTest, ItOpensOnTheFirstRifleWhateverIsCarried) {
    open(500, catalogue(), 0);
    EXPECT_EQ(shop->curgun, 0);
    EXPECT_EQ(text("Canvas/Card/Name"), "Rifle 0");
    EXPECT_EQ(text("Canvas/Card/Range/Value"), "100 meter");
    EXPECT_EQ(text("Canvas/Card/Zoom/Value"), "4x");
    EXPECT_EQ(text("Canvas/Card/Damage/Value"), "10");
    EXPECT_EQ(caption(), "SELECTED");
    EXPECT_FALSE(coinIcon());
    EXPECT_EQ(text("Canvas/Coins/Amount"), "500");
    EXPECT_TRUE(t.find("Rifles/Rifle0").activeSelf());
    EXPECT_FALSE(t.find("Rifles/Rifle1").activeSelf());
}

TEST_F(GunShopTest, BrowsingWrapsAroundAndShowsOneModelAtATime) {
    open(500);
    tapOn("Canvas/Previous");
    EXPECT_EQ(shop->curgun, 7) << "from the first, back to the last";
    EXPECT_TRUE(t.find("Rifles/Rifle7").activeSelf());
    EXPECT_FALSE(t.find("Rifles/Rifle0").activeSelf());
    tapOn("Canvas/Next");
    EXPECT_EQ(shop->curgun, 0) << "from the last, on to the first";
    tapOn("Canvas/Next");
    EXPECT_EQ(text("Canvas/Card/Name"), "Rifle 1");
    EXPECT_EQ(caption(), "800");
    EXPECT_TRUE(coinIcon());
    // Rifle 1 costs 800 and only 500 coins are there, so the button carries the red tint along
    // with the price.
    EXPECT_EQ(shop->buybtn->color, Color(1.0f, 0.4f, 0.4f, 1.0f));
    // Adding up the flags also catches a model left visible by the wrap from 0 to 7 and back.
    int active = 0;
    for (int i = 0; i < 8; ++i) active += t.find("Rifles/Rifle" + std::to_string(i)).activeSelf();
    EXPECT_EQ(active, 1);
}

TEST_F(GunShopTest, TooFewCoinsSayHowManyAreMissing) {
    open(500);
    showRifle(1);  // 800
    // The dump covers the whole save, so a refused purchase may not write any key, not just leave
    // the coins alone.
    const auto before = saveStore().dump();
    tapOn("Canvas/Action");
    ASSERT_TRUE(shown("Canvas/PurchaseFail"));
    EXPECT_EQ(text("Canvas/PurchaseFail/Window/Body"), "You need 300 more coins for this rifle.");
    tapOn("Canvas/PurchaseFail/Window/Ok");
    EXPECT_FALSE(shown("Canvas/PurchaseFail"));
    EXPECT_EQ(saveStore().dump(), before);
}

TEST_F(GunShopTest, BuyingWithExactlyThePriceLeavesNothingAndDoesNotSelect) {
    // The price equals the coins, the edge at which buying is still allowed: 1600 - 1600 leaves 0.
    open(1600);
    showRifle(2);  // 1600
    tapOn("Canvas/Action");
    ASSERT_TRUE(shown("Canvas/PurchaseConfirm"));
    EXPECT_EQ(text("Canvas/PurchaseConfirm/Window/Body"), "Buy the Rifle 2 for 1600 coins?");
    tapOn("Canvas/PurchaseConfirm/Window/Buy");
    EXPECT_FALSE(shown("Canvas/PurchaseConfirm"));
    EXPECT_EQ(saveStore().loadInt(keys::gold), 0);
    EXPECT_TRUE(saved()[2].unlocked);
    EXPECT_EQ(saveStore().loadInt(keys::curgun), 0) << "buying does not select";
    EXPECT_EQ(caption(), "SELECT");
    EXPECT_EQ(text("Canvas/Coins/Amount"), "0") << "the coins shown follow at once";

    // The same button now means select, because the rifle is owned; a further tap finds it already
    // carried.
    tapOn("Canvas/Action");
    EXPECT_EQ(saveStore().loadInt(keys::curgun), 2);
    EXPECT_EQ(caption(), "SELECTED");
    const auto before = saveStore().dump();
    tapOn("Canvas/Action");
    EXPECT_EQ(saveStore().dump(), before) << "the carried rifle's button does nothing";
}

TEST_F(GunShopTest, CancelClosesTheQuestionAndBuysNothing) {
    // Rifle 3 costs 2400, so 5000 coins are enough to bring up the question instead of the
    // refusal.
    open(5000);
    showRifle(3);
    tapOn("Canvas/Action");
    tapOn("Canvas/PurchaseConfirm/Window/Cancel");
    EXPECT_FALSE(shown("Canvas/PurchaseConfirm"));
    EXPECT_EQ(saveStore().loadInt(keys::gold), 5000);
    EXPECT_FALSE(saved()[3].unlocked);
}

TEST_F(GunShopTest, ARifleIsPaidForOnce) {
    open(5000);
    showRifle(1);
    // Direct calls are needed because the first confirm closes the window and leaves no button to
    // tap. One payment gives 5000 - 800 = 4200; a second would give 3400.
    shop->buyweapon();
    shop->confirmweapon();
    shop->confirmweapon();  // a second confirm, as a double tap or a script could send
    EXPECT_EQ(saveStore().loadInt(keys::gold), 4200);
    // And never on credit: confirming without the coins buys nothing.
    showRifle(7);
    // Rifle 7 costs 5600, more than the 4200 left, and buyweapon was not called for it, so
    // confirmweapon has to check the price on its own.
    shop->confirmweapon();
    EXPECT_EQ(saveStore().loadInt(keys::gold), 4200);
    EXPECT_FALSE(saved()[7].unlocked);
}

TEST_F(GunShopTest, ADamagedCatalogueOrCarriedRifleStillOpens) {
    EventLog::instance().setEcho(false);
    std::vector<guns> shorter = catalogue();
    shorter.resize(3);
    // Three records stand against eight models, and 42 matches none of them. Rifle 0 is owned, so
    // its button offers SELECT.
    open(5000, shorter, 42);
    EXPECT_EQ(text("Canvas/Card/Name"), "Rifle 0");
    EXPECT_EQ(caption(), "SELECT") << "a carried rifle that does not exist selects none";
    // Browsing runs over the eight models and not over the saved records, so index 5 can be
    // reached although the save ends at 2.
    showRifle(5);
    EXPECT_EQ(text("Canvas/Card/Name"), "");
    EXPECT_FALSE(t.get<Button>("Canvas/Action").interactable) << "a rifle the save lacks is not for sale";
    shop->buyweapon();
    shop->confirmweapon();
    EXPECT_EQ(saveStore().loadInt(keys::gold), 5000);
    // The short catalogue stays at three records; the shop must not fill it up while it is open.
    EXPECT_EQ(saved().size(), 3u);

    // The number replaces the array under the same key. The coins have a key of their own and
    // still show.
    saveStore().saveInt(keys::guns, 1);  // no catalogue at all
    t.loadScene("gun_shop");
    EXPECT_EQ(text("Canvas/Card/Name"), "");
    EXPECT_EQ(text("Canvas/Coins/Amount"), "5000");
    EventLog::instance().setEcho(true);
}

TEST_F(GunShopTest, BackLeadsToTheMainMenu) {
    open(500);
    tapOn("Canvas/Back");
    EXPECT_TRUE(t.stepUntil([&] { return t.scene().name() == "main_menu"; }, 5));
}

}  // namespace
}  // namespace hunt::testing
