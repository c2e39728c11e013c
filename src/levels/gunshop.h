#pragma once
// gunshop: the gun shop (scene index 3). It shows one rifle model of the catalogue at a time with
// its name and figures, and one action button whose caption tells the shown rifle's state: its
// price (it is not owned), an offer to select it (owned, not carried) or that it is selected (the
// carried one, saved as "curgun"). Buying asks first and costs the price in coins; it does not
// select. The saved catalogue "guns" is read anew by every operation.

#include "state/languages.h"

#include "platform/core/Component.h"

#include <vector>

namespace hunt {

class AudioSource;
class Image;
class Text;
struct guns;

class gunshop : public Component {
public:
    // ---- Sentences; each carries its own spaces ----
    /// Start and end of the not-enough-coins message, around the missing amount.
    languages uneed, purchaseq;
    /// Middle of the purchase question, between name and price.
    languages forr;
    /// End and start of the purchase question.
    languages goldquestion, areusure;
    /// Captions of an owned rifle that is not carried, and of the carried one.
    languages select, slected;

    // ---- Labels ----
    Ref<Text> nametag, range, damage, zoom, frate;
    /// The action caption; a coin icon image is among its children.
    Ref<Text> pricetag;
    Ref<Text> coins;
    Ref<Text> purchasefailtxt, purchasepasstxt;
    Ref<SceneObject> purchaseconfirm, purchasefail;
    /// The action button, tinted by state.
    Ref<Image> buybtn;
    /// One rifle model per catalogue entry, in catalogue order.
    std::vector<Ref<SceneObject>> guns;
    /// Click sound: the component's own audio source.
    Ref<AudioSource> source;
    /// The rifle on show; starts at 0 whatever rifle is carried.
    int curgun = 0;

    void start() override;

    void next();
    void previous();
    void buyweapon();
    void confirmweapon();
    void cancelpurchase();
    void back();
    void synstats();

private:
    void click();
    void show(int index, bool visible);
    /// The saved entry of the rifle on show, or nothing when the catalogue has none for it (logged).
    std::optional<struct guns> shown(std::vector<struct guns>& catalogue);
};

}  // namespace hunt
