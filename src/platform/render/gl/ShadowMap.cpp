// The sun's shadow map. Casters that have stood still for a while are kept in a map of their own,
// drawn again only when they or the light's square change; each frame that map is copied into
// the one the scene reads and the casters that move (animals, skinned meshes) are drawn over it.
// While nothing at all changes, last frame's map is used as it is.

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/gl/RendererImpl.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstring>

namespace hunt::render {

namespace {

/// Frames a single renderer must keep its place before it joins the still casters' map.
constexpr uint64_t kStillFrames = 20;

template <class T>
void append(std::vector<std::byte>& out, const T* data, size_t count) {
    const size_t at = out.size();
    out.resize(at + count * sizeof(T));
    if (count) std::memcpy(out.data() + at, data, count * sizeof(T));
}

/// Everything a list of shadow draws draws with: the light's matrix, each draw's mesh (its
/// upload) and instances, and the poses of skinned casters.
void describe(std::vector<std::byte>& out, const Mat4& light, const std::vector<DrawItem>& items,
              const std::vector<Mat4>& matrices) {
    out.clear();
    append(out, &light, 1);
    for (const DrawItem& d : items) {
        const uintptr_t mesh[] = {uintptr_t(d.mesh), d.mesh->serial, uintptr_t(d.skinned), d.matrixCount};
        append(out, mesh, 4);
        append(out, matrices.data() + d.firstMatrix, d.matrixCount);
        if (d.skinned) append(out, d.skinned->partPoses().data(), d.skinned->partPoses().size());
    }
}

void makeDepthMap(GLuint& fbo, GLuint& texture, int size) {
    if (!fbo) glGenFramebuffers(1, &fbo);
    if (texture) gl::deleteTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0 + gl::kScratchUnit);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // 16 bits resolve about a centimetre over the map's 600 m of depth, which the offset against
    // acne covers, at half the memory of 24.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}

}  // namespace

void Renderer::Impl::separateMovingCasters() {
    const uint64_t frame = engine.time().frameCount();
    movingCasters.clear();
    nextCasterMotion.clear();
    size_t kept = 0;
    for (DrawItem& d : opaque) {
        auto it = casterMotion.find(d.renderer);
        CasterMotion m = it != casterMotion.end() && it->second.model == d.model
                             ? it->second
                             : CasterMotion{d.model, frame};
        nextCasterMotion[d.renderer] = m;
        if (d.skinned || frame - m.stillSince < kStillFrames)
            movingCasters.push_back(d);
        else
            opaque[kept++] = d;
    }
    opaque.resize(kept);
    casterMotion.swap(nextCasterMotion);
}

void Renderer::Impl::drawShadowCasters(GLuint fbo, const std::vector<DrawItem>& items,
                                       const gl::StreamSlice& slice, bool clear) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, shadowSize, shadowSize);
    state.setDepth(true, true);
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
    state.setCull(gl::Cull::None);
    state.setBlend(gl::Blend::Off);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    drawGeometry(items, slice, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (clear) ++building.passes;
}

void Renderer::Impl::renderShadows(RenderWorld& world, const Pass& main) {
    Light* sun = world.sun();
    const QualityPreset& q = engine.service<QualitySettings>().preset();
    int size = q.shadowQuality >= 2 ? 2048 : 1024;
    const bool keepStill = canCopyImages;
    if (shadowSize != size) {
        makeDepthMap(shadowFbo, shadowDepth, size);
        if (keepStill) makeDepthMap(stillShadowFbo, stillShadowDepth, size);
        state.textures[3] = ~0u;
        shadowSize = size;
        heldStill.clear();
        heldMoving.clear();
        stillContents.clear();
    }
    // A square of the ground around the point the camera looks at, seen from the sun; its centre
    // moves in whole texels so shadow edges do not crawl as the camera turns.
    Vec3 forward = -Vec3(main.view[0][2], main.view[1][2], main.view[2][2]);
    Vec3 centre = main.cameraPos + Vec3(forward.x, 0.0f, forward.z) * (kShadowRange * 0.5f);
    Vec3 dir = glm::normalize(sun->direction());
    Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 lightView = glm::lookAt(Vec3(0.0f), dir, up);
    Vec3 lc = Vec3(lightView * Vec4(centre, 1.0f));
    float texel = 2.0f * kShadowRange / float(size);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    Mat4 lightProj = glm::ortho(lc.x - kShadowRange, lc.x + kShadowRange, lc.y - kShadowRange,
                                lc.y + kShadowRange, -lc.z - 300.0f, -lc.z + 300.0f);
    shadowMatrixRaw = lightProj * lightView;
    Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    shadowMatrix = bias * shadowMatrixRaw;

    Pass p = main;
    p.viewProj = shadowMatrixRaw;
    p.frustum = Frustum::fromMatrix(shadowMatrixRaw);
    p.cameraPos = centre;
    p.receiveShadows = false;
    p.projScale = 0.0f;
    {
        CpuTimer t(prepare);
        gatherGeometry(world, p, true);
        separateMovingCasters();
        buildDraws(p);
        for (DrawItem& d : movingCasters) {
            d.firstMatrix = uint32_t(matrices.size());
            d.matrixCount = 1;
            matrices.push_back(d.model);
        }
        describe(nextStill, shadowMatrixRaw, draws, matrices);
        describe(nextMoving, shadowMatrixRaw, movingCasters, matrices);
    }
    shadowFrame = engine.time().frameCount();
    if (draws.empty() && movingCasters.empty()) {
        shadowReady = false;
        heldStill.clear();
        heldMoving.clear();
        return;
    }
    shadowReady = true;
    const bool stillKnown = keepStill && nextStill == stillContents;
    // The still casters are drawn into their own map once they have been the same two frames
    // running, so a turning camera, whose square moves every frame, pays for no second pass.
    const bool stillSettled = keepStill && !stillKnown && nextStill == lastStill;
    lastStill = nextStill;
    if (nextStill == heldStill && nextMoving == heldMoving) return;

    gl::StreamSlice slice = stream->write(matrices.data(), matrices.size() * sizeof(Mat4));
    if (stillKnown || stillSettled) {
        if (stillSettled) {
            drawShadowCasters(stillShadowFbo, draws, slice, true);
            stillContents = nextStill;
        }
        if (movingCasters.empty()) {
            shadowTexture = stillShadowDepth;
        } else {
            glCopyImageSubData(stillShadowDepth, GL_TEXTURE_2D, 0, 0, 0, 0, shadowDepth, GL_TEXTURE_2D, 0, 0,
                               0, 0, size, size, 1);
            drawShadowCasters(shadowFbo, movingCasters, slice, false);
            shadowTexture = shadowDepth;
        }
    } else {
        drawShadowCasters(shadowFbo, draws, slice, true);
        drawShadowCasters(shadowFbo, movingCasters, slice, false);
        shadowTexture = shadowDepth;
    }
    heldStill.swap(nextStill);
    heldMoving.swap(nextMoving);
}

}  // namespace hunt::render
