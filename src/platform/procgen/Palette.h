/*
 * Defines RGBA constants that mesh makers and ground plans mix, scale and copy. As inline
 * variables they have one shared definition across source files, and a static table defined after
 * the include, such as the rifle catalogue, can copy them during its own initialisation. Changing
 * one recolours everything derived from it.
 */
#pragma once
// Palette: the colours the procedural world shares, so ground, plants, animals and props sit
// together in one look: muted greens and browns under a pale sky.

#include "platform/core/Math.h"

namespace hunt::gen::palette {

inline const Color kGrass{0.33f, 0.45f, 0.20f, 1.0f};
inline const Color kGrassLush{0.23f, 0.37f, 0.15f, 1.0f};
inline const Color kGrassDry{0.52f, 0.51f, 0.27f, 1.0f};
inline const Color kMeadow{0.41f, 0.53f, 0.22f, 1.0f};
inline const Color kForestFloor{0.27f, 0.28f, 0.15f, 1.0f};
inline const Color kDirt{0.42f, 0.33f, 0.22f, 1.0f};
inline const Color kRock{0.46f, 0.44f, 0.40f, 1.0f};
// The mountain ground lays this over kRock on the steeper crags, and rock meshes draw a random mix
// of the two.
inline const Color kRockDark{0.35f, 0.34f, 0.32f, 1.0f};
inline const Color kMoss{0.34f, 0.44f, 0.20f, 1.0f};
inline const Color kSand{0.74f, 0.68f, 0.49f, 1.0f};
inline const Color kMud{0.38f, 0.33f, 0.24f, 1.0f};
// The one colour here with an alpha below 1.
inline const Color kWater{0.20f, 0.36f, 0.42f, 0.82f};
inline const Color kSnow{0.90f, 0.92f, 0.96f, 1.0f};
// Bluer than kSnow: red falls by 0.16 but blue by only 0.06.
inline const Color kSnowShade{0.74f, 0.80f, 0.90f, 1.0f};
inline const Color kSnowTrodden{0.68f, 0.69f, 0.68f, 1.0f};
inline const Color kBog{0.25f, 0.27f, 0.15f, 1.0f};
inline const Color kWetGrass{0.26f, 0.40f, 0.17f, 1.0f};
inline const Color kReedBed{0.52f, 0.50f, 0.28f, 1.0f};
inline const Color kHay{0.62f, 0.58f, 0.31f, 1.0f};

inline const Color kBark{0.34f, 0.24f, 0.16f, 1.0f};
inline const Color kBarkGrey{0.44f, 0.40f, 0.35f, 1.0f};
inline const Color kWoodCut{0.74f, 0.60f, 0.40f, 1.0f};
// Pine crowns multiply this by up to 1.45 per channel for the upper tiers, so a dark base leaves
// room before plantTint clamps at 1.
inline const Color kPine{0.12f, 0.27f, 0.16f, 1.0f};
inline const Color kLeaf{0.27f, 0.43f, 0.16f, 1.0f};
inline const Color kLeafYellow{0.48f, 0.48f, 0.17f, 1.0f};
inline const Color kBush{0.21f, 0.36f, 0.14f, 1.0f};
inline const Color kReed{0.46f, 0.52f, 0.24f, 1.0f};
inline const Color kCattail{0.30f, 0.19f, 0.10f, 1.0f};

inline const Color kBrass{0.80f, 0.62f, 0.28f, 1.0f};
inline const Color kBrassDark{0.60f, 0.44f, 0.18f, 1.0f};
inline const Color kGunMetal{0.16f, 0.17f, 0.18f, 1.0f};
inline const Color kBlued{0.12f, 0.13f, 0.16f, 1.0f};
inline const Color kSteel{0.55f, 0.56f, 0.58f, 1.0f};
inline const Color kWalnut{0.40f, 0.22f, 0.11f, 1.0f};
inline const Color kDarkWalnut{0.30f, 0.16f, 0.08f, 1.0f};
inline const Color kBeech{0.62f, 0.42f, 0.24f, 1.0f};
inline const Color kSynthBlack{0.10f, 0.10f, 0.10f, 1.0f};
inline const Color kSynthOlive{0.32f, 0.33f, 0.22f, 1.0f};
inline const Color kSynthTan{0.62f, 0.54f, 0.40f, 1.0f};
inline const Color kCamoGreen{0.26f, 0.31f, 0.20f, 1.0f};
inline const Color kLens{0.10f, 0.18f, 0.28f, 1.0f};

}  // namespace hunt::gen::palette
