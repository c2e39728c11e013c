#pragma once
// The renderer's inside (internal to platform/render), shared by its parts:
//   Renderer.cpp     frame lifecycle, targets, screenshots
//   SceneDraw.cpp    one camera pass: gathering, culling, batching, instanced cells, LODs
//   SceneSurfaces.cpp  sky, water and reflections, particles, blob shadows
//   ShadowMap.cpp    the sun's shadow map
//   PostEffects.cpp  image effect chains
//   UiDraw.cpp       canvases, the immediate-mode Gui, text

#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/CompilerCode.h"
#include "platform/render/gl/Font.h"
#include "platform/render/gl/GlResources.h"
#include "platform/render/gl/Renderer.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace hunt {
class Camera;
class ImageEffect;
class InstancedMeshRenderer;
class Light;
class Material;
class Mesh;
class ParticleSystem;
class RenderSettings;
class Scene;
class SkinnedMeshRenderer;
class Sprite;
class Texture;
class Water;
struct GuiDrawItem;
struct UiDrawItem;
}  // namespace hunt

namespace hunt::render {

/// Seconds of CPU this thread has used.
double threadSeconds();

/// Adds the thread CPU time of its scope to a total.
class CpuTimer {
public:
    explicit CpuTimer(double& total) : m_total(total), m_start(threadSeconds()) {}
    ~CpuTimer() { m_total += threadSeconds() - m_start; }
    CpuTimer(const CpuTimer&) = delete;
    CpuTimer& operator=(const CpuTimer&) = delete;

private:
    double& m_total;
    double m_start;
};

/// The six planes of a view volume, inward normals (xyz) and offsets (w).
struct Frustum {
    Vec4 planes[6];
    static Frustum fromMatrix(const Mat4& viewProj);
    bool intersects(const Bounds& b) const;
    /// The box lies wholly inside.
    bool contains(const Bounds& b) const;
    bool intersectsSphere(const Vec4& sphere) const;
};

struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    size_t vertexCount = 0;
    uint32_t serial = 0;
};

struct GpuTexture {
    std::weak_ptr<const Texture> owner;
    GLuint id = 0;
    uint64_t version = 0;
    gl::RenderTarget target;
};

/// An instanced renderer's instances as world matrices, sorted into square cells for culling.
struct InstanceCells {
    struct Cell {
        Bounds bounds;
        uint32_t first = 0;
        uint32_t count = 0;
        /// Smallest bounding-sphere radius of the cell's instances.
        float minRadius = 0.0f;
    };
    std::weak_ptr<char> alive;
    uint64_t version = 0;
    Mat4 objectMatrix{0.0f};
    std::vector<Mat4> matrices;
    /// Bounding sphere per instance: centre and radius.
    std::vector<Vec4> spheres;
    std::vector<Cell> cells;
    float meshRadius = 0.0f;
};

/// The std140 "Frame" block, in the shaders' order.
/// A mesh's far-away copy, made once (null when simplifying would not pay).
struct AutoLod {
    std::weak_ptr<const Mesh> owner;
    std::shared_ptr<Mesh> mesh;
};

/// A mesh's coarser copies from its generator (MeshLod.h), made on first use.
struct CoarserLods {
    static constexpr int kLevels = 2;
    std::weak_ptr<const Mesh> owner;
    std::shared_ptr<Mesh> levels[kLevels];
    bool made[kLevels] = {false, false};
};

struct FrameBlock {
    Mat4 view, proj, viewProj, shadowMatrix;
    Vec4 cameraPos, sunDir, sunColor, ambient, fogColor, fogParams, clipPlane, viewport;
};

