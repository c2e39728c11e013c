/*
 * Drives a shop visit as a state machine that takes at most one successful tap per step and waits
 * while the hands are busy. The survey reads the rifle on show and pages on until the catalogue is
 * full, then fixes the target from those readings. Later phases page to the target, buy it if it
 * is not owned, select it and leave. The position in the catalogue is not read from the screen but
 * counted from successful taps on "next", so a tap that bypasses the counter would put the wrong
 * rifle under the buttons.
 */
#include "autoplay/ShopBot.h"

#include "autoplay/BotHands.h"
#include "autoplay/Buttons.h"
#include "levels/gunshop.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace hunt::autoplay {

namespace {

// False means nothing was tapped; most phases then stay as they are, so the next step tries again.
bool tapButton(BotHands& hands, SceneObject& root, const char* method) {
    Button* b = findButton(root, method);
    return b && tappable(*b) && hands.tap(b->object());
}

}  // namespace

ShopBot::ShopBot(gunshop& shop) : m_shop(&shop) {}

// Equal figures give false both ways, which lets choice() keep the earlier rifle on a tie.
bool better(const ShopRifle& a, const ShopRifle& b) {
    if (a.damage != b.damage) return a.damage > b.damage;
    return a.range > b.range;
}

// A label without a readable number counts as 0 coins, so only owned or free rifles remain
// affordable.
long long ShopBot::coins() const { return m_shop ? labelNumber(m_shop->coins.get()).value_or(0) : 0; }

ShopRifle ShopBot::read() const {
    const gunshop& s = *m_shop;
    ShopRifle r;
    if (s.nametag) r.name = s.nametag->text;
    r.damage = int(labelNumber(s.damage.get()).value_or(0));
    r.range = int(labelNumber(s.range.get()).value_or(0));
    // A price is a number; an owned rifle's caption is a sentence, "selected" for the one carried.
    if (std::optional<long long> price = labelNumber(s.pricetag.get())) {
        r.price = *price;
    } else {
        r.owned = true;
        r.carried = s.pricetag && s.pricetag->text == s.slected.curSentence();
    }
    return r;
}

// With 500 coins, an owned rifle of damage 40, one of damage 60 for 500 and one of damage 80 for
// 900, the second wins: a price equal to the purse is still payable. Empty when nothing is owned
// or affordable.
std::optional<int> ShopBot::choice() const {
    const long long purse = coins();
    std::optional<int> best;
    for (size_t i = 0; i < m_rifles.size(); ++i) {
        const ShopRifle& r = m_rifles[i];
        if (!r.owned && r.price > purse) continue;
        if (!best || better(r, m_rifles[size_t(*best)])) best = int(i);
    }
    return best;
}

bool ShopBot::step(BotHands& hands) {
    gunshop* shop = m_shop.get();
    // Once the way out has been tapped, this keeps answering true even if the shop no longer
    // exists.
    if (!shop || hands.busy()) return m_phase == Phase::gone;
    SceneObject& root = shop->object();
    const int count = int(shop->guns.size());
    switch (m_phase) {
        case Phase::survey:
            // The purse is noted on the first reading, before anything can be bought, as the base
            // for the sum spent.
            if (m_rifles.empty()) m_coinsBefore = coins();
            m_rifles.push_back(read());
            if (m_rifles.back().carried) m_carried = int(m_rifles.size()) - 1;
            if (int(m_rifles.size()) >= count) {
                m_phase = Phase::go;
                m_target = choice().value_or(m_carried);
            }
            // Also tapped after the last reading, which wraps the view to the first rifle: with
            // three rifles the index runs 0, 1, 2, 0.
            if (count > 1 && tapButton(hands, root, "next")) m_index = (m_index + 1) % count;
            return false;
        case Phase::go:
            // Nothing to pick, or the best rifle is already carried: leave without touching the
            // action button.
            if (m_target < 0 || m_target == m_carried) {
                m_phase = Phase::leave;
                return false;
            }
            if (m_index != m_target) {
                if (tapButton(hands, root, "next")) m_index = (m_index + 1) % count;
                return false;
            }
            m_phase = m_rifles[size_t(m_target)].owned ? Phase::select : Phase::buy;
            return false;
        case Phase::buy:
            if (tapButton(hands, root, "buyweapon")) m_phase = Phase::confirm;
            return false;
        case Phase::confirm:
            if (shop->purchaseconfirm && shop->purchaseconfirm->activeInHierarchy()) {
                if (tapButton(hands, *shop->purchaseconfirm, "confirmweapon")) {
                    m_bought.push_back(m_target);
                    m_rifles[size_t(m_target)].owned = true;
                    m_rifles[size_t(m_target)].price = 0;
                    m_phase = Phase::select;
                }
            } else {
                // Refused (not enough coins after all): close what opened and leave.
                if (shop->purchasefail && shop->purchasefail->activeInHierarchy())
                    tapButton(hands, *shop->purchasefail, "cancelpurchase");
                m_phase = Phase::leave;
            }
            return false;
        // The same action button that bought the rifle now selects it, so a purchase takes a
        // second tap on it after the confirmation.
        case Phase::select:
            if (tapButton(hands, root, "buyweapon")) {
                for (ShopRifle& r : m_rifles) r.carried = false;
                m_rifles[size_t(m_target)].carried = true;
                m_carried = m_target;
                m_phase = Phase::leave;
            }
            return false;
        case Phase::leave:
            // Worked out before the tap on "back", while the coins label can still be read;
            // without the shop coins() gives 0 and the whole purse would look spent.
            m_spent = m_coinsBefore - coins();
            if (tapButton(hands, root, "back")) m_phase = Phase::gone;
            return m_phase == Phase::gone;
        case Phase::gone:
            return true;
    }
    return false;
}

}  // namespace hunt::autoplay
