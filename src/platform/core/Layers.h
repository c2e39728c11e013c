#pragma once
// Layers: named layers (0 to 31) and masks of them. Tags are plain strings on the object.

#include <cstdint>
#include <string>
#include <string_view>

namespace hunt {

using LayerMask = uint32_t;

namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kTransparentFX = 1;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kWater = 4;
inline constexpr int kUI = 5;

/// Every layer but "Ignore Raycast": what a query sees when the caller names no mask.
inline constexpr LayerMask kDefaultQueryMask = ~(LayerMask(1) << kIgnoreRaycast);
inline constexpr LayerMask kEverything = ~LayerMask(0);

/// The layer's index by name, or -1. Built-in names plus those the game adds with `define`.
int byName(std::string_view name);
std::string name(int layer);
/// Gives a free layer index a name; returns its index.
int define(int index, std::string name);
inline LayerMask mask(int layer) { return LayerMask(1) << layer; }
}  // namespace layers

}  // namespace hunt
