// What a pass adds around its geometry: the sky, water surfaces and their mirrored pictures,
// particles and blob shadows.

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Water.h"
#include "platform/render/gl/RendererImpl.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace hunt::render {

namespace {

// Draws these surfaces into whichever framebuffer is bound, testing depth without writing it.
// drawPass calls the four draw methods in its own order, while drawCamera calls renderReflections
// earlier, before binding its target. That method mirrors the camera, runs drawPass again and
// leaves the picture in reflection, with reflectionWater and reflectionFrame telling drawWater
// which surface may use it and when. In return, drawWater wraps a surface in an occlusion query
// whose answer a later renderReflections reads, to skip mirrors that don't show.
constexpr float kBlobDistance = 90.0f;

// Built on first use and then shared, for scenes whose settings name no skybox. Water takes its
// sky colours from it as well.
std::shared_ptr<Material> clearSky() {
    static std::shared_ptr<Material> sky = Material::fromSpec({{"material", "sky"}, {"preset", "clear"}});
    return sky;
}

}  // namespace

void Renderer::Impl::drawSky(RenderWorld& world, const Pass& pass) {
    if (!sky.valid()) return;
    RenderSettings* rs = world.renderSettings();
    std::shared_ptr<Material> mat = rs && rs->skybox ? rs->skybox : clearSky();
    Mat4 rotation = pass.view;
    // Clears the view's translation, so the sky turns with the camera but never comes nearer as it
    // moves.
    rotation[3] = Vec4(0, 0, 0, 1);
    state.useProgram(sky.id());
    sky.set("u_invViewProjRot", glm::inverse(pass.proj * rotation));
    sky.set("u_top", mat->getColor("_SkyTop"));
    sky.set("u_horizon", mat->getColor("_SkyHorizon"));
    sky.set("u_ground", mat->getColor("_Ground"));
    sky.set("u_cloudColor", mat->getColor("_CloudColor"));
    sky.set("u_cloudCover", mat->getFloat("_CloudCover", 0.0f));
    const float sunSize = mat->getFloat("_SunSize", 0.0f);
    sky.set("u_sunSize", sunSize);
    // Cosines of the full angle and of four fifths of it. A cosine falls as its angle grows, so
    // the second is the larger: a size of 0.05 gives about 0.9988 and 0.9992.
    sky.set("u_sunEdge", Vec2(std::cos(sunSize), std::cos(sunSize * 0.8f)));
    state.setDepth(true, false);
    state.setCull(gl::Cull::None);
    state.setBlend(gl::Blend::Off);
    // Lets a fragment at the far plane pass against a cleared depth of 1, which GL_LESS would
    // reject. It is set back below for the draws that follow.
    glDepthFunc(GL_LEQUAL);
    // The sky writes no clip distance; a reflection's cut must not apply to it.
    if (pass.reflection) glDisable(GL_CLIP_DISTANCE0);
    state.bindVao(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++gl::drawCalls;
    if (pass.reflection) glEnable(GL_CLIP_DISTANCE0);
    glDepthFunc(GL_LESS);
}

void Renderer::Impl::drawWater(RenderWorld& world, const Pass& pass) {
    if (world.waters.size() == 0 || !water.valid()) return;
    RenderSettings* rs = world.renderSettings();
    std::shared_ptr<Material> skyMat = rs && rs->skybox ? rs->skybox : clearSky();
    for (Water* w : world.waters) {
        if (!(pass.mask & layers::mask(w->object().layer()))) continue;
        Vec3 pos = w->transform().position();
        Vec3 half(w->size.x * 0.5f, 0.01f, w->size.y * 0.5f);
        // Half the diagonal, so the box holds the surface at any heading: a 30 by 40 surface gets
        // a reach of 25.
        float reach = glm::length(Vec2(half.x, half.z));
        if (!pass.frustum.intersects(
                Bounds{pos - Vec3(reach, 0.01f, reach), pos + Vec3(reach, 0.01f, reach)}))
            continue;
        Vec3 fwd = w->transform().forward();
        // Only the heading is taken from the transform, so the surface stays level even if its
        // object is tilted.
        float yaw = std::atan2(fwd.x, fwd.z);
        Mat4 model = glm::translate(Mat4(1.0f), pos) * glm::rotate(Mat4(1.0f), yaw, Vec3(0, 1, 0)) *
                     glm::scale(Mat4(1.0f), Vec3(w->size.x, 1.0f, w->size.y));
        state.useProgram(water.id());
        water.set("u_model", model);
        water.set("u_color", w->color);
        water.set("u_skyTop", Vec3(skyMat->getColor("_SkyTop")));
        water.set("u_skyHorizon", Vec3(skyMat->getColor("_SkyHorizon")));
        water.set("u_wave", Vec2(w->waveScale, w->waveSpeed));
        // The picture counts only for the surface it was made for and only in the frame it was
        // made. Other surfaces get the white texture, which keeps the sampler bound to something
        // valid.
        bool reflected =
            reflectionWater == w && reflection.valid() && reflectionFrame == engine.time().frameCount();
        water.set("u_reflective", reflected ? 1 : 0);
        water.set("u_reflection", 2);
        state.bindTexture(2, reflected ? reflection.color : whiteTexture);
        state.setDepth(true, false);
        state.setCull(gl::Cull::None);
        state.setBlend(gl::Blend::Alpha);
        state.bindVao(waterGrid.vao);
        // The first camera to draw the surface this frame asks whether any of it shows.
        WaterSight& sight = waterSight[w];
        // A pending query must not be started again, as that would discard the answer
        // renderReflections is waiting for.
        bool ask = !pass.reflection && sight.frame != engine.time().frameCount() && !sight.pending;
        if (ask) {
            if (!sight.query) glGenQueries(1, &sight.query);
            glBeginQuery(GL_ANY_SAMPLES_PASSED, sight.query);
        }
        glDrawElements(GL_TRIANGLES, waterGrid.indexCount, GL_UNSIGNED_INT, nullptr);
        if (ask) {
            glEndQuery(GL_ANY_SAMPLES_PASSED);
            sight.pending = true;
            sight.frame = engine.time().frameCount();
        }
        ++gl::drawCalls;
        // Makes the next issue call send its material's uniforms and texture again.
        lastMaterial = nullptr;
    }
}

void Renderer::Impl::renderReflections(RenderWorld& world, const Pass& main) {
    reflectionWater = nullptr;
    const QualityPreset& q = engine.service<QualitySettings>().preset();
    // A pass that is itself a reflection stops here, so mirrors don't nest.
    if (q.maxReflectionSize <= 0 || main.reflection) return;
    for (Water* w : world.waters) {
        if (!w->reflective || !(main.mask & layers::mask(w->object().layer()))) continue;
        float h = w->height();
        // From the surface's own height or below there is no mirror picture to see.
        if (main.cameraPos.y <= h) continue;
        WaterSight& sight = waterSight[w];
        if (sight.pending) {
            GLuint ready = 0;
            // Asks whether the answer has arrived instead of waiting for it, which would stall the
            // CPU until the GPU caught up. Until then the previous answer stands.
            glGetQueryObjectuiv(sight.query, GL_QUERY_RESULT_AVAILABLE, &ready);
            if (ready) {
                GLuint any = 0;
                glGetQueryObjectuiv(sight.query, GL_QUERY_RESULT, &any);
                sight.visible = any != 0;
                sight.pending = false;
            }
        }
        if (!sight.visible) continue;
        Vec3 pos = w->transform().position();
        float reach = glm::length(w->size) * 0.5f;
        if (!main.frustum.intersects(
                Bounds{pos - Vec3(reach, 0.01f, reach), pos + Vec3(reach, 0.01f, reach)}))
            continue;
        int size = std::min(w->reflectionTextureSize, q.maxReflectionSize);
        reflection.ensure(size, size, true);

        // The world mirrored in the plane y = h.
        Mat4 mirror(1.0f);
        // Maps y to 2h - y and leaves x and z alone. With the water at 2, a camera at 5 is
        // mirrored to -1.
        mirror[1][1] = -1.0f;
        mirror[3][1] = 2.0f * h;
        Pass p = main;
        p.reflection = true;
        // The mirror stands on the right, so it acts on world positions before the view does.
        p.view = main.view * mirror;
        p.viewProj = main.proj * p.view;
        p.cameraPos = Vec3(mirror * Vec4(main.cameraPos, 1.0f));
        p.frustum = Frustum::fromMatrix(p.viewProj);
        // Keeps what lies above h - 0.05, so for water at 2 the cut is at 1.95. The small overlap
        // avoids a gap where geometry meets the surface.
        p.clipPlane = Vec4(0.0f, 1.0f, 0.0f, -h + 0.05f);
        p.mask = main.mask & w->reflectLayers;
        p.drawSky = true;
        p.drawTransparent = false;
        p.receiveShadows = false;
        p.drawDistanceScale = main.drawDistanceScale * 0.5f;
        p.viewport = Vec4(0, 0, float(size), float(size));
        // Recomputed because the size tests in gatherGeometry must count the mirror's pixels, not
        // the main viewport's.
        p.projScale = main.proj[1][1] * float(size) * 0.5f;
        p.minScreenRadius = 2.0f;

        glBindFramebuffer(GL_FRAMEBUFFER, reflection.fbo);
        glViewport(0, 0, size, size);
        state.setDepth(true, true);
        glClearColor(0.5f, 0.6f, 0.7f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_CLIP_DISTANCE0);
        // Mirroring reverses the winding of triangles, so without this, culling would drop the
        // faces that should show. This and the clip distance must be put back afterwards, or the
        // main pass would inherit them.
        state.setFrontFaceClockwise(false);
        drawPass(world, p);
        state.setFrontFaceClockwise(true);
        glDisable(GL_CLIP_DISTANCE0);
        reflectionWater = w;
        reflectionFrame = engine.time().frameCount();
        return;  // one reflection a frame; other surfaces stay simple
    }
}

void Renderer::Impl::drawParticles(RenderWorld& world, const Pass& pass) {
    if (world.particleSystems.size() == 0 || !particle.valid()) return;
    // Held in an optional so that it can be stopped by hand once the data is packed, before the
    // upload and the draws.
    std::optional<CpuTimer> packing(std::in_place, prepare);
    struct Entry {
        ParticleSystem* system;
        float distance;
    };
    static thread_local std::vector<Entry> visible;
    visible.clear();
    for (ParticleSystem* ps : world.particleSystems) {
        if (ps->particleCount() == 0 || !(pass.mask & layers::mask(ps->object().layer()))) continue;
        if (!pass.frustum.intersects(ps->bounds())) continue;
        visible.push_back({ps, glm::length(ps->bounds().center() - pass.cameraPos)});
    }
    if (visible.empty()) return;
    std::sort(visible.begin(), visible.end(), [](const Entry& a, const Entry& b) {
        // Alpha-blended systems come first and additive ones last, which leaves two unbroken
        // ranges and needs only two draw calls. Within each, the farthest system is first;
        // particles inside a system keep their own order.
        if (a.system->additive != b.system->additive) return !a.system->additive;
        return a.distance > b.distance;
    });
    particleData.clear();
    size_t additiveStart = 0;
    bool seenAdditive = false;
    for (const Entry& e : visible) {
        ParticleSystem& ps = *e.system;
        if (ps.additive && !seenAdditive) {
            // Each particle takes 12 floats, so this is the index of the first additive one: after
            // ten alpha-blended particles the vector holds 120 floats and the start is 10.
            additiveStart = particleData.size() / 12;
            seenAdditive = true;
        }
        for (const Particle& p : ps.particles()) {
            float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            float size = p.size * lerp(1.0f, ps.endSize, t);
            float alpha = p.color.a * lerp(1.0f, ps.endAlpha, t);
            // Fades a particle in over the first tenth of its life, so a t of 0.05 halves its
            // alpha. Those living 0.3 seconds or less skip this and start at full strength.
            if (p.lifetime > 0.3f) alpha *= std::min(1.0f, t * 10.0f);
            Vec3 s = p.velocity * ps.stretch;
            particleData.insert(particleData.end(),
                                {p.position.x, p.position.y, p.position.z, size, p.color.r, p.color.g,
                                 p.color.b, alpha, s.x, s.y, s.z, 0.0f});
        }
    }
    size_t count = particleData.size() / 12;
    // With no additive system the first range takes everything and the second is empty, which
    // drawRange skips.
    if (!seenAdditive) additiveStart = count;
    packing.reset();
    gl::StreamSlice slice = stream->write(particleData.data(), particleData.size() * sizeof(float));
    state.useProgram(particle.id());
    state.bindVao(quadVao);
    state.setDepth(true, false);
    state.setCull(gl::Cull::None);
    auto drawRange = [&](size_t first, size_t n, gl::Blend blend) {
        if (n == 0) return;
        state.setBlend(blend);
        glBindBuffer(GL_ARRAY_BUFFER, slice.buffer);
        // 48 bytes are the 12 floats of one particle. Moving the base selects the range, so both
        // draws share one upload.
        GLintptr base = slice.offset + GLintptr(first * 48);
        for (GLuint a = 0; a < 3; ++a)
            glVertexAttribPointer(1 + a, 4, GL_FLOAT, GL_FALSE, 48,
                                  reinterpret_cast<void*>(base + GLintptr(a) * 16));
        glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, GLsizei(n));
        ++gl::drawCalls;
    };
    drawRange(0, additiveStart, gl::Blend::Alpha);
    drawRange(additiveStart, count - additiveStart, gl::Blend::Additive);
}

