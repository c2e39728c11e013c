/*
 * Keeps one entry of a rifle list active and passes shoot, zoom and reload commands to it,
 * dropping them while no rifle is current. The set-up takes the entry from the saved index; later
 * switches hide the whole list before showing one. The commands go by CurrentGun alone, while
 * GunIndex serves to find the next entry.
 */
#include "weapons/GunHanddle.h"

#include "state/StoreKeys.h"
#include "state/Stores.h"
#include "weapons/Gun.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SaveStore.h"

#include <string>

namespace hunt {

namespace {
/// The catalogue indexes the set-up recognises.
constexpr int kCatalogueSize = 8;
}  // namespace

void GunHanddle::awake() {
    const int saved = saveStore().loadInt(keys::curgun);
    for (int k = 0; k < kCatalogueSize; ++k) {
        if (saved != k) continue;
        hideAll();
        GunIndex = k;
        // A list shorter than the index leaves no rifle: a saved 5 with three rifles sets GunIndex
        // to 5, CurrentGun stays empty and the warning below follows.
        CurrentGun = size_t(k) < Guns.size() ? Guns[size_t(k)] : Ref<Gun>();
        if (CurrentGun) CurrentGun->SetActive(true);
    }
    if (!CurrentGun)
        log::warn("WEAPONS", object().path() + "/GunHanddle: the saved rifle \"curgun\" " +
                                 std::to_string(saved) + " is not one of the " + std::to_string(Guns.size()) +
                                 " rifles here; the hunt goes on without a rifle");
}

void GunHanddle::hideAll() {
    for (const Ref<Gun>& gun : Guns)
        if (gun) gun->SetActive(false);
}

void GunHanddle::Shoot() {
    if (CurrentGun) CurrentGun->Shoot();
}

void GunHanddle::Zoom() {
    if (CurrentGun) CurrentGun->Zoom();
}

void GunHanddle::Reload() {
    if (CurrentGun) CurrentGun->Reload();
}

void GunHanddle::ZoomAdjust() {
    // The rifle's own set-up moves the slider; those notifications fall among the first three.
    if (ftime < 3) {
        // Counting stops at 3, so the fourth notification is the first to reach the rifle.
        ++ftime;
        return;
    }
    if (CurrentGun) CurrentGun->ZoomDelta();
}

void GunHanddle::SwitchGun(int index) {
    hideAll();
    // GunIndex and CurrentGun keep their earlier values here, so the next step through the list
    // goes on from the old index.
    if (index < 0 || size_t(index) >= Guns.size()) return;
    GunIndex = index;
    CurrentGun = Guns[size_t(index)];
    if (CurrentGun) CurrentGun->SetActive(true);
}

void GunHanddle::SwitchGun() {
    const int count = int(Guns.size());
    // With three rifles, index 2 wraps to 0. An empty list also passes 0, which the indexed
    // overload turns away.
    SwitchGun(count == 0 || GunIndex + 1 >= count ? 0 : GunIndex + 1);
}

void GunHanddle::Hide(SceneObject*, bool) {}

HUNT_REGISTER_COMPONENT(GunHanddle) {
    t.field("Guns", &GunHanddle::Guns);
    t.state("GunIndex", &GunHanddle::GunIndex);
    t.state("CurrentGun", &GunHanddle::CurrentGun);
    t.state("ftime", &GunHanddle::ftime);
    t.method("Shoot", &GunHanddle::Shoot);
    t.method("Zoom", &GunHanddle::Zoom);
    t.method("Reload", &GunHanddle::Reload);
    t.method("ZoomAdjust", &GunHanddle::ZoomAdjust);
    // SwitchGun() without an index is the desktop key's, called from code.
    t.method("SwitchGun", static_cast<void (GunHanddle::*)(int)>(&GunHanddle::SwitchGun));
}

}  // namespace hunt