/// One pass of the scene from one point of view.
struct Pass {
    Mat4 view{1.0f}, proj{1.0f}, viewProj{1.0f};
    Vec3 cameraPos{0.0f};
    Frustum frustum{};
    LayerMask mask = ~LayerMask(0);
    float farClip = 1000.0f;
    /// Mirrored in a water surface: winding flips, geometry below `clipPlane` is cut.
    bool reflection = false;
    Vec4 clipPlane{0.0f};
    /// Draws sky, water, particles and blob shadows (off for reflections' cheap version: on).
    bool drawSky = true;
    bool drawTransparent = true;
    bool receiveShadows = false;
    float drawDistanceScale = 1.0f;
    Vec4 viewport{0.0f};
    /// Pixels per metre at one metre's distance (0: orthographic, no size culling).
    float projScale = 0.0f;
    /// Instances whose bounding sphere looks smaller than this radius in pixels are not drawn.
    float minScreenRadius = 1.0f;
    /// Below this radius in pixels instances thin out (0: all drawn).
    float detailPixels = 0.0f;
    /// Factor on the distances where far meshes turn coarser.
    float lodDistanceScale = 1.0f;
};

/// Geometry waiting to be drawn in a pass.
struct DrawItem {
    const Material* material = nullptr;
    GpuMesh* mesh = nullptr;
    const SkinnedMeshRenderer* skinned = nullptr;
    /// The single renderer drawn (null for instanced sets).
    const MeshRenderer* renderer = nullptr;
    Mat4 model{1.0f};
    float distance = 0.0f;
    uint32_t program = 0;
    /// For instanced draws: a run of matrices in the pass's matrix list.
    uint32_t firstMatrix = 0;
    uint32_t matrixCount = 0;
};

struct Renderer::Impl {
    Impl(Engine& e, Window& w);
    ~Impl();

    Engine& engine;
    Window& window;
    gl::StateCache state;
    std::unique_ptr<gl::StreamBuffer> stream;
    GLuint frameUbo = 0;
    GLuint emptyVao = 0;
    GLuint quadVao = 0, quadVbo = 0, quadIbo = 0;

    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    std::unordered_map<const InstancedMeshRenderer*, InstanceCells> instanceCells;
    std::unordered_map<const Mesh*, AutoLod> autoLods;
    std::unordered_map<const Mesh*, CoarserLods> coarserLods;
    uint32_t meshSerial = 0;
    GLuint whiteTexture = 0;

    std::unordered_map<uint32_t, gl::Program> litPrograms;
    std::unordered_map<uint32_t, gl::Program> shadowPrograms;
    std::unordered_map<uint32_t, gl::Program> compositePrograms;
    gl::Program sky, water, particle, blob, copy, screenCopy, ambientOcclusion, bloomExtract, blur, fxaa, ui,
        uiPlain;
    GpuMesh waterGrid;

    // Targets: the cameras' picture (at the render scale), the effect chains' spare buffer (with a
    // depth once a camera has drawn into it), bloom buffers, the sun's shadows.
    gl::RenderTarget sceneTarget, ping, bloomA, bloomB, reflection;
    /// Bilinear, clamped: how effect passes read their source, whatever the source's own filter.
    GLuint linearSampler = 0;
    // The map the scene reads (shadowTexture) is the still casters' map when nothing moves in it,
    // else a copy of that with the moving casters drawn over it (ShadowMap.cpp).
    GLuint shadowFbo = 0, shadowDepth = 0;
    GLuint stillShadowFbo = 0, stillShadowDepth = 0;
    GLuint shadowTexture = 0;
    int shadowSize = 0;
    bool shadowReady = false;
    /// The still casters' map needs glCopyImageSubData (GL 4.3 or ARB_copy_image).
    bool canCopyImages = false;
    /// What the maps hold (the light's matrix and the casters' meshes and places): the still map,
    /// the still and moving casters in shadowTexture, and the still ones the frame before.
    std::vector<std::byte> stillContents, heldStill, heldMoving, lastStill, nextStill, nextMoving;
    struct CasterMotion {
        Mat4 model{1.0f};
        uint64_t stillSince = 0;
    };
    /// Where each single caster stood and since which frame.
    std::unordered_map<const MeshRenderer*, CasterMotion> casterMotion, nextCasterMotion;
    std::vector<DrawItem> movingCasters;
    /// World to the shadow map's texture space, and to its clip space.
    Mat4 shadowMatrix{1.0f};
    Mat4 shadowMatrixRaw{1.0f};
    uint64_t shadowFrame = ~uint64_t(0);
    const Water* reflectionWater = nullptr;
    /// Whether each water surface showed any pixel when last drawn (an occlusion query read a
    /// frame late), so a lake hidden behind the hills costs no reflection.
    struct WaterSight {
        GLuint query = 0;
        bool pending = false;
        bool visible = true;
        uint64_t frame = ~uint64_t(0);
    };
    std::unordered_map<const Water*, WaterSight> waterSight;
    uint64_t reflectionFrame = ~uint64_t(0);
    /// The material whose values the current program holds.
    const Material* lastMaterial = nullptr;
    uint64_t lastMaterialVersion = 0;

