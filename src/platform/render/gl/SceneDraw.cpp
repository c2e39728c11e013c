// One camera's pass over the scene: gather what its layers and view volume hold, sort it into
// few state changes, merge renderers that share a mesh and a material into instanced draws, and
// draw opaque geometry, blob shadows, the sky, water, transparent geometry and particles (those
// last in SceneSurfaces.cpp).

#include "platform/content/Mesh.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshLod.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshSimplify.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/RendererImpl.h"
#include "platform/render/gl/Shaders.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace hunt::render {

namespace {

// Turns one camera's view into GL draw calls. drawCamera fills a Pass, renders shadows and a water
// reflection, binds its target and runs drawPass, which the reflection also runs with a Pass of
// its own. Inside a pass, gatherGeometry culls renderers into shared lists, buildDraws merges and
// sorts them, and one upload of the matrices serves each issue call, which finds its run by
// firstMatrix and matrixCount. The next gather empties those lists, so a nested pass has to finish
// before the outer one gathers. Instanced sets are cached by cellsFor in world-space grid squares
// of kCellSize a side, so whole squares can be culled or copied at once.
constexpr float kCellSize = 24.0f;
/// Metres of distance per metre of an instance's radius from which its simplified mesh is drawn.
constexpr float kAutoLodPerMetre = 20.0f;
/// Metres (times the quality's draw distance factor) from which a single renderer's mesh draws
/// its first and second coarser copy.
constexpr float kCoarserDistances[CoarserLods::kLevels] = {50.0f, 120.0f};

// The bits choose the program that litProgram returns, and they are part of the key by which
// buildDraws merges. The unlit bit has to be settled first, because it suppresses the shadow and
// gloss bits. A skinned material at queue 2450 with a main texture and a _Glossiness of 0.5 gets
// alpha test, skinned, texture and gloss.
uint32_t variantFor(const Material& m, bool skinned, bool shadows) {
    uint32_t v = 0;
    const std::string& s = m.shader();
    if (s == "unlit" || s == "sky" || s == "particle") v |= kVariantUnlit;
    if (s == "cutout" || (m.renderQueue() >= 2450 && m.renderQueue() < 2500)) v |= kVariantAlphaTest;
    if (skinned) v |= kVariantSkinned;
    if (shadows && !(v & kVariantUnlit)) v |= kVariantShadows;
    if (m.getTexture("_MainTex")) v |= kVariantTexture;
    if (!(v & kVariantUnlit) && m.getFloat("_Glossiness", 0.0f) > 0.0f) v |= kVariantGloss;
    return v;
}

/// Renderers that can share an instanced draw end up side by side, the nearest first.
bool mergeBefore(const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueue() != b.material->renderQueue())
        return a.material->renderQueue() < b.material->renderQueue();
    if (a.program != b.program) return a.program < b.program;
    if (a.material->id() != b.material->id()) return a.material->id() < b.material->id();
    if (a.mesh->serial != b.mesh->serial) return a.mesh->serial < b.mesh->serial;
    // Distance comes last, so the first item of a mergeable run is its nearest. buildDraws copies
    // that item, and the merged draw inherits its distance for the front to back sort.
    return a.distance < b.distance;
}

/// Nearest first within a queue, so the depth test spares the pixels behind: a software
/// rasteriser pays for every shaded pixel, and a state change between draws costs it little.
bool opaqueBefore(const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueue() != b.material->renderQueue())
        return a.material->renderQueue() < b.material->renderQueue();
    return a.distance < b.distance;
}

// Farthest first within a queue, because blending needs whatever lies behind to be in the picture
// already. issue leaves depth writes off for transparent materials, so this order alone settles
// how they overlap.
bool transparentBefore(const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueue() != b.material->renderQueue())
        return a.material->renderQueue() < b.material->renderQueue();
    return a.distance > b.distance;
}

/// A fixed number in [0, 1) for the `index`th instance, spread evenly over any run of indices.
float keepDraw(uint32_t index) { return std::fmod(float(index) * 0.61803398875f, 1.0f); }

/// Distance from `p` to the nearest and farthest points of a box.
void boxDistances(const Bounds& b, const Vec3& p, float& nearest, float& farthest) {
    // A point inside the box clamps to itself, which gives a nearest distance of 0.
    Vec3 closest = glm::clamp(p, b.min, b.max);
    nearest = glm::length(closest - p);
    // Takes the farther face on each axis, which together make the farthest corner. For a box from
    // 0 to 10 on each axis and p at (-5, 5, 5), nearest is 5 and farthest is the length of (15, 5,
    // 5), about 16.6.
    Vec3 far = glm::max(glm::abs(p - b.min), glm::abs(p - b.max));
    farthest = glm::length(far);
}

}  // namespace