void Renderer::Impl::drawBlobShadows(RenderWorld& world, const Pass& pass) {
    if (world.blobShadows.size() == 0 || !blob.valid()) return;
    std::optional<CpuTimer> packing(std::in_place, prepare);
    blobData.clear();
    for (BlobShadow* b : world.blobShadows) {
        if (!(pass.mask & layers::mask(b->object().layer()))) continue;
        Vec3 pos = b->transform().position() + Vec3(0.0f, b->offset, 0.0f);
        if (glm::length(pos - pass.cameraPos) > kBlobDistance) continue;
        float reach = std::max(b->size.x, b->size.y);
        if (!pass.frustum.intersects(Bounds{pos - Vec3(reach), pos + Vec3(reach)})) continue;
        Vec3 fwd = b->transform().forward();
        Vec2 flat(fwd.x, fwd.z);
        float len = glm::length(flat);
        // An object facing straight up or down has almost no heading on the ground. A fixed one is
        // used then, rather than dividing by a length near zero.
        flat = len > 1e-4f ? flat / len : Vec2(0.0f, 1.0f);
        // Eight floats for each blob, 32 bytes, matching the stride below and the division that
        // gives the instance count.
        blobData.insert(blobData.end(), {pos.x, pos.y, pos.z, std::clamp(b->opacity, 0.0f, 1.0f), b->size.x,
                                         b->size.y, flat.x, flat.y});
    }
    packing.reset();
    if (blobData.empty()) return;
    gl::StreamSlice slice = stream->write(blobData.data(), blobData.size() * sizeof(float));
    state.useProgram(blob.id());
    state.bindVao(quadVao);
    state.setDepth(true, false);
    state.setCull(gl::Cull::None);
    state.setBlend(gl::Blend::Alpha);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the blobs slightly towards the camera in depth, so they don't flicker
    // against the ground they lie on. The offset is switched off after the draw so that later
    // surfaces aren't shifted.
    glPolygonOffset(-1.0f, -2.0f);
    glBindBuffer(GL_ARRAY_BUFFER, slice.buffer);
    for (GLuint a = 0; a < 2; ++a)
        glVertexAttribPointer(1 + a, 4, GL_FLOAT, GL_FALSE, 32,
                              reinterpret_cast<void*>(slice.offset + GLintptr(a) * 16));
    // The quad's third attribute is unused here; keep it pointing at valid data.
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(slice.offset));
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, GLsizei(blobData.size() / 8));
    ++gl::drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace hunt::render
