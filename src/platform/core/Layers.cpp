/*
 * Keeps one process-wide table of 32 layer names. It is filled with the built-in names on first
 * use, and a name written by define is seen by every later lookup.
 */
#include "platform/core/Layers.h"

#include <array>
#include <cassert>

namespace hunt::layers {

namespace {
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> table = [] {
        std::array<std::string, 32> t;
        t[kDefault] = "Default";
        t[kTransparentFX] = "TransparentFX";
        t[kIgnoreRaycast] = "Ignore Raycast";
        t[kWater] = "Water";
        t[kUI] = "UI";
        // The game's own layers.
        t[8] = "Terrain";
        t[9] = "Animal";
        t[10] = "Gun";
        t[11] = "Player";
        t[12] = "Effects";
        return t;
    }();
    return table;
}
}  // namespace

int byName(std::string_view name) {
    auto& t = names();
    // The lowest index wins when two layers share a name: with "Water" also defined at 9, the
    // answer is still 4.
    for (int i = 0; i < 32; ++i)
        if (t[size_t(i)] == name) return i;
    return -1;
}

std::string name(int layer) { return layer >= 0 && layer < 32 ? names()[size_t(layer)] : std::string(); }

int define(int index, std::string name) {
    assert(index >= 0 && index < 32 && "layers::define: a layer index runs from 0 to 31");
    // Replaces the name already at that index, built-in ones included.
    names()[size_t(index)] = std::move(name);
    return index;
}

}  // namespace hunt::layers
