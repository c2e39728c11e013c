#pragma once
// Generators: the game's procedural art. Linking this module registers, with the AssetLibrary:
//
//   heightmaps  "hills" {size, resolution, height, seed}
//               "forest" {size, resolution, seed, waterLevel, lake, clearings, relief} (ForestLayout.h)
//               "mountain" {..., tarn, meadows} (MountainLayout.h), "marsh" {..., river, riverWidth,
//               pools, meadows} (MarshLayout.h), "valley" {..., pond, floorWidth, meadows}
//               (ValleyLayout.h); each ground's GroundPlan paints its terrain and steers its scatter
//   meshes      "terrain" {heightmap, chunks, chunk, step, waterLevel}, "water" {size, length}
//               "pine" / "broadleaf" {height, seed, variation, color; a pine's snow}, "bush" {size},
//               "grass" / "reeds" {height, blades, color}
//               "rock" {size, seed, top}, "log" {length, radius}, "stump" {height, radius}
//               "cartridge", "bullet" {size}, "impact_mark" {size, color}, "blob_shadow" {size, length,
//               darkness} "wolf", "boar", "fox", "stag", "rabbit", "eagle" {seed, variation} (AnimalMeshes.h)
//               "rifle" {model: 0-7} (RifleModel.h)
// Every mesh also serves its parts alone: {"mesh": "wolf", "part": "head"}. Everything is low-poly
// with a flat colour per face from one palette (Palette.h), and the same spec always makes the
// same mesh. ForestScatter (ForestScatter.h) fills instanced renderers with the forest's plants.

#include "platform/procgen/AnimalMeshes.h"
#include "platform/procgen/ForestLayout.h"
#include "platform/procgen/GroundPlan.h"
#include "platform/procgen/MeshGenerators.h"
#include "platform/procgen/RifleModel.h"