// ---- Frustum -------------------------------------------------------------------------------------

Frustum Frustum::fromMatrix(const Mat4& m) {
    Frustum f;
    Vec4 row[4];
    // glm indexes by column first, so this collects row i. A point is in view when its clip x, y
    // and z lie between -w and w, hence each plane is the fourth row plus or minus another, with
    // its normal pointing inwards.
    for (int i = 0; i < 4; ++i) row[i] = Vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    f.planes[0] = row[3] + row[0];
    f.planes[1] = row[3] - row[0];
    f.planes[2] = row[3] + row[1];
    f.planes[3] = row[3] - row[1];
    f.planes[4] = row[3] + row[2];
    f.planes[5] = row[3] - row[2];
    // With unit normals, a plane's value at a point is a distance in world units, which
    // intersectsSphere needs to compare it with a radius. The floor avoids a division by zero for
    // a degenerate matrix.
    for (Vec4& p : f.planes) p /= std::max(glm::length(Vec3(p)), 1e-8f);
    return f;
}

// Tests the corner that lies least far along each plane's normal: if that one is inside, the whole
// box is. For a plane x >= 2 and a box spanning x from 0 to 3, it tests x = 0 and fails, while
// intersects tests x = 3 and passes.
bool Frustum::contains(const Bounds& b) const {
    for (const Vec4& p : planes) {
        Vec3 v(p.x >= 0 ? b.min.x : b.max.x, p.y >= 0 ? b.min.y : b.max.y, p.z >= 0 ? b.min.z : b.max.z);
        if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0.0f) return false;
    }
    return true;
}

// The sphere is its centre in xyz and its radius in w. It is rejected only when it lies wholly
// behind one plane, so a sphere just outside a corner of the view can still pass; that costs a
// draw but loses nothing visible.
bool Frustum::intersectsSphere(const Vec4& s) const {
    for (const Vec4& p : planes)
        if (p.x * s.x + p.y * s.y + p.z * s.z + p.w < -s.w) return false;
    return true;
}

// Tests the corner farthest along each plane's normal. Like the sphere test it errs towards
// drawing: a box outside the view but not wholly behind a single plane is kept.
bool Frustum::intersects(const Bounds& b) const {
    for (const Vec4& p : planes) {
        Vec3 v(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z);
        if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0.0f) return false;
    }
    return true;
}

// ---- Camera ----------------------------------------------------------------------------------------

