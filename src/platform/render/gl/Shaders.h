#pragma once
// GLSL sources of the backend (internal to platform/render). Every scene shader reads the "Frame"
// uniform block (camera, sun, ambient, fog, time), bound once per camera pass. Variants are made
// with defines: SKINNED (part matrices), ALPHA_TEST, UNLIT, SHADOWS.

namespace hunt::render::shaders {

/// The "Frame" block, included at the top of every scene shader.
extern const char* const kFrameBlock;

extern const char* const kLitVertex;
extern const char* const kLitFragment;
/// Depth only, for the sun's shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kWaterVertex;
extern const char* const kWaterFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;

/// Full-screen triangle, for every image effect and copy.
extern const char* const kFullscreenVertex;
extern const char* const kCopyFragment;
extern const char* const kPresentFragment;
extern const char* const kOcclusion;
extern const char* const kAmbientOcclusionFragment;
extern const char* const kBloomExtractFragment;
extern const char* const kBlurFragment;
/// Bloom add, tone mapping and grading, colour ramp, rain, lens drops, night vision; each behind
/// a define (BLOOM, TONEMAP, RAMP, RAIN, DROPS, NIGHTVISION).
extern const char* const kCompositeFragment;
extern const char* const kFxaaFragment;

extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace hunt::render::shaders
