/*
 * Browses the rifles, sells them and sets the carried one. next() and previous() move curgun, swap
 * the models and call synstats(), which redraws every label from a fresh load of the catalogue.
 * buyweapon() either carries an owned rifle or opens one of two dialogs; the sale itself happens
 * in confirmweapon(), which loads and checks everything again. The member curgun is the rifle on
 * show, whereas the stored keys::curgun is the one carried, and the two often differ.
 */
#include "levels/gunshop.h"

#include "state/StoreKeys.h"
#include "state/Stores.h"
#include "state/guns.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hunt {

namespace {
constexpr int kMainMenuScene = 1;
const Color kOwned{1.0f, 1.0f, 1.0f, 1.0f};
const Color kForSale{1.0f, 0.4f, 0.4f, 1.0f};

// A label the scene has not assigned is passed over, so callers need no check of their own.
void setText(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}
}  // namespace

void gunshop::start() {
    // Runs the shop at normal speed whatever time scale was in force before.
    time().setTimeScale(1.0f);
    source = getComponent<AudioSource>();
    synstats();
}

void gunshop::click() {
    if (source && source->clip) source->playOneShot(source->clip);
}

// The range check lets next() and previous() call this with an empty model list, where curgun
// stays 0 and there is nothing to switch.
void gunshop::show(int index, bool visible) {
    if (index >= 0 && index < int(guns.size()) && guns[size_t(index)])
        guns[size_t(index)]->setActive(visible);
}

// Fills the caller's catalogue with the whole saved list and returns a copy of the entry on show.
// Changing the returned rifle therefore changes nothing in the list; confirmweapon() edits the
// list itself because that is what it saves back. The type is written as struct guns since the
// member guns hides its name inside the class.
std::optional<struct guns> gunshop::shown(std::vector<struct guns>& catalogue) {
    std::optional<std::vector<struct guns>> saved = saveStore().loadArray<struct guns>(keys::guns);
    catalogue = saved ? std::move(*saved) : std::vector<struct guns>{};
    // curgun wraps at the number of models, not at the length of the saved catalogue, so it can be
    // in range for one and out of range for the other.
    if (curgun >= 0 && curgun < int(catalogue.size())) return catalogue[size_t(curgun)];
    log::warn("SHOP", "the saved catalogue holds " + std::to_string(catalogue.size()) + " rifles; rifle " +
                          std::to_string(curgun) + " cannot be shown or sold");
    return std::nullopt;
}

// Redraws the whole shop from the stores and keeps nothing between calls, so it has to run after
// each change of curgun, gold, ownership or carried rifle.
void gunshop::synstats() {
    std::vector<struct guns> catalogue;
    const std::optional<struct guns> rifle = shown(catalogue);
    Button* action = buybtn ? buybtn->getComponent<Button>() : nullptr;
    Image* coinIcon = nullptr;
    if (pricetag)
        if (auto* icon = pricetag->object().getComponentInChildren<Image>(true)) coinIcon = icon;
    // Without a catalogue entry there is nothing to sell or select, so the button is switched off;
    // the next refresh that finds an entry switches it on again.
    if (action) action->interactable = rifle.has_value();
    if (!rifle) {
        for (const Ref<Text>* label : {&nametag, &range, &damage, &frate, &zoom, &pricetag})
            setText(*label, "");
        if (coinIcon) coinIcon->setEnabled(false);
    } else {
        setText(nametag, rifle->name);
        setText(range, std::to_string(rifle->range) + " meter");
        setText(damage, std::to_string(rifle->damage));
        setText(frate, std::to_string(rifle->frate));
        setText(zoom, std::to_string(rifle->zoom) + "x");
        if (rifle->unlocked) {
            if (buybtn) buybtn->color = kOwned;
            // Compares the rifle on show with the stored index of the carried one, which decides
            // between the two captions of an owned rifle.
            const bool carried = curgun == saveStore().loadInt(keys::curgun);
            setText(pricetag, (carried ? slected : select).curSentence());
            // The coin icon belongs to a price, so it goes when the caption becomes a word and
            // comes back for a rifle that is for sale.
            if (coinIcon) coinIcon->setEnabled(false);
        } else {
            if (buybtn) buybtn->color = kForSale;
            setText(pricetag, std::to_string(rifle->price));
            if (coinIcon) coinIcon->setEnabled(true);
        }
    }
    // The coin balance does not depend on the rifle, so it is shown even when the catalogue has no
    // entry.
    setText(coins, std::to_string(saveStore().loadInt(keys::gold)));
}

void gunshop::next() {
    click();
    show(curgun, false);
    // Wraps past the end: with 5 models, 4 is followed by 0. With no models the result is 0 as
    // well.
    curgun = curgun + 1 >= int(guns.size()) ? 0 : curgun + 1;
    show(curgun, true);
    synstats();
}

