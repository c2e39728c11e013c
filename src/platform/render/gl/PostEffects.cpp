// Image effect chains: a camera's picture passes through ambient occlusion, the bloom's blur, one
// combined pass for everything that works pixel by pixel, and FXAA, the last pass writing where the
// camera draws. The passes alternate between that target and one spare buffer, so a camera whose
// chain has two passes draws straight into its target and one with a single pass into the spare:
// no screen-sized picture of the camera's own is kept.

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/gl/RendererImpl.h"
#include "platform/render/gl/Shaders.h"

#include <algorithm>
#include <cmath>

namespace hunt::render {

namespace {

// A set of these bits is both the key of a combined program and the choice of defines it is built
// with. The first six stand for an effect that is present; the rest are derived in chainOf.
constexpr uint32_t kBloom = 1u << 0;
constexpr uint32_t kTonemap = 1u << 1;
constexpr uint32_t kRamp = 1u << 2;
constexpr uint32_t kRain = 1u << 3;
constexpr uint32_t kDrops = 1u << 4;
constexpr uint32_t kNightVision = 1u << 5;
constexpr uint32_t kOcclusion = 1u << 6;
/// Tone mapping's gamma is not one: a power per channel, which llvmpipe pays dearly for.
constexpr uint32_t kGamma = 1u << 7;
/// The source is as large as the target and read where the pixel is: read whole, not filtered.
constexpr uint32_t kSourcePixels = 1u << 8;

// Finds the earliest effect of type T in list order, or null. A second effect of the same type on
// one camera is ignored.
template <class T>
T* first(const std::vector<ImageEffect*>& effects) {
    for (ImageEffect* e : effects)
        if (auto* t = dynamic_cast<T*>(e)) return t;
    return nullptr;
}

/// Effects whose settings make them do nothing cost no pass.
bool doesSomething(const ImageEffect* e) {
    // Zero and negative strengths both count as idle. Effects of the other types have no strength
    // tested here and take part whenever they are listed.
    if (auto* rain = dynamic_cast<const RainEffect*>(e)) return rain->intensity > 0.0f;
    if (auto* drops = dynamic_cast<const LensRainDrops*>(e)) return drops->amount > 0.0f;
    if (auto* bloom = dynamic_cast<const Bloom*>(e)) return bloom->intensity > 0.0f;
    if (auto* ao = dynamic_cast<const AmbientOcclusion*>(e)) return ao->intensity > 0.0f;
    return true;
}

/// What a chain does: the effects that take part, and the combined pass's bits.
struct Chain {
    AmbientOcclusion* ao = nullptr;
    Bloom* bloom = nullptr;
    ToneMapping* tone = nullptr;
    ColorCorrectionRamp* ramp = nullptr;
    RainEffect* rain = nullptr;
    LensRainDrops* drops = nullptr;
    NightVision* night = nullptr;
    Antialiasing* aa = nullptr;
    uint32_t bits = 0;
    /// The occlusion has a pass of its own; with a combined pass to run anyway, it is worked out in it.
    bool aoAlone = false;
};

// Sorts the effects by type, so their order in the list does not set the order of passes.
// Occlusion beside bloom gives kBloom, kOcclusion and kSourcePixels, 1 + 64 + 256 = 321, with
// aoAlone false; occlusion alone, or with only antialiasing, leaves bits at 0 and sets aoAlone.
Chain chainOf(const std::vector<ImageEffect*>& effects) {
    Chain c;
    c.ao = first<AmbientOcclusion>(effects);
    c.bloom = first<Bloom>(effects);
    c.tone = first<ToneMapping>(effects);
    c.ramp = first<ColorCorrectionRamp>(effects);
    c.rain = first<RainEffect>(effects);
    c.drops = first<LensRainDrops>(effects);
    c.night = first<NightVision>(effects);
    c.aa = first<Antialiasing>(effects);
    c.bits = (c.bloom ? kBloom : 0u) | (c.tone ? kTonemap : 0u) | (c.ramp ? kRamp : 0u) |
             (c.rain ? kRain : 0u) | (c.drops ? kDrops : 0u) | (c.night ? kNightVision : 0u);
    c.aoAlone = c.ao && !c.bits;
    if (c.ao && c.bits) c.bits |= kOcclusion;
    if (c.tone && c.tone->gamma != Vec3(1.0f)) c.bits |= kGamma;
    if (c.bits && !c.drops && !c.night) c.bits |= kSourcePixels;
    return c;
}

}  // namespace

std::vector<ImageEffect*> Renderer::Impl::effectsFor(RenderWorld& world, const Camera& camera) const {
    std::vector<ImageEffect*> out;
    for (ImageEffect* e : world.effects)
        if (doesSomething(e) && e->targetCamera() == &camera) out.push_back(e);
    return out;
}

// Counts the passes that go through target() in runEffects, so its conditions must match the ones
// there. valid() builds a program on first use, and one that fails to build counts as no pass.
// Bloom's own draws are not counted. A separate occlusion pass and a combined pass exclude each
// other, so the result is at most 2.
int Renderer::Impl::effectPasses(const std::vector<ImageEffect*>& effects) {
    const Chain c = chainOf(effects);
    return (c.aoAlone && ambientOcclusion.valid() ? 1 : 0) +
           (c.bits && compositeProgram(c.bits).valid() ? 1 : 0) + (c.aa && fxaa.valid() ? 1 : 0);
}

void Renderer::Impl::runEffects() {
    // The chain is taken out and reset before anything is drawn, so the same chain is not run
    // twice.
    PendingChain pc = std::move(pending);
    pending = PendingChain{};
    if (!pc.output) return;
    const Chain c = chainOf(pc.effects);
    auto* ao = c.ao;
    auto* bloom = c.bloom;
    auto* tone = c.tone;
    auto* ramp = c.ramp;
    auto* rain = c.rain;
    auto* drops = c.drops;
    auto* night = c.night;
    auto* aa = c.aa;
    const uint32_t bits = c.bits;
    const bool aoAlone = c.aoAlone;
    int passesLeft = effectPasses(pc.effects);
    gl::RenderTarget* out = pc.output;
    const Vec4 vp = pc.viewport;
    const float W = float(out->width), H = float(out->height);
    // The viewport as fractions of the target: a camera at (400, 0, 400, 600) in an 800 by 600
    // target reads (0.5, 0, 0.5, 1) of its source.
    const Vec4 srcRect(vp.x / W, vp.y / H, vp.z / W, vp.w / H);
    const Vec2 texel(1.0f / W, 1.0f / H);

    fullScreenPassState();
    // The camera's target may be filtered by nearest texel; every pass reads its source filtered.
    glBindSampler(0, linearSampler);

    GLuint source = pc.picture->color;
    // Picks where the next pass writes and counts the pass off. With two passes the picture must
    // start in out: the first goes to ping, the second back to out. With one it must start
    // elsewhere, since the last pass gets out. ping is asked for with the depth it already has,
    // because a different need would remake it.
    auto target = [&]() -> gl::RenderTarget* {
        if (--passesLeft == 0 || source != out->color) return out;
        ping.ensure(out->width, out->height, ping.hasDepth);
        return &ping;
    };
    // Expects p to be the program in use, since setting a uniform acts on that one, and the source
    // texture to be bound. Afterwards source names the texture just written, for the next pass to
    // bind and target() to compare.
    auto run = [&](gl::Program& p, gl::RenderTarget* dst) {
        glBindFramebuffer(GL_FRAMEBUFFER, dst->fbo);
        glViewport(GLint(vp.x), GLint(vp.y), GLsizei(vp.z), GLsizei(vp.w));
        p.set("u_srcRect", srcRect);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++gl::drawCalls;
        ++building.passes;
        source = dst->color;
    };

    auto finish = [&] {
        // A sampler object overrides the filtering of the texture on its unit, so leaving it bound
        // would change how later draws read unit 0.
        glBindSampler(0, 0);
        state.setDepth(true, true);
    };
    // A program that failed to build also counts as no pass, so a chain with only broken effects
    // ends here too. A count of 1 makes target() hand out the camera's target.
    if (passesLeft == 0) {
        // Nothing left to do (every effect idle): the picture goes through unchanged.
        passesLeft = 1;
        state.useProgram(copy.id());
        copy.set("u_source", 0);
        state.bindTexture(0, source);
        run(copy, target());
        finish();
        return;
    }

    // Shared by the separate pass and the combined one. Depth goes on unit 3 because the combined
    // pass keeps 0, 1 and 2 for the source, bloom and ramp. It comes from the original picture, as
    // effect passes write no depth.
    auto setOcclusion = [&](gl::Program& p) {
        p.set("u_depth", 3);
        state.bindTexture(3, pc.picture->depth);
        p.set("u_clip", Vec2(pc.nearClip, pc.farClip));
        p.set("u_texel", texel);
        p.set("u_radius", std::max(ao->radius, 0.01f));
        p.set("u_intensity", std::clamp(ao->intensity, 0.0f, 1.0f));
        p.set("u_projScale", pc.projScale);
        p.set("u_fog", pc.fog);
        p.set("u_viewRay", pc.viewRay);
        p.set("u_viewport", vp);
    };
    if (aoAlone && ambientOcclusion.valid()) {
        state.useProgram(ambientOcclusion.id());
        ambientOcclusion.set("u_source", 0);
        state.bindTexture(0, source);
        setOcclusion(ambientOcclusion);
        run(ambientOcclusion, target());
    }

    // What passes the threshold goes to a quarter-size picture in bloomA, is blurred sideways into
    // bloomB and then vertically back into bloomA, where the combined pass reads it. A 1280 by 720
    // viewport gives 320 by 180. Bloom sets a bit, so no separate occlusion pass came before and
    // source is still the camera's picture.
    if (bloom && bloomExtract.valid() && blur.valid()) {
        int bw = std::max(1, int(vp.z) / 4), bh = std::max(1, int(vp.w) / 4);
        bloomA.ensure(bw, bh, false);
        bloomB.ensure(bw, bh, false);
        state.useProgram(bloomExtract.id());
        bloomExtract.set("u_source", 0);
        bloomExtract.set("u_texel", texel);
        bloomExtract.set("u_threshold", bloom->threshold);
        bloomExtract.set("u_srcRect", srcRect);
        state.bindTexture(0, source);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
        glViewport(0, 0, bw, bh);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        state.useProgram(blur.id());
        blur.set("u_source", 0);
        blur.set("u_srcRect", Vec4(0, 0, 1, 1));
        // Radius 1 gives a reach of 1.5 pixels of the small picture; on a width of 320 that is a
        // step of 1.5 / 320 in texture coordinates.
        float reach = std::clamp(bloom->radius, 0.1f, 4.0f) * 1.5f;
        for (int axis = 0; axis < 2; ++axis) {
            gl::RenderTarget& from = axis == 0 ? bloomA : bloomB;
            gl::RenderTarget& to = axis == 0 ? bloomB : bloomA;
            blur.set("u_step", axis == 0 ? Vec2(reach / float(bw), 0.0f) : Vec2(0.0f, reach / float(bh)));
            state.bindTexture(0, from.color);
            glBindFramebuffer(GL_FRAMEBUFFER, to.fbo);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        gl::drawCalls += 3;
        building.passes += 3;
    }

    if (bits) {
        gl::Program& p = compositeProgram(bits);
        if (p.valid()) {
            state.useProgram(p.id());
            p.set("u_source", 0);
            p.set("u_bloom", 1);
            p.set("u_ramp", 2);
            state.bindTexture(0, source);
            // Wrapping at 1000 seconds keeps enough fraction bits in the float for smooth motion:
            // 12345.6 becomes 345.6.
            p.set("u_time", float(std::fmod(engine.time().realTime(), 1000.0)));
            p.set("u_aspect", vp.z / std::max(vp.w, 1.0f));
            if (bits & kOcclusion) setOcclusion(p);
            if (bloom) {
                state.bindTexture(1, bloomA.color);
                p.set("u_bloomIntensity", bloom->intensity);
            }
            if (tone) {
                p.set("u_exposure", tone->exposure);
                p.set("u_lift", tone->lift);
                p.set("u_gamma", tone->gamma);
                p.set("u_gain", tone->gain);
                p.set("u_saturation", tone->saturation);
                p.set("u_contrast", tone->contrast);
                p.set("u_filmic", tone->filmic ? 1 : 0);
            }
            if (ramp) {
                // gpuTexture may have to upload the ramp first. It does that on the scratch unit,
                // so the textures already bound on units 0, 1 and 3 stay in place.
                state.bindTexture(2, gpuTexture(ramp->ramp()));
                p.set("u_rampIntensity", std::clamp(ramp->intensity, 0.0f, 1.0f));
            }
            if (rain) {
                p.set("u_rain", std::clamp(rain->intensity, 0.0f, 1.0f));
                p.set("u_rainDarkening", std::clamp(rain->darkening, 0.0f, 1.0f));
                p.set("u_rainStreaks", rain->streaks ? 1 : 0);
            }
            if (drops) {
                p.set("u_drops", std::clamp(drops->amount, 0.0f, 1.0f));
                p.set("u_dropSize", drops->dropSize);
                p.set("u_dropSpeed", drops->speed);
            }
            if (night) {
                p.set("u_nvColor", night->lum);
                p.set("u_nvNoise", night->noiseFactor);
                p.set("u_nvBrightness", night->brightness);
                p.set("u_nvVignette", std::clamp(night->vignette, 0.0f, 1.0f));
            }
            run(p, target());
        }
    }

    if (aa && fxaa.valid()) {
        state.useProgram(fxaa.id());
        fxaa.set("u_source", 0);
        fxaa.set("u_texel", texel);
        fxaa.set("u_subpixel", std::clamp(aa->subpixel, 0.0f, 1.0f));
        fxaa.set("u_edgeThreshold", std::clamp(aa->edgeThreshold, 0.01f, 1.0f));
        state.bindTexture(0, source);
        run(fxaa, target());
    }
    finish();
}

// Each set of bits gets one program, kept even if it fails to build, so it is not compiled again
// each frame. Nothing is compiled here: the entry holds sources until valid() or id() is called.
// Bits 321 give BLOOM, SOURCE_PIXELS and AO.
gl::Program& Renderer::Impl::compositeProgram(uint32_t bits) {
    auto it = compositePrograms.find(bits);
    if (it == compositePrograms.end()) {
        std::string defines;
        if (bits & kBloom) defines += "#define BLOOM\n";
        if (bits & kTonemap) defines += "#define TONEMAP\n";
        if (bits & kGamma) defines += "#define GAMMA\n";
        if (bits & kSourcePixels) defines += "#define SOURCE_PIXELS\n";
        if (bits & kRamp) defines += "#define RAMP\n";
        if (bits & kRain) defines += "#define RAIN\n";
        if (bits & kDrops) defines += "#define DROPS\n";
        if (bits & kNightVision) defines += "#define NIGHTVISION\n";
        std::string fragment = shaders::kCompositeFragment;
        if (bits & kOcclusion) {
            defines += "#define AO\n";
            fragment = std::string(shaders::kOcclusion) + fragment;
        }
        it = compositePrograms
                 .emplace(bits, gl::Program("composite", shaders::kFullscreenVertex, fragment, defines))
                 .first;
    }
    return it->second;
}

// Draws one render target into a camera's viewport with the ramp at full strength, outside any
// effect chain. Nothing is drawn if the source is not a render target, the material has no ramp or
// the program failed to build.
void Renderer::Impl::blit(const std::shared_ptr<Texture>& source, const Material& material, Camera& camera) {
    gl::RenderTarget* from = renderTargetFor(source);
    std::shared_ptr<Texture> ramp = material.getTexture("_RampTex");
    gl::Program& p = compositeProgram(kRamp);
    if (!from || !ramp || !p.valid()) return;
    gl::RenderTarget* out = camera.targetTexture ? renderTargetFor(camera.targetTexture) : &sceneTarget;
    if (!out) return;
    const Vec4 r = glm::clamp(camera.rect, Vec4(0.0f), Vec4(1.0f));
    // Origins round down and sizes to the nearest pixel, at least one. The right half of an
    // 801-pixel target starts at 400 and is round(400.5) = 401 wide, so it ends exactly at the
    // edge.
    const Vec4 vp(std::floor(r.x * float(out->width)), std::floor(r.y * float(out->height)),
                  std::max(1.0f, std::round(r.z * float(out->width))),
                  std::max(1.0f, std::round(r.w * float(out->height))));
    fullScreenPassState();
    state.useProgram(p.id());
    p.set("u_source", 0);
    p.set("u_ramp", 2);
    p.set("u_rampIntensity", 1.0f);
    // The source holds exactly the camera's picture.
    p.set("u_srcRect", Vec4(0.0f, 0.0f, 1.0f, 1.0f));
    p.set("u_time", float(std::fmod(engine.time().realTime(), 1000.0)));
    p.set("u_aspect", vp.z / std::max(vp.w, 1.0f));
    state.bindTexture(0, from->color);
    state.bindTexture(2, gpuTexture(ramp));
    glBindFramebuffer(GL_FRAMEBUFFER, out->fbo);
    glViewport(GLint(vp.x), GLint(vp.y), GLsizei(vp.z), GLsizei(vp.w));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++gl::drawCalls;
    ++building.passes;
    state.setDepth(true, true);
}

}  // namespace hunt::render
