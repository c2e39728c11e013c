#pragma once
// guns: one rifle of the catalogue that the gun shop shows and sells. The catalogue is one array of
// these under keys::guns, and its index is the rifle index everywhere ("curgun", the shop's models,
// the weapon holder's rifles). The figures are what the shop displays; how a rifle really behaves is
// the rifle's own business. Only `unlocked` changes after the first start.
//
// Content authors a catalogue as fields: {"name": "Hunter 308", "price": 0, "damage": 40, "range": 300,
// "zoom": 4, "frate": 2, "unlocked": true}. Saved under the record name "guns".

#include <cstdint>
#include <string>

namespace hunt {

struct guns {
    std::string name;
    /// Coins.
    std::int32_t price = 0;
    std::int32_t damage = 0;
    /// Shown followed by " meter".
    std::int32_t range = 0;
    /// Shown followed by "x".
    std::int32_t zoom = 0;
    std::int32_t frate = 0;
    /// The player owns it.
    bool unlocked = false;

    bool operator==(const guns&) const = default;
};

}  // namespace hunt