    // The frame in progress.
    bool frameBegun = false;
    /// A frame has been put on the window (so readFrame has a picture to give).
    bool composed = false;
    bool presentedOnce = false;
    gl::CompilerCode compilerCode;
    int screenW = 0, screenH = 0;
    RenderStats stats, building;
    /// CPU seconds of the frame so far, all of it and the renderer's own part.
    double cpu = 0.0;
    double prepare = 0.0;
    /// The camera whose effects run at finishCamera, and where its picture goes.
    struct PendingChain {
        const Camera* camera = nullptr;
        std::vector<ImageEffect*> effects;
        gl::RenderTarget* output = nullptr;
        /// Where the camera drew: `output` itself, or the spare buffer.
        gl::RenderTarget* picture = nullptr;
        Vec4 viewport{0.0f};
        float nearClip = 0.3f, farClip = 1000.0f, projScale = 1.0f;
        /// The view's half extent at 1 m (x, y), and the fog its picture was drawn with.
        Vec2 viewRay{1.0f};
        Vec3 fog{0.0f};  // start, end, on
    } pending;

    // Scratch kept between frames so passes do not allocate.
    std::vector<DrawItem> opaque, transparent, draws;
    std::vector<Mat4> matrices;
    std::vector<float> particleData;
    std::vector<float> blobData;

    // UI.
    std::unique_ptr<Font> font;
    GLuint fontTexture = 0;
    uint64_t fontVersion = 0;
    std::vector<float> uiVertices;
    std::vector<uint32_t> uiIndices;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    /// A quad of the batch fills only part of itself (a bar, a clock): the batch draws with `ui`,
    /// else with `uiPlain`, which llvmpipe spares the fill tests (it runs every branch per pixel).
    bool uiFills = false;
    /// Pixels of the framebuffer the UI draws on.
    Vec2 uiSize{1.0f};

    // ---- Renderer.cpp
    void beginFrame();
    void composeFrame();
    /// The scene picture scaled onto a framebuffer (0: the window) of that size, the UI over it.
    void composeInto(GLuint fbo, int width, int height);
    /// The state of a pass that draws one triangle over the target: no depth, blending or culling.
    void fullScreenPassState();
    void present();
    /// Builds one of the scene surfaces' programs not built yet (see present).
    void buildNextProgram();
    /// Draws `texture` over the whole of a target (0: the window), scaled to its size.
    void copyToTarget(GLuint texture, GLuint fbo, int width, int height);
    gl::Program& litProgram(uint32_t variant);
    GpuMesh* gpuMesh(const std::shared_ptr<Mesh>& mesh);
    GLuint gpuTexture(const std::shared_ptr<Texture>& texture);
    gl::RenderTarget* renderTargetFor(const std::shared_ptr<Texture>& texture);
    void uploadFrame(const Pass& pass, const Vec4& viewport, Scene& scene, bool shadows);
    void sweepCaches();

