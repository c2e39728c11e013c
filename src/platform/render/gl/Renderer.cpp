/*
 * Keeps the renderer's GL objects and carries a frame from its first clear to the window. Meshes
 * and textures are uploaded when first asked for and cached by the asset's address, with a weak
 * owner to tell when the asset has gone. beginFrame clears the scene picture once; the end of the
 * GUI phase draws that picture and the UI onto the window, and the end of the frame publishes the
 * counters and swaps. The GL calls need a current context, and the state cache is reset as each
 * frame begins.
 */
#include "platform/render/gl/Renderer.h"

#include "platform/content/Mesh.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/RendererImpl.h"
#include "platform/render/gl/Shaders.h"
#include "platform/render/gl/Window.h"
#include "platform/ui/Screen.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

namespace hunt::render {

namespace {

/// Interleaved vertex: position, normal, colour (bytes), uv, part index.
struct PackedVertex {
    // 12 + 12 + 4 + 8 + 4 = 40 bytes, which is also the stride gpuMesh gives GL. A new field needs
    // an attribute pointer there and a new figure in the size check.
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
    float part;
};
static_assert(sizeof(PackedVertex) == 40, "PackedVertex must stay tightly packed");

uint8_t toByte(float v) { return uint8_t(std::lround(clamp01(v) * 255.0f)); }

// Puts the shared uniform block in front of the shader body. Programs made this way can read what
// uploadFrame writes; the full-screen and UI ones are built without it.
std::string joinShader(const char* body) { return std::string(shaders::kFrameBlock) + body; }

}  // namespace

// Thread CPU time leaves out the time spent waiting for llvmpipe's drawing threads.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// ---- Construction --------------------------------------------------------------------------------

Renderer::Impl::Impl(Engine& e, Window& w) : engine(e), window(w) {
    stream = std::make_unique<gl::StreamBuffer>();
    glGenBuffers(1, &frameUbo);
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameUbo);
    // Core-profile GL will not draw without a vertex array bound, so full-screen passes, which
    // read no vertex buffer, bind this empty one.
    glGenVertexArrays(1, &emptyVao);