void Renderer::Impl::drawCamera(RenderWorld& world, Camera& camera) {
    beginFrame();
    // Cleared ahead of the early return, so a camera without a target doesn't leave an earlier
    // camera's chain in place.
    pending = PendingChain{};
    std::vector<ImageEffect*> effects = effectsFor(world, camera);
    gl::RenderTarget* out = camera.targetTexture ? renderTargetFor(camera.targetTexture) : &sceneTarget;
    if (!out) return;
    Vec4 r = glm::clamp(camera.rect, Vec4(0.0f), Vec4(1.0f));
    // The camera's rect is in fractions of the target. On a 1280 by 720 target, (0.5, 0, 0.5, 1)
    // becomes x 640, y 0, width 640, height 720. Width and height are kept to at least one pixel.
    Vec4 vp(std::floor(r.x * float(out->width)), std::floor(r.y * float(out->height)),
            std::max(1.0f, std::round(r.z * float(out->width))),
            std::max(1.0f, std::round(r.w * float(out->height))));

    const QualityPreset& q = engine.service<QualitySettings>().preset();
    Pass pass;
    pass.view = camera.viewMatrix();
    pass.proj = camera.projectionMatrix();
    pass.viewProj = pass.proj * pass.view;
    pass.cameraPos = camera.transform().position();
    pass.frustum = Frustum::fromMatrix(pass.viewProj);
    pass.mask = camera.cullingMask;
    pass.farClip = camera.farClipPlane;
    pass.drawSky = camera.clear() == CameraClear::Skybox;
    pass.drawDistanceScale = q.drawDistanceScale;
    pass.viewport = vp;
    // Pixels covered per unit of radius at distance one, so a radius r at distance d covers r *
    // projScale / d pixels. With proj[1][1] at 1.732 and a viewport 720 high this is about 624,
    // and a one metre radius at 100 metres covers about 6 pixels. Zero, for an orthographic
    // camera, turns off the size tests in gatherGeometry.
    pass.projScale = camera.orthographic ? 0.0f : pass.proj[1][1] * vp.w * 0.5f;
    pass.detailPixels = q.detailPixels;
    pass.lodDistanceScale = q.drawDistanceScale * q.lodDistanceScale;

    // When shadowFrame already holds this frame's number the map is left as it is, and another
    // camera in the same frame reads it. shadowReady is read only after this step, so that it
    // reflects the outcome.
    Light* sun = world.sun();
    if (q.shadowQuality > 0 && sun && sun->shadows && shadowFrame != engine.time().frameCount())
        renderShadows(world, pass);
    pass.receiveShadows = shadowReady;
    // Has to run before the target is bound below: it binds the mirror's framebuffer and viewport,
    // and its nested drawPass refills the shared draw lists.
    renderReflections(world, pass);

    gl::RenderTarget* target = out;
    // A chain of one pass (an idle chain's copy too) reads the picture from the spare buffer and
    // writes it where the camera draws; a chain of two starts from there.
    if (!effects.empty() && effectPasses(effects) <= 1) {
        ping.ensure(out->width, out->height, true);
        target = &ping;
        if (camera.clear() == CameraClear::DepthOnly || camera.clear() == CameraClear::Nothing) {
            // The camera draws over what lies beneath.
            GLbitfield bits =
                GL_COLOR_BUFFER_BIT |
                (camera.clear() == CameraClear::Nothing && out->hasDepth ? GL_DEPTH_BUFFER_BIT : 0);
            // Depth is copied only for Nothing, since DepthOnly clears it further down. The blit
            // covers the whole target and runs before the scissor test is enabled, which would
            // otherwise crop it to the viewport.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, out->fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, ping.fbo);
            glBlitFramebuffer(0, 0, out->width, out->height, 0, 0, out->width, out->height, bits, GL_NEAREST);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    glViewport(GLint(vp.x), GLint(vp.y), GLsizei(vp.z), GLsizei(vp.w));
    // glClear ignores the viewport but obeys the scissor box. Without it, a camera that covers
    // part of the target would wipe the rest.
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(vp.x), GLint(vp.y), GLsizei(vp.z), GLsizei(vp.w));
    // glClear also obeys the depth mask, so depth writes must be on or the depth buffer would keep
    // its old contents.
    state.setDepth(true, true);
    const Color& bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    switch (camera.clear()) {
        case CameraClear::Skybox:
        case CameraClear::SolidColor:
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }
    glDisable(GL_SCISSOR_TEST);
    drawPass(world, pass);

    // The effects aren't run here, only recorded. pending keeps plain pointers to the camera and
    // the targets, so these must stay alive until the chain is finished with them.
    if (!effects.empty()) {
        pending.camera = &camera;
        pending.effects = std::move(effects);
        pending.output = out;
        pending.picture = target;
        pending.viewport = vp;
        pending.nearClip = camera.nearClipPlane;
        pending.farClip = camera.farClipPlane;
        // Worked out afresh because pass.projScale is zero for an orthographic camera.
        pending.projScale = pass.proj[1][1] * vp.w * 0.5f;
        // For a perspective projection these are half the view's width and height at distance one:
        // a proj[1][1] of 1.732 gives 0.577.
        pending.viewRay = Vec2(1.0f / pass.proj[0][0], 1.0f / pass.proj[1][1]);
        const RenderSettings& rs =
            world.renderSettings() ? *world.renderSettings() : RenderSettings::defaults();
        pending.fog = Vec3(rs.fogStartDistance, rs.fogEndDistance, rs.fog ? 1.0f : 0.0f);
    }
}

// ---- One pass --------------------------------------------------------------------------------------

void Renderer::Impl::drawPass(RenderWorld& world, const Pass& pass) {
    ++building.passes;

    uploadFrame(pass, pass.viewport, world.scene(), pass.receiveShadows);
    if (pass.receiveShadows) state.bindTexture(3, shadowTexture);
    {
        // The timer lives as long as this block, so the upload and the draw calls after it aren't
        // counted as preparation.
        CpuTimer t(prepare);
        gatherGeometry(world, pass, false);
        buildDraws(pass);
    }
    gl::StreamSlice slice;
    // Written after buildDraws, which still appends matrices, and shared by both drawGeometry
    // calls. If there are no matrices the slice stays empty, which does no harm because both lists
    // are empty too: every finished item owns at least one matrix.
    if (!matrices.empty()) slice = stream->write(matrices.data(), matrices.size() * sizeof(Mat4));

    // Opaque geometry goes first to fill the depth buffer. Everything after it tests against that
    // depth, and the blended layers need its colours beneath them.
    drawGeometry(draws, slice, false);
    if (pass.drawTransparent) drawBlobShadows(world, pass);
    if (pass.drawSky) drawSky(world, pass);
    if (pass.drawTransparent) drawWater(world, pass);
    // Not tied to drawTransparent: a reflection leaves out blob shadows, water and particles but
    // still draws transparent renderers.
    drawGeometry(transparent, slice, false);
    if (pass.drawTransparent) drawParticles(world, pass);
    state.setDepth(true, true);
}

// Single renderers go into opaque or transparent carrying their own model matrix and a matrixCount
// of zero. Instanced sets append to matrices straight away and go into draws or transparent with
// their count filled in; buildDraws tells the two apart by that count. With castersOnly,
// transparent materials are skipped and no item gets the shadow-reading variant.
void Renderer::Impl::gatherGeometry(RenderWorld& world, const Pass& pass, bool castersOnly) {
    opaque.clear();
    transparent.clear();
    draws.clear();
    matrices.clear();
    const bool shadows = pass.receiveShadows && !castersOnly;
    // The shadow map's box, widened by the reach of the reads: what lies wholly outside
    // is lit throughout and draws without the shadow reads, which llvmpipe would make for every
    // pixel regardless of the test that skips them.
    const Frustum shadowBox = Frustum::fromMatrix(shadowMatrixRaw);
    const Vec3 widen(kShadowReadReach);
    auto inShadowBox = [&](const Bounds& b) {
        return shadows && shadowBox.intersects(Bounds{b.min - widen, b.max + widen});
    };

    for (MeshRenderer* r : world.meshRenderers) {
        if (!r->mesh || !(pass.mask & layers::mask(r->object().layer()))) continue;
        if (castersOnly && !r->castShadows) continue;
        Bounds b = r->worldBounds();
        if (!pass.frustum.intersects(b)) continue;
        const SkinnedMeshRenderer* skinned = r->asSkinned();
        float distance = glm::length(b.center() - pass.cameraPos);
        float nearest, farthest;
        boxDistances(b, pass.cameraPos, nearest, farthest);
        // Skinned renderers keep their full mesh. The others choose a copy by the nearest point of
        // their box, so a large mesh reaching under the camera stays detailed even if its centre
        // is far off.
        GpuMesh* gm = gpuMesh(skinned ? r->mesh : meshAtDistance(r->mesh, nearest, pass.lodDistanceScale));
        if (!gm) continue;
        const Mat4& model = r->transform().localToWorld();
        for (size_t i = 0; i < r->materialCount(); ++i) {
            const Material* mat = r->drawMaterial(i).get();
            bool see = mat->isTransparent();
            if (castersOnly && see) continue;
            DrawItem d;
            d.material = mat;
            d.mesh = gm;
            d.skinned = skinned;
            d.renderer = r;
            d.model = model;
            // Transparent surfaces sort back to front by their centres, opaque ones front to back
            // by their nearest points (a ground tile under the camera comes first).
            d.distance = see ? distance : nearest;
            // Copies of a mesh inside and outside the shadow box get different programs here, and
            // so end up in separate draws.
            d.program = variantFor(*mat, skinned != nullptr, r->receiveShadows && inShadowBox(b));
            (see ? transparent : opaque).push_back(d);
        }
    }

    // Instanced sets: whole cells when they lie wholly inside the view and the draw distance, one
    // by one where a cell straddles an edge. Far instances draw a simplified mesh; those smaller
    // than a pixel or so on the screen are left out.
    struct VisibleCell {
        const InstanceCells::Cell* cell;
        float nearest, farthest;
    };
    // Instances by mesh (near, far) and by whether they may fall in a shadow.
    static thread_local std::vector<Mat4> lists[2][2];
    // Static so that the capacity is reused from one renderer and pass to the next. These and the
    // lists above are emptied for each renderer.
    static thread_local std::vector<VisibleCell> visibleCells;
    for (InstancedMeshRenderer* r : world.instancedRenderers) {
        if (!r->mesh || !r->material || !(pass.mask & layers::mask(r->object().layer()))) continue;
        if (castersOnly && (!r->castShadows || r->material->isTransparent())) continue;
        GpuMesh* gm = gpuMesh(r->mesh);
        if (!gm) continue;
        InstanceCells& cells = cellsFor(*r);
        float maxDist = std::min(r->drawDistance * pass.drawDistanceScale, pass.farClip);
        if (castersOnly) maxDist = std::min(maxDist, kShadowRange * 1.5f);
        GpuMesh* lod = nullptr;
        // Stands for never: no instance is that far away, so all of them draw the full mesh.
        float lodDist = 1e30f;
        if (r->lodMesh && r->lodDistance > 0.0f) {
            lod = gpuMesh(r->lodMesh);
            lodDist = r->lodDistance * pass.lodDistanceScale;
        } else if (const std::shared_ptr<Mesh>& simple = autoLod(r->mesh)) {
            lod = gpuMesh(simple);
            // Uses the mesh's own radius, before any instance scale. A radius of 3 switches at 60
            // metres, while 0.5 would give 10 and is raised to 20; the quality's scale then
            // applies on top.
            lodDist = std::clamp(cells.meshRadius * kAutoLodPerMetre, 20.0f, 200.0f) * pass.lodDistanceScale;
        }
        // If the simplified mesh has no GPU copy, the switch is moved out of reach. Otherwise far
        // instances would land in the lists that add drops for want of a mesh.
        if (!lod) lodDist = 1e30f;
        // Radius per metre of distance below which an instance is left out, and below which it
        // thins out: kept by a fixed draw of its own, with a chance that falls as it shrinks.
        const float minPixels = pass.projScale > 0.0f ? pass.minScreenRadius / pass.projScale : 0.0f;
        const float thinPixels = pass.projScale > 0.0f ? pass.detailPixels / pass.projScale : 0.0f;
        float distances[2][2];
        // In this loop and in take, lod is an index, 0 for the full mesh and 1 for the simplified
        // one. It hides the mesh pointer of the same name, which the add calls at the end use
        // again.
        for (int lod = 0; lod < 2; ++lod)
            for (int shade = 0; shade < 2; ++shade) {
                lists[lod][shade].clear();
                distances[lod][shade] = 1e30f;
            }
        auto take = [&](int lod, int shade, const Mat4* from, uint32_t count, float distance) {
            lists[lod][shade].insert(lists[lod][shade].end(), from, from + count);
            distances[lod][shade] = std::min(distances[lod][shade], distance);
        };
        // Nearest cells first, so the depth test spares the pixels behind them.
        visibleCells.clear();
        for (const InstanceCells::Cell& cell : cells.cells) {
            if (!pass.frustum.intersects(cell.bounds)) continue;
            float nearest, farthest;
            boxDistances(cell.bounds, pass.cameraPos, nearest, farthest);
            if (nearest <= maxDist) visibleCells.push_back({&cell, nearest, farthest});
        }
        std::sort(visibleCells.begin(), visibleCells.end(),
                  [](const VisibleCell& a, const VisibleCell& b) { return a.nearest < b.nearest; });
        for (const VisibleCell& v : visibleCells) {
            const InstanceCells::Cell& cell = *v.cell;
            const float nearest = v.nearest, farthest = v.farthest;
            const Mat4* first = cells.matrices.data() + cell.first;
            // True when no test on a single instance could drop one: the far corner is within
            // range, the smallest instance is large enough even at that distance, and the box is
            // fully in view. With a thinPixels of 0.01 and a farthest of 80, the smallest radius
            // must be at least 0.8. The cell's matrices can then be copied in one go, provided it
            // doesn't straddle lodDist.
            bool whole = farthest <= maxDist &&
                         cell.minRadius >= farthest * std::max(minPixels, thinPixels) &&
                         pass.frustum.contains(cell.bounds);
            const int cellShade = inShadowBox(cell.bounds) ? 1 : 0;
            if (whole && farthest < lodDist) {
                take(0, cellShade, first, cell.count, nearest);
            } else if (whole && nearest >= lodDist) {
                take(1, cellShade, first, cell.count, nearest);
            } else {
                for (uint32_t i = 0; i < cell.count; ++i) {
                    const Vec4& sphere = cells.spheres[cell.first + i];
                    float d = glm::length(Vec3(sphere) - pass.cameraPos);
                    if (d > maxDist || sphere.w < d * minPixels || !pass.frustum.intersectsSphere(sphere))
                        continue;
                    // With a thinPixels of 0.01 and d at 100 the limit is a radius of 1, so an
                    // instance of radius 0.4 stays if its draw is below 0.4: index 2 draws 0.236
                    // and stays, index 1 draws 0.618 and goes. The draw depends only on the index,
                    // so an instance doesn't flicker from frame to frame.
                    if (sphere.w < d * thinPixels && keepDraw(cell.first + i) >= sphere.w / (d * thinPixels))
                        continue;
                    // The near side of the sphere, to match the nearest-point distance that whole
                    // cells report. The choice of mesh below still goes by the centre.
                    const float reach = std::max(d - sphere.w, 0.0f);
                    const int shade = cellShade && shadowBox.intersectsSphere(
                                                       Vec4(Vec3(sphere), sphere.w + kShadowReadReach))
                                          ? 1
                                          : 0;
                    take(d >= lodDist ? 1 : 0, shade, first + i, 1, reach);
                }
            }
        }
        const Material* mat = r->material.get();
        // Turns one list into one draw. firstMatrix has to be read before the list is appended.
        // These draws bypass opaque, so they never merge with single renderers that use the same
        // mesh.
        auto add = [&](GpuMesh* mesh, std::vector<Mat4>& list, float distance, bool shaded) {
            if (list.empty() || !mesh) return;
            DrawItem d;
            d.material = mat;
            d.mesh = mesh;
            d.distance = distance;
            d.program = variantFor(*mat, false, shaded);
            d.firstMatrix = uint32_t(matrices.size());
            d.matrixCount = uint32_t(list.size());
            matrices.insert(matrices.end(), list.begin(), list.end());
            (mat->isTransparent() && !castersOnly ? transparent : draws).push_back(d);
        };
        // A set ends as at most four draws: the full and the simplified mesh, each with and
        // without shadow reads.
        for (int shade = 0; shade < 2; ++shade) {
            add(gm, lists[0][shade], distances[0][shade], shade == 1);
            add(lod, lists[1][shade], distances[1][shade], shade == 1);
        }
    }
}

const std::shared_ptr<Mesh>& Renderer::Impl::autoLod(const std::shared_ptr<Mesh>& mesh) {
    AutoLod& entry = autoLods[mesh.get()];
    // The map is keyed by address, which a new mesh may reuse after an old one is freed. Being
    // ordered before the other in neither direction means both pointers share one owner; an entry
    // just created has an empty owner and fails the test.
    bool same = !entry.owner.owner_before(mesh) && !mesh.owner_before(entry.owner) && !entry.owner.expired();
    if (!same) {
        entry.owner = mesh;
        // simplifyMesh needs the geometry in memory. It is brought back for the call and released
        // again only if it had been released before. The result is kept even when null, so a mesh
        // that yields none isn't tried again each frame.
        bool wasReleased = mesh->restoreGeometry();
        entry.mesh = simplifyMesh(*mesh);
        if (wasReleased) mesh->releaseGeometry();
    }
    return entry.mesh;
}

std::shared_ptr<Mesh> Renderer::Impl::meshAtDistance(const std::shared_ptr<Mesh>& mesh, float distance,
                                                     float scale) {
    // With a scale of 1, 49 metres gives level 0, 50 gives level 1 and 130 gives level 2. A scale
    // of 0.5 moves the steps to 25 and 60 metres.
    int level = 0;
    while (level < CoarserLods::kLevels && distance >= kCoarserDistances[level] * scale) ++level;
    if (level == 0) return mesh;
    CoarserLods& entry = coarserLods[mesh.get()];
    bool same = !entry.owner.owner_before(mesh) && !mesh.owner_before(entry.owner) && !entry.owner.expired();
    // Replaces the whole entry, so that copies made from an earlier mesh at this address go with
    // it.
    if (!same) entry = CoarserLods{mesh, {}, {}};
    // The wanted level, or the nearest finer one its generator makes.
    for (int l = level; l >= 1; --l) {
        // made records the attempt rather than its success, so a level that came out null isn't
        // generated again on each call.
        if (!entry.made[l - 1]) {
            entry.levels[l - 1] = coarserMesh(*mesh, l);
            entry.made[l - 1] = true;
        }
        if (entry.levels[l - 1]) return entry.levels[l - 1];
    }
    return mesh;
}

// Runs between gatherGeometry and the upload, since it appends to matrices. draws already holds
// the instanced sets, and the merged singles join them before the sort. Three crates sharing mesh,
// material and program plus one skinned figure add two draws, with counts of 3 and 1.
void Renderer::Impl::buildDraws(const Pass&) {
    // Renderers that share a mesh and a material become one instanced draw.
    std::sort(opaque.begin(), opaque.end(), mergeBefore);
    for (size_t i = 0; i < opaque.size();) {
        DrawItem d = opaque[i];
        d.firstMatrix = uint32_t(matrices.size());
        matrices.push_back(opaque[i].model);
        size_t j = i + 1;
        // A skinned item stays alone because its part poses are uniforms, which hold for a whole
        // draw call.
        if (!d.skinned)
            while (j < opaque.size() && !opaque[j].skinned && opaque[j].material == d.material &&
                   opaque[j].mesh == d.mesh && opaque[j].program == d.program) {
                matrices.push_back(opaque[j].model);
                ++j;
            }
        d.matrixCount = uint32_t(j - i);
        draws.push_back(d);
        i = j;
    }
    std::stable_sort(draws.begin(), draws.end(), opaqueBefore);
    std::sort(transparent.begin(), transparent.end(), transparentBefore);
    // Transparent renderers aren't merged, as that would break their back to front order; each
    // gets a single matrix. Items that already have a count are instanced sets, whose matrices are
    // in place.
    for (DrawItem& d : transparent)
        if (d.matrixCount == 0) {
            d.firstMatrix = uint32_t(matrices.size());
            d.matrixCount = 1;
            matrices.push_back(d.model);
        }
}

void Renderer::Impl::drawGeometry(const std::vector<DrawItem>& items, const gl::StreamSlice& slice,
                                  bool shadowPass) {
    for (const DrawItem& d : items) issue(d, slice, shadowPass);
}

void Renderer::Impl::issue(const DrawItem& d, const gl::StreamSlice& slice, bool shadowPass) {
    const Material& m = *d.material;
    gl::Program* p;
    if (shadowPass) {
        // Two shadow programs are enough, skinned and not, each built the first time it is needed.
        uint32_t key = d.skinned ? 1u : 0u;
        auto it = shadowPrograms.find(key);
        if (it == shadowPrograms.end())
            it = shadowPrograms
                     .emplace(key, gl::Program(
                                       "shadow", std::string(shaders::kFrameBlock) + shaders::kShadowVertex,
                                       shaders::kShadowFragment, d.skinned ? "#define SKINNED\n" : ""))
                     .first;
        p = &it->second;
        if (!p->valid()) return;
        state.useProgram(p->id());
        p->set("u_lightViewProj", shadowMatrixRaw);
    } else {
        p = &litProgram(d.program);
        if (!p->valid()) return;
        // Uniforms stay with their program, so they are sent again only when the program, the
        // material or its version differs from the last draw. This must be evaluated before
        // useProgram, after which the program would always match.
        bool changed = state.program != p->id() || lastMaterial != &m || lastMaterialVersion != m.version();
        state.useProgram(p->id());
        if (changed) {
            p->set("u_color", m.color());
            p->set("u_emission",
                   m.isKeywordEnabled("_EMISSION") ? Vec3(m.getColor("_EmissionColor")) : Vec3(0.0f));
            p->set("u_cutoff", m.getFloat("_Cutoff", 0.5f));
            p->set("u_glossiness", m.getFloat("_Glossiness", 0.0f));
            state.bindTexture(0, gpuTexture(m.getTexture("_MainTex")));
            lastMaterial = &m;
            lastMaterialVersion = m.version();
        }
        state.setCull(m.doubleSided ? gl::Cull::None : gl::Cull::Back);
        BlendMode blend = m.blend();
        state.setBlend(blend == BlendMode::Opaque     ? gl::Blend::Off
                       : blend == BlendMode::Additive ? gl::Blend::Additive
                                                      : gl::Blend::Alpha);
        // Transparent surfaces are still hidden by what stands in front, but write no depth, so
        // they don't hide what is drawn after them.
        state.setDepth(true, !m.isTransparent());
    }
    if (d.skinned) {
        Mat4 parts[32];
        // Slot 0 stays the identity and the poses start at slot 1, so at most 31 are used. With
        // three poses, slots 1 to 3 are filled and 4 to 31 are the identity.
        parts[0] = Mat4(1.0f);
        const std::vector<Mat4>& poses = d.skinned->partPoses();
        for (int i = 1; i < 32; ++i)
            parts[i] = size_t(i - 1) < poses.size() ? poses[size_t(i - 1)] : Mat4(1.0f);
        glUniformMatrix4fv(p->location("u_parts"), 32, GL_FALSE, &parts[0][0][0]);
    }
    state.bindVao(d.mesh->vao);
    // glVertexAttribPointer captures the buffer bound at the time of the call, so this comes
    // first. Attributes 5 to 8 take the matrix's four columns, 16 bytes apart. The run is selected
    // by byte offset, a firstMatrix of 10 starting 640 bytes into the slice, and so the pointers
    // are set anew for each draw.
    glBindBuffer(GL_ARRAY_BUFFER, slice.buffer);
    GLintptr base = slice.offset + GLintptr(d.firstMatrix) * GLintptr(sizeof(Mat4));
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(5 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<void*>(base + GLintptr(c) * 16));
    glDrawElementsInstanced(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            GLsizei(d.matrixCount));
    ++gl::drawCalls;
    building.triangles += int(d.mesh->indexCount / 3) * int(d.matrixCount);
}

// Returns the cached cells while the renderer's version and its object's matrix are unchanged, and
// rebuilds them all otherwise. A set on an object that moves every frame is therefore rebuilt
// every frame.
InstanceCells& Renderer::Impl::cellsFor(const InstancedMeshRenderer& r) {
    InstanceCells& c = instanceCells[&r];
    const Mat4& object = r.transform().localToWorld();
    auto& self = const_cast<InstancedMeshRenderer&>(r);
    // The cache is keyed by address, which another renderer may take over later. Comparing life
    // tokens shows whether this is still the one the cells were built for.
    bool fresh = !c.alive.expired() && c.alive.lock() == self.lifeToken().watch().lock();
    if (fresh && c.version == r.version() && c.objectMatrix == object) return c;

    c.alive = self.lifeToken().watch();
    c.version = r.version();
    c.objectMatrix = object;
    c.matrices.clear();
    c.spheres.clear();
    c.cells.clear();
    const Mesh& mesh = *r.mesh;
    Vec3 localCentre = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
    // Half the box's diagonal, so a sphere about its centre encloses the mesh however it is
    // turned.
    float radius = glm::length(mesh.boundsMax - mesh.boundsMin) * 0.5f;
    c.meshRadius = radius;
    // The first three columns' lengths are the object's scale on each axis. Taking the largest
    // keeps the spheres big enough under uneven scale: a mesh radius of 2, an instance scale of
    // 0.5 and an object scale of (1, 3, 1) give 3.
    float objectScale =
        std::max({glm::length(Vec3(object[0])), glm::length(Vec3(object[1])), glm::length(Vec3(object[2]))});

    struct Placed {
        Mat4 m;
        Vec3 centre;
        float radius;
    };
    // An ordered map, so the cells come out in the same order on each rebuild from the same
    // instances, and keepDraw keeps choosing the same ones.
    std::map<std::pair<int, int>, std::vector<Placed>> byCell;
    for (const MeshInstance& inst : r.instances()) {
        Mat4 m = object * glm::translate(Mat4(1.0f), inst.position) *
                 glm::mat4_cast(quatFromEuler(Vec3(0.0f, inst.rotationY, 0.0f))) *
                 glm::scale(Mat4(1.0f), Vec3(inst.scale));
        Vec3 centre = Vec3(m * Vec4(localCentre, 1.0f));
        // floor rather than a plain cast, which would round towards zero and put -5 and 5 in the
        // same cell; here they fall in -1 and 0. Height plays no part, so a cell is a column of
        // whatever height its instances reach.
        auto key =
            std::make_pair(int(std::floor(centre.x / kCellSize)), int(std::floor(centre.z / kCellSize)));
        byCell[key].push_back({m, centre, radius * inst.scale * objectScale});
    }
    for (auto& [key, list] : byCell) {
        InstanceCells::Cell cell;
        // Each cell owns one unbroken run, at the same indices in matrices and spheres.
        // gatherGeometry relies on both: it copies whole runs and looks up spheres by matrix
        // index.
        cell.first = uint32_t(c.matrices.size());
        cell.count = uint32_t(list.size());
        // Starts from the first sphere because the loop only widens the box. A cell exists only
        // once something was put in it, so list[0] is there.
        cell.bounds = Bounds{list[0].centre - Vec3(list[0].radius), list[0].centre + Vec3(list[0].radius)};
        cell.minRadius = list[0].radius;
        for (const Placed& p : list) {
            c.matrices.push_back(p.m);
            c.spheres.emplace_back(p.centre, p.radius);
            cell.minRadius = std::min(cell.minRadius, p.radius);
            cell.bounds.min = glm::min(cell.bounds.min, p.centre - Vec3(p.radius));
            cell.bounds.max = glm::max(cell.bounds.max, p.centre + Vec3(p.radius));
        }
        c.cells.push_back(cell);
    }
    return c;
}

}  // namespace hunt::render