void gunshop::previous() {
    show(curgun, false);
    // Wraps below 0 to the last model, so with 5 models 0 goes to 4. The max keeps an empty list
    // at 0 instead of -1.
    curgun = curgun <= 0 ? std::max(0, int(guns.size()) - 1) : curgun - 1;
    show(curgun, true);
    synstats();
    click();
}

// Takes no coins. An unowned rifle leads to the not-enough-coins dialog or to the purchase
// question and then returns; only an owned rifle gets as far as being carried.
void gunshop::buyweapon() {
    click();
    std::vector<struct guns> catalogue;
    const std::optional<struct guns> rifle = shown(catalogue);
    if (!rifle) return;
    SaveStore& store = saveStore();
    if (!rifle->unlocked) {
        const std::int32_t gold = store.loadInt(keys::gold);
        if (gold < rifle->price) {
            if (purchasefail) purchasefail->setActive(true);
            // Names the missing amount, not the price: a rifle at 500 with 320 gold shows 180. The
            // subtraction is done in 64 bits, so it cannot overflow as a 32-bit one could.
            setText(purchasefailtxt, uneed.curSentence() + std::to_string(std::int64_t(rifle->price) - gold) +
                                         purchaseq.curSentence());
        } else {
            if (purchaseconfirm) purchaseconfirm->setActive(true);
            setText(purchasepasstxt, areusure.curSentence() + rifle->name + forr.curSentence() +
                                         std::to_string(rifle->price) + goldquestion.curSentence());
        }
        return;
    }
    // Selecting the rifle already carried writes nothing and needs no redraw.
    if (curgun != store.loadInt(keys::curgun)) {
        store.saveInt(keys::curgun, curgun);
        synstats();
    }
}

void gunshop::confirmweapon() {
    click();
    std::vector<struct guns> catalogue;
    const std::optional<struct guns> rifle = shown(catalogue);
    SaveStore& store = saveStore();
    const std::int32_t gold = store.loadInt(keys::gold);
    // A rifle is paid for once, and never with coins the player does not have.
    if (rifle && !rifle->unlocked && gold >= rifle->price) {
        // The index is in range here because shown() returned a rifle for the same curgun from
        // this same list.
        catalogue[size_t(curgun)].unlocked = true;
        // Payment and ownership go into one batch because they belong together: one without the
        // other would take coins for nothing or give the rifle away.
        store.batch([&] {
            store.saveInt(keys::gold, gold - rifle->price);
            store.saveArray(keys::guns, catalogue);
        });
    }
    // The question closes whether or not the sale went through, and the redraw then shows the
    // state that was really stored.
    if (purchaseconfirm) purchaseconfirm->setActive(false);
    synstats();
}

// Closes both dialogs without asking which one is open, and stores nothing.
void gunshop::cancelpurchase() {
    click();
    if (purchasefail) purchasefail->setActive(false);
    if (purchaseconfirm) purchaseconfirm->setActive(false);
}

void gunshop::back() {
    click();
    engine().scenes().loadScene(kMainMenuScene);
}

HUNT_REGISTER_COMPONENT(gunshop) {
    t.field("uneed", &gunshop::uneed);
    t.field("purchaseq", &gunshop::purchaseq);
    t.field("forr", &gunshop::forr);
    t.field("goldquestion", &gunshop::goldquestion);
    t.field("areusure", &gunshop::areusure);
    t.field("select", &gunshop::select);
    t.field("slected", &gunshop::slected);
    t.field("nametag", &gunshop::nametag);
    t.field("range", &gunshop::range);
    t.field("damage", &gunshop::damage);
    t.field("zoom", &gunshop::zoom);
    t.field("frate", &gunshop::frate);
    t.field("pricetag", &gunshop::pricetag);
    t.field("coins", &gunshop::coins);
    t.field("purchasefailtxt", &gunshop::purchasefailtxt);
    t.field("purchasepasstxt", &gunshop::purchasepasstxt);
    t.field("purchaseconfirm", &gunshop::purchaseconfirm);
    t.field("purchasefail", &gunshop::purchasefail);
    t.field("buybtn", &gunshop::buybtn);
    t.field("guns", &gunshop::guns);
    t.state("source", &gunshop::source);
    t.state("curgun", &gunshop::curgun);
    t.method("next", &gunshop::next);
    t.method("previous", &gunshop::previous);
    t.method("buyweapon", &gunshop::buyweapon);
    t.method("confirmweapon", &gunshop::confirmweapon);
    t.method("cancelpurchase", &gunshop::cancelpurchase);
    t.method("back", &gunshop::back);
    t.method("synstats", &gunshop::synstats);
}

}  // namespace hunt
