#pragma once
// The renderer module: what the game puts in a scene to be seen.
//
// Components (registered by these names, usable from content): Camera, LensFlareLayer,
// MeshRenderer, SkinnedMeshRenderer, InstancedMeshRenderer, Light, RenderSettings, Water,
// ParticleSystem, BlobShadow, FreeCamera, FogOverride, and the image effects ToneMapping, Bloom, NightVision,
// Antialiasing, AmbientOcclusion, ColorCorrectionRamp, RainEffect, LensRainDrops. Assets made by
// code: materials ("material"), textures ("texture") and the UI's sprites ("sprite"). The engine
// service QualitySettings holds the four quality presets.
//
// Everything above runs headless: cameras still call onPreRender / onPostRender in depth order,
// particles simulate, materials and sprites are made. Drawing is the GL backend's (gl/Renderer.h),
// which provides the RenderBackend when there is a window.

#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/FogOverride.h"
#include "platform/render/FreeCamera.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteImages.h"
#include "platform/render/Texture.h"
#include "platform/render/Water.h"