    // A unit quad of corners (-0.5..0.5) for particles and blob shadows, drawn instanced.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    const uint16_t quad[] = {0, 1, 2, 0, 2, 3};
    glGenVertexArrays(1, &quadVao);
    glBindVertexArray(quadVao);
    glGenBuffers(1, &quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glGenBuffers(1, &quadIbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    // Attributes 1 to 3 step once per instance. Their pointers are left unset here, so a draw with
    // this quad has to point them at its instance data first.
    for (GLuint a = 1; a <= 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    // gpuTexture returns this texture for a null one, so draws have something to bind. The nearest
    // filters matter: GL's default minifying filter wants mipmaps, and with a single level the
    // texture would be incomplete and not read as white.
    glActiveTexture(GL_TEXTURE0 + gl::kScratchUnit);
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenSamplers(1, &linearSampler);
    glSamplerParameteri(linearSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(linearSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(linearSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(linearSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    sky = gl::Program("sky", joinShader(shaders::kSkyVertex), joinShader(shaders::kSkyFragment));
    water = gl::Program("water", joinShader(shaders::kWaterVertex), joinShader(shaders::kWaterFragment));
    particle =
        gl::Program("particle", joinShader(shaders::kParticleVertex), joinShader(shaders::kParticleFragment));
    blob = gl::Program("blob", joinShader(shaders::kBlobVertex), joinShader(shaders::kBlobFragment));
    copy = gl::Program("copy", shaders::kFullscreenVertex, shaders::kCopyFragment);
    screenCopy = gl::Program("present", shaders::kFullscreenVertex, shaders::kPresentFragment);
    ambientOcclusion = gl::Program("ao", shaders::kFullscreenVertex,
                                   std::string(shaders::kOcclusion) + shaders::kAmbientOcclusionFragment);
    bloomExtract = gl::Program("bloom", shaders::kFullscreenVertex, shaders::kBloomExtractFragment);
    blur = gl::Program("blur", shaders::kFullscreenVertex, shaders::kBlurFragment);
    fxaa = gl::Program("fxaa", shaders::kFullscreenVertex, shaders::kFxaaFragment);
    ui = gl::Program("ui", shaders::kUiVertex, shaders::kUiFragment, "#define FILLS\n");
    uiPlain = gl::Program("ui plain", shaders::kUiVertex, shaders::kUiFragment);

    // The water surface: a grid, so fog and waves vary across it.
    {
        std::vector<float> verts;
        std::vector<uint32_t> idx;
        const int n = 16;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                verts.insert(verts.end(), {float(i) / n - 0.5f, 0.0f, float(j) / n - 0.5f});
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // A row holds n + 1 = 17 vertices, so the cell at i = 0, j = 1 has a = 17, b = 18,
                // c = 34 and d = 35. The triangles a-c-b and b-c-d share the edge b-c and wind the
                // same way.
                uint32_t a = uint32_t(j * (n + 1) + i), b = a + 1, c = a + uint32_t(n + 1), d = c + 1;
                idx.insert(idx.end(), {a, c, b, b, c, d});
            }
        glGenVertexArrays(1, &waterGrid.vao);
        glBindVertexArray(waterGrid.vao);
        glGenBuffers(1, &waterGrid.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, waterGrid.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
        glGenBuffers(1, &waterGrid.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, waterGrid.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
        waterGrid.indexCount = GLsizei(idx.size());
        glBindVertexArray(0);
    }

    font = Font::openDefault();
    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    // One UI vertex is 2 + 2 + 2 + 4 + 4 = 14 floats, 56 bytes. Each attribute pointer remembers
    // the array buffer bound at the time of the call, so uiVbo has to be bound above although it
    // has no storage yet.
    const GLsizei stride = 14 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(10 * sizeof(float)));
    glBindVertexArray(0);

    canCopyImages = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");

    // Front faces wind clockwise once the view mirrors Z (see Camera::viewMatrix).
    glFrontFace(GL_CW);
    gl::checkErrors("renderer set-up");
}

// Needs the GL context still current. Programs and the stream buffer are not deleted here; they
// are members whose own destructors run after this body.
Renderer::Impl::~Impl() {
    for (auto& [mesh, g] : meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [tex, g] : textures) {
        // For a render target, id is only a second name for target.color, which release() deletes.
        // Deleting id as well would free the same name twice.
        if (g.id && !g.target.valid()) gl::deleteTextures(1, &g.id);
        g.target.release();
    }
    for (gl::RenderTarget* t : {&sceneTarget, &ping, &bloomA, &bloomB, &reflection}) t->release();
    glDeleteSamplers(1, &linearSampler);
    for (auto& [water, sight] : waterSight)
        if (sight.query) glDeleteQueries(1, &sight.query);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowDepth) gl::deleteTextures(1, &shadowDepth);
    if (stillShadowFbo) glDeleteFramebuffers(1, &stillShadowFbo);
    if (stillShadowDepth) gl::deleteTextures(1, &stillShadowDepth);
    glDeleteVertexArrays(1, &waterGrid.vao);
    glDeleteBuffers(1, &waterGrid.vbo);
    glDeleteBuffers(1, &waterGrid.ibo);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteBuffers(1, &quadVbo);
    glDeleteBuffers(1, &quadIbo);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteBuffers(1, &uiVbo);
    glDeleteBuffers(1, &uiIbo);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteBuffers(1, &frameUbo);
    gl::deleteTextures(1, &whiteTexture);
    if (fontTexture) gl::deleteTextures(1, &fontTexture);
}

// ---- Resources ---------------------------------------------------------------------------------

gl::Program& Renderer::Impl::litProgram(uint32_t variant) {
    // Makes each lit variant once, at the first request for it. A variant that fails to compile is
    // stored as well, so later requests get the invalid program back instead of compiling it
    // again.
    auto it = litPrograms.find(variant);
    if (it != litPrograms.end()) return it->second;
    std::string defines;
    if (variant & kVariantUnlit) defines += "#define UNLIT\n";
    if (variant & kVariantSkinned) defines += "#define SKINNED\n";
    if (variant & kVariantAlphaTest) defines += "#define ALPHA_TEST\n";
    if (variant & kVariantShadows) defines += "#define SHADOWS\n";
    if (variant & kVariantTexture) defines += "#define TEXTURE\n";
    if (variant & kVariantGloss) defines += "#define GLOSS\n";
    gl::Program p("lit", joinShader(shaders::kLitVertex), joinShader(shaders::kLitFragment), defines);
    if (p.valid()) {
        // Sampler units are part of the program's own state, so setting them once is enough.
        // glUseProgram goes round the cache here, so the cached program is marked unknown;
        // otherwise the next useProgram could skip a bind that is needed.
        glUseProgram(p.id());
        glUniform1i(p.location("u_mainTex"), 0);
        glUniform1i(p.location("u_shadowMap"), 3);
        state.program = ~0u;
    }
    return litPrograms.emplace(variant, std::move(p)).first->second;
}

// Returns the cached GPU copy, uploading it first if needed, or null for a missing or empty mesh.
// The key is the mesh's address, which a new mesh can get after the old one is freed, so the weak
// owner is compared too: if neither orders before the other they share ownership, and an expired
// owner never matches.
GpuMesh* Renderer::Impl::gpuMesh(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->indexCount() == 0) return nullptr;
    GpuMesh& g = meshes[mesh.get()];
    bool same = !g.owner.owner_before(mesh) && !mesh.owner_before(g.owner) && !g.owner.expired();
    if (same && g.vertexCount == mesh->vertexCount() && size_t(g.indexCount) == mesh->indexCount()) return &g;
    // Another renderer may have released them already.
    mesh->restoreGeometry();

    // 0 marks a vertex in no part and part p is stored as p + 1, so the second part's vertices get
    // 2. A vertex used by two parts takes the later one. Index ranges are cut off at the end of
    // the index list.
    std::vector<float> part(mesh->vertices.size(), 0.0f);
    for (size_t p = 0; p < mesh->parts.size(); ++p) {
        const MeshPart& mp = mesh->parts[p];
        for (uint32_t i = mp.firstIndex; i < mp.firstIndex + mp.indexCount && i < mesh->indices.size(); ++i)
            part[mesh->indices[i]] = float(p + 1);
    }
    std::vector<PackedVertex> packed(mesh->vertices.size());
    for (size_t i = 0; i < packed.size(); ++i) {
        const MeshVertex& v = mesh->vertices[i];
        PackedVertex& o = packed[i];
        std::memcpy(o.position, &v.position[0], 12);
        std::memcpy(o.normal, &v.normal[0], 12);
        for (int k = 0; k < 4; ++k) o.color[k] = toByte(v.color[k]);
        o.uv[0] = v.uv.x;
        o.uv[1] = v.uv.y;
        o.part = part[i];
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    state.bindVao(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(packed.size() * sizeof(PackedVertex)), packed.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * 4), mesh->indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(PackedVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, part)));
    // Columns of the per-instance model matrix; their buffer offsets are set at each draw.
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(5 + c);
        glVertexAttribDivisor(5 + c, 1);
    }
    // The counts are kept because the mesh's own arrays are let go of below. The next call
    // compares them with what the mesh still reports, and everything read from the arrays has to
    // be read before that release.
    g.owner = mesh;
    g.indexCount = GLsizei(mesh->indices.size());
    g.vertexCount = mesh->vertices.size();
    g.serial = ++meshSerial;
    // The GPU's copy is the one drawn from now on.
    mesh->releaseGeometry();
    return &g;
}

// Returns a name that can be bound: white for a missing texture, the colour picture for a render
// target, otherwise the cached upload. The owner test guards against reused addresses as in
// gpuMesh, and a changed version() uploads again into the same GL texture.
GLuint Renderer::Impl::gpuTexture(const std::shared_ptr<Texture>& texture) {
    if (!texture) return whiteTexture;
    if (texture->isRenderTarget()) {
        gl::RenderTarget* t = renderTargetFor(texture);
        return t ? t->color : whiteTexture;
    }
    GpuTexture& g = textures[texture.get()];
    bool same = !g.owner.owner_before(texture) && !texture.owner_before(g.owner) && !g.owner.expired();
    if (same && g.version == texture->version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    state.bindForUpload(g.id);
    // Rows are packed without padding. With GL's default alignment of 4, an alpha texture 5 pixels
    // wide would be read at 8 bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An alpha-only texture is one channel on the GPU too, read as black with that alpha.
    const bool alpha = texture->alphaOnly();
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture->width(), texture->height(), 0,
                 alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, texture->pixels().data());
    const GLint blackAlpha[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
    const GLint asIs[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, alpha ? blackAlpha : asIs);
    GLint mag = texture->linearFilter ? GL_LINEAR : GL_NEAREST;
    // Only the minifying filter may name mipmaps. A texture without them gets the plain filter, as
    // a mipmap filter over a single level leaves it incomplete.
    GLint min = texture->mipmaps
                    ? (texture->linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                    : mag;
    if (texture->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.owner = texture;
    g.version = texture->version();
    return g.id;
}

// Finds or makes the GPU side of a render target; null for other textures. If the address now
// belongs to a different texture, the old target is released first. ensure() may remake the target
// after a size change, so id is copied again on each call. The target is asked for with depth.
gl::RenderTarget* Renderer::Impl::renderTargetFor(const std::shared_ptr<Texture>& texture) {
    if (!texture || !texture->isRenderTarget()) return nullptr;
    GpuTexture& g = textures[texture.get()];
    bool same = !g.owner.owner_before(texture) && !texture.owner_before(g.owner) && !g.owner.expired();
    if (!same) g.target.release();
    g.owner = texture;
    g.target.ensure(texture->width(), texture->height(), true, texture->linearFilter);
    g.id = g.target.color;
    return &g.target;
}

// The caches hold assets only by weak pointers, so an entry outlives its asset until this runs and
// deletes its GL objects. erase() gives the next entry, so the iterator is moved on only when
// nothing was erased.
void Renderer::Impl::sweepCaches() {
    // Meshes and textures whose assets are gone, and cells of removed instanced renderers.
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired()) {
            if (it->second.target.valid())
                it->second.target.release();
            else if (it->second.id)
                gl::deleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = instanceCells.begin(); it != instanceCells.end();)
        it = it->second.alive.expired() ? instanceCells.erase(it) : std::next(it);
    for (auto it = autoLods.begin(); it != autoLods.end();)
        it = it->second.owner.expired() ? autoLods.erase(it) : std::next(it);
    for (auto it = coarserLods.begin(); it != coarserLods.end();)
        it = it->second.owner.expired() ? coarserLods.erase(it) : std::next(it);
}

// Fills the uniform block for one pass. It has to run before that pass's draws and again when the
// view changes; draws already issued keep the values they were issued with.
void Renderer::Impl::uploadFrame(const Pass& pass, const Vec4& viewport, Scene& scene, bool shadows) {
    RenderWorld& world = scene.system<RenderWorld>();
    const RenderSettings& rs = world.renderSettings() ? *world.renderSettings() : RenderSettings::defaults();
    FrameBlock f;
    f.view = pass.view;
    f.proj = pass.proj;
    f.viewProj = pass.viewProj;
    f.shadowMatrix = shadowMatrix;
    f.cameraPos = Vec4(pass.cameraPos, float(std::fmod(engine.time().gameTime(), 3600.0)));
    if (Light* sun = world.sun()) {
        // Points towards the sun, hence the minus. w is 1 with a sun and 0 without one, where the
        // direction falls back to straight up and the light to black.
        f.sunDir = Vec4(-glm::normalize(sun->direction()), 1.0f);
        f.sunColor = Vec4(Vec3(sun->color) * sun->intensity, 1.0f);
    } else {
        f.sunDir = Vec4(0, 1, 0, 0);
        f.sunColor = Vec4(0.0f);
    }
    f.ambient = rs.ambientLight;
    f.fogColor = rs.fogColor;
    f.fogParams = Vec4(rs.fogStartDistance, rs.fogEndDistance, rs.fog ? 1.0f : 0.0f, shadows ? 0.7f : 0.0f);
    // With the plane (0, 0, 0, 1) each point has distance 1, so an ordinary view clips nothing.
    f.clipPlane = pass.reflection ? pass.clipPlane : Vec4(0, 0, 0, 1);
    f.viewport = viewport;
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof f, &f);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameUbo);
}

// ---- Frame ---------------------------------------------------------------------------------------

void Renderer::Impl::beginFrame() {
    // Later calls in the same frame return here until present() clears the flag, so what the
    // cameras have drawn is not wiped.
    if (frameBegun) return;
    frameBegun = true;
    building = RenderStats{};
    gl::drawCalls = 0;
    state.reset();
    glFrontFace(GL_CW);
    state.frontCw = 1;
    screenW = window.drawableWidth();
    screenH = window.drawableHeight();
    engine.service<Screen>().setSize(screenW, screenH);
    const QualityPreset& q = engine.service<QualitySettings>().preset();
    // A scale of 0.75 on 1920 by 1080 gives 1440 by 810; the floor of 1 keeps a tiny window from
    // asking for an empty target.
    int sw = std::max(1, int(std::lround(float(screenW) * q.renderScale)));
    int sh = std::max(1, int(std::lround(float(screenH) * q.renderScale)));
    // A smaller picture is filtered as it is stretched onto the screen.
    sceneTarget.ensure(sw, sh, true, sw != screenW || sh != screenH);
    stream->beginFrame();
    shadowReady = false;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.fbo);
    glViewport(0, 0, sw, sh);
    // glClear obeys the scissor box and the depth mask, so both are put right before it; otherwise
    // part of the old picture could remain.
    glDisable(GL_SCISSOR_TEST);
    state.setDepth(true, true);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Every 300 frames, about five seconds at 60 a second. It follows state.reset(), so the cache
    // holds no vertex array name that the sweep could delete and GL hand out again.
    if (engine.time().frameCount() % 300 == 0) sweepCaches();
}

void Renderer::Impl::composeFrame() {
    beginFrame();
    // Straight onto the window: the cameras' picture, scaled to the screen, under the UI. Every
    // full-screen copy costs a software rasteriser dearly, so there is no picture in between; a
    // screenshot composes the frame again into a target of its own (readFrame).
    composeInto(0, screenW, screenH);
    composed = true;
}

// The common state of passes that cover their viewport with one triangle. Depth is left off, so a
// caller followed by scene drawing turns it back on, as runEffects and blit do.
void Renderer::Impl::fullScreenPassState() {
    state.setDepth(false, false);
    state.setBlend(gl::Blend::Off);
    state.setCull(gl::Cull::None);
    state.bindVao(emptyVao);
}

// Serves the window, which is fbo 0, and the screenshot target alike. Blending is off, so the
// scene picture replaces what was there and no clear is needed; the UI goes over it afterwards.
void Renderer::Impl::composeInto(GLuint fbo, int width, int height) {
    // A textured triangle over the screen rather than glBlitFramebuffer: llvmpipe's blit cost
    // several times the CPU of drawing the same pixels.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    fullScreenPassState();
    state.useProgram(screenCopy.id());
    screenCopy.set("u_source", 0);
    screenCopy.set("u_srcRect", Vec4(0.0f, 0.0f, 1.0f, 1.0f));
    state.bindTexture(0, sceneTarget.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++gl::drawCalls;
    drawUi(fbo, width, height);
}

void Renderer::Impl::present() {
    if (!frameBegun) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::checkErrors("frame");
    building.drawCalls = gl::drawCalls;
    building.cpuSeconds = cpu;
    building.prepareSeconds = prepare;
    building.width = screenW;
    building.height = screenH;
    stats = building;
    cpu = 0.0;
    prepare = 0.0;
    frameBegun = false;
    window.swap();
    // The first frame builds only the programs it draws with; the scene's other surfaces follow, one
    // a frame, so a later first use seldom waits for one and a broken shader still shows within a
    // few frames. Effect passes build when a camera's chain first needs them (each composite
    // variant did already): a pass no chain runs, such as the idle chain's copy, costs no memory.
    if (presentedOnce) buildNextProgram();
    presentedOnce = true;
    // Programs are built now and then (a new material, a change of weather); between those the
    // compiler's working state and code would stay resident.
    compilerCode.frameEnded(gl::releaseCompilerIfUsed());
}

// Builds at most one program per call. A program whose build failed is no longer waiting either,
// so a broken shader does not hold up those behind it.
void Renderer::Impl::buildNextProgram() {
    for (gl::Program* p : {&uiPlain, &ui, &screenCopy, &sky, &blob, &particle, &water})
        if (!p->built()) {
            p->build();
            return;
        }
}

// ---- Renderer ------------------------------------------------------------------------------------

Renderer::Renderer(Engine& engine, Window& window) : m(std::make_unique<Impl>(engine, window)) {}
Renderer::~Renderer() = default;

void Renderer::drawCamera(RenderWorld& world, Camera& camera) {
    CpuTimer t(m->cpu);
    m->drawCamera(world, camera);
}

// Runs the pending chain only if it belongs to this camera; another camera's is left waiting.
void Renderer::finishCamera(RenderWorld& world, Camera& camera) {
    CpuTimer t(m->cpu);
    if (m->pending.camera == &camera) m->runEffects();
    (void)world;
}

bool Renderer::supportsShader(const std::string& shader) const { return shader == "color_correction"; }

void Renderer::blit(const std::shared_ptr<Texture>& source, const Material& material, Camera& camera) {
    CpuTimer t(m->cpu);
    m->blit(source, material, camera);
}

void Renderer::onPhase(FramePhase phase, float) {
    // Composing waits for the end of the GUI phase because it draws the UI as well. Phases other
    // than these two are ignored.
    if (phase == FramePhase::GuiEnd) {
        CpuTimer t(m->cpu);
        m->composeFrame();
    } else if (phase == FramePhase::EndOfFrame) {
        CpuTimer t(m->cpu);
        m->present();
    }
}

const RenderStats& Renderer::stats() const { return m->stats; }
void Renderer::finish() { glFinish(); }
Window& Renderer::window() { return m->window; }

// Returns RGBA rows from the bottom up, or an empty list with both sizes 0 when nothing has been
// composed. Composing again adds to the draw count. A call after the next frame has begun would
// read that frame's picture instead.
std::vector<uint8_t> Renderer::readFrame(int& width, int& height) {
    if (!m->composed || !m->sceneTarget.valid()) {
        width = height = 0;
        return {};
    }
    // The last frame again: its scene picture is kept until the next frame begins, and its UI is
    // drawn from the same state.
    width = m->screenW;
    height = m->screenH;
    // A target of its own for the read, let go of again: screenshots are rare, and a screen-sized
    // target kept for them would stay resident all game.
    gl::RenderTarget frame;
    frame.ensure(width, height, false);
    m->composeInto(frame.fbo, width, height);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // RenderTarget has no destructor that frees its GL objects, so they would leak without this
    // call.
    frame.release();
    // The screen shows no alpha; blended surfaces leave some in the scene's picture.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

bool Renderer::saveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels = readFrame(w, h);
    if (w == 0 || h == 0) {
        log::warn("RENDER", "screenshot '" + path + "': no frame has been drawn yet");
        return false;
    }
    // GL reads rows from the bottom; PNG stores them from the top.
    const size_t row = size_t(w) * 4;
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < h; ++y) std::memcpy(&flipped[size_t(y) * row], &pixels[size_t(h - 1 - y) * row], row);
    if (!stbi_write_png(path.c_str(), w, h, 4, flipped.data(), int(row))) {
        log::warn("RENDER", "screenshot '" + path + "' could not be written");
        return false;
    }
    return true;
}

Renderer& installRenderer(Engine& engine, Window& window) {
    // Sets the size before the renderer exists, so code that asks Screen before the first frame
    // already finds the window's.
    engine.service<Screen>().setSize(window.drawableWidth(), window.drawableHeight());
    return engine.emplaceServiceAs<RenderBackend, Renderer>(engine, window);
}

// Null without a current engine or an installed backend. The cast is unchecked, so the
// RenderBackend registered with the engine has to be a Renderer, as installRenderer makes it.
Renderer* activeRenderer() {
    Engine* e = Engine::tryCurrent();
    return e ? static_cast<Renderer*>(e->findService<RenderBackend>()) : nullptr;
}

bool saveScreenshot(const std::string& path) {
    Renderer* r = activeRenderer();
    if (!r) {
        log::warn("RENDER", "screenshot '" + path + "': no renderer (headless run)");
        return false;
    }
    return r->saveScreenshot(path);
}

}  // namespace hunt::render