    // ---- SceneDraw.cpp
    void drawCamera(RenderWorld& world, Camera& camera);
    void drawPass(RenderWorld& world, const Pass& pass);
    void gatherGeometry(RenderWorld& world, const Pass& pass, bool castersOnly);
    void drawGeometry(const std::vector<DrawItem>& items, const gl::StreamSlice& slice, bool shadowPass);
    void buildDraws(const Pass& pass);
    void drawSky(RenderWorld& world, const Pass& pass);
    void drawWater(RenderWorld& world, const Pass& pass);
    void drawParticles(RenderWorld& world, const Pass& pass);
    void drawBlobShadows(RenderWorld& world, const Pass& pass);
    void renderReflections(RenderWorld& world, const Pass& main);

    // ---- ShadowMap.cpp
    void renderShadows(RenderWorld& world, const Pass& main);
    /// Moves the single casters that moved within the last frames (and skinned ones) from
    /// `opaque` to `movingCasters`.
    void separateMovingCasters();
    void drawShadowCasters(GLuint fbo, const std::vector<DrawItem>& items, const gl::StreamSlice& slice,
                           bool clear);
    InstanceCells& cellsFor(const InstancedMeshRenderer& r);
    /// The simplified copy of `mesh` for far instances, or null.
    const std::shared_ptr<Mesh>& autoLod(const std::shared_ptr<Mesh>& mesh);
    /// What a single renderer's mesh draws as at `distance` metres: itself near, its generator's
    /// coarser copies farther out.
    std::shared_ptr<Mesh> meshAtDistance(const std::shared_ptr<Mesh>& mesh, float distance, float scale);
    void issue(const DrawItem& d, const gl::StreamSlice& matrices, bool shadowPass);

    // ---- PostEffects.cpp
    std::vector<ImageEffect*> effectsFor(RenderWorld& world, const Camera& camera) const;
    /// Passes the chain of `effects` runs (0: none, its picture is copied through).
    int effectPasses(const std::vector<ImageEffect*>& effects);
    void runEffects();
    /// The combined per-pixel pass with the effects `bits` names, made on first use.
    gl::Program& compositeProgram(uint32_t bits);
    void blit(const std::shared_ptr<Texture>& source, const Material& material, Camera& camera);

    // ---- UiDraw.cpp
    void drawUi(GLuint fbo, int width, int height);
    void flushUi(GLuint imageTexture);
    void addSprite(const Rect& rect, const Color& color, const std::shared_ptr<Sprite>& sprite,
                   int fillMethod, float fillAmount, int fillOrigin, bool clockwise, const Vec4& uvRect,
                   GLuint& boundImage);
    void addText(const std::string& text, const Rect& rect, const Color& color, float fontSize,
                 int horizontal, int vertical, bool wrap);
    void addQuad(const Vec2& p0, const Vec2& p1, const Vec2& uv0, const Vec2& uv1, const Vec2& l0,
                 const Vec2& l1, const Color& color, const Vec4& params);
};

/// Metres around the point the camera looks at that the sun's shadow map covers (each way).
inline constexpr float kShadowRange = 45.0f;
/// Metres beyond a surface that its reads of the shadow map may reach: the lit shader reads 8 cm
/// along the normal (against acne on slopes); the rest is a margin.
inline constexpr float kShadowReadReach = 0.2f;

/// Variant bits of the lit shader.
enum LitVariant : uint32_t {
    kVariantUnlit = 1u << 0,
    kVariantSkinned = 1u << 1,
    kVariantAlphaTest = 1u << 2,
    kVariantShadows = 1u << 3,
    /// The material has a main texture, and a highlight (glossiness above 0). llvmpipe runs both
    /// sides of a branch on a uniform for every pixel, so what a material lacks is left out.
    kVariantTexture = 1u << 4,
    kVariantGloss = 1u << 5,
};

}  // namespace hunt::render
