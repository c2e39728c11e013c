#pragma once
// The renderer module: what the game puts in a scene to be seen, and the backend that draws it.
//
// Components (registered by these names, usable from content): Camera, LensFlareLayer,
// MeshRenderer, SkinnedMeshRenderer, InstancedMeshRenderer, Light, RenderSettings, Water,
// ParticleSystem, BlobShadow, FreeCamera, and the image effects ToneMapping, Bloom, NightVision,
// Antialiasing, AmbientOcclusion, ColorCorrectionRamp, RainEffect, LensRainDrops. Assets made by
// code: materials ("material"), textures ("texture") and the UI's sprites ("sprite"). The engine
// service QualitySettings holds the four quality presets.
//
// Everything above runs headless: cameras still call onPreRender / onPostRender in depth order,
// particles simulate, materials and sprites are made. Drawing needs a window and the renderer:
//
//   auto window = render::Window::open({.width = 1280, .height = 720});
//   render::installRenderer(engine, *window);       // draws at Render and GuiEnd, swaps at EndOfFrame
//   while (!engine.quitRequested()) {
//       window->pumpEvents(engine.service<Input>());
//       engine.runFrame(window->frameSeconds());
//       window->limitFrameRate(engine.time().targetFrameRate());
//   }
//   render::saveScreenshot("shot.png");
//   // destroy the engine before the window: the renderer's GL objects need the context

#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/FreeCamera.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteImages.h"
#include "platform/render/Texture.h"
#include "platform/render/Water.h"
#include "platform/render/Window.h"
