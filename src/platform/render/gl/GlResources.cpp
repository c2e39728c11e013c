/*
 * Owns the GL objects drawing needs and avoids redundant GL calls. A Program keeps its sources
 * until the first location() or build(), then compiles once; a RenderTarget recreates its
 * attachments when its size or depth use changes; a StreamBuffer hands out slices of one buffer
 * that is restarted each frame; and StateCache skips calls that would set what is already set. Two
 * globals tie them together: the texture epoch tells caches that ids have been deleted, and the
 * compiler flag records that a build took place. Apart from constructing a Program, nearly
 * everything here needs a current GL context.
 */
#include "platform/render/gl/GlResources.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace hunt::render::gl {

int drawCalls = 0;

namespace {
// Moves with every deleteTextures() call; StateCache::bindTexture() compares it with the value it
// last saw.
uint64_t g_textureEpoch = 1;
bool g_compilerUsed = false;
}  // namespace

// GL unbinds a deleted texture and may reuse its id. If texture 7 is deleted and a new one is also
// called 7, a cache that still remembers 7 would skip a bind that is needed. Delete textures
// through here so that the epoch moves.
void deleteTextures(GLsizei count, const GLuint* ids) {
    glDeleteTextures(count, ids);
    ++g_textureEpoch;
}

namespace {

GLuint compile(GLenum stage, std::string_view name, const std::string& source, const std::string& defines) {
    // The version line must come first; defines go right after it.
    std::string text = source;
    std::string header = "#version 330 core\n" + defines + "\n#line 1\n";
    // A second version line further down would be an error, so the source's own one is cut off.
    if (text.rfind("#version", 0) == 0) text = text.substr(text.find('\n') + 1);
    text = header + text;
    GLuint s = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[4096];
        glGetShaderInfoLog(s, sizeof message, nullptr, message);
        log::error("RENDER", std::string("shader '") + std::string(name) + "' (" +
                                 (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile: " + message);
        glDeleteShader(s);
        // GL never uses 0 as a shader name, so it can stand for failure.
        return 0;
    }
    return s;
}

}  // namespace

// Makes no GL call: a program that is never used is never compiled. A non-null `m_sources` means
// the build is still to come.
Program::Program(std::string_view name, std::string vertex, std::string fragment, std::string defines)
    : m_sources(std::make_unique<Sources>(
          Sources{std::string(name), std::move(vertex), std::move(fragment), std::move(defines)})) {}

void Program::build() {
    if (!m_sources) return;
    g_compilerUsed = true;
    // Taking the sources out makes this a single attempt. After a failure `m_id` stays 0 and later
    // calls return at the top, so a broken shader is logged once rather than every frame, and the
    // text is freed either way.
    const std::unique_ptr<Sources> sources = std::move(m_sources);
    const std::string& name = sources->name;
    GLuint vs = compile(GL_VERTEX_SHADER, name, sources->vertex, sources->defines);
    GLuint fs = compile(GL_FRAGMENT_SHADER, name, sources->fragment, sources->defines);
    // Both stages have been compiled by now, so errors in both are logged; a stage that did
    // succeed must still be deleted.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return;
    }
    m_id = glCreateProgram();
    glAttachShader(m_id, vs);
    glAttachShader(m_id, fs);
    glLinkProgram(m_id);
    // Deleting an attached shader only marks it; GL frees it along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[4096];
        glGetProgramInfoLog(m_id, sizeof message, nullptr, message);
        log::error("RENDER", "shader '" + name + "' does not link: " + message);
        glDeleteProgram(m_id);
        m_id = 0;
        return;
    }
    bindFrameBlock();
}

// The source is left with id 0, so its destructor does not delete the program that moved here.
Program::Program(Program&& other) noexcept
    : m_id(std::exchange(other.m_id, 0)),
      m_sources(std::move(other.m_sources)),
      m_locations(std::move(other.m_locations)) {}

Program& Program::operator=(Program&& other) noexcept {
    // Without this test, assigning a program to itself would delete it first.
    if (this != &other) {
        if (m_id) glDeleteProgram(m_id);
        m_id = std::exchange(other.m_id, 0);
        m_sources = std::move(other.m_sources);
        m_locations = std::move(other.m_locations);
    }
    return *this;
}

Program::~Program() {
    if (m_id) glDeleteProgram(m_id);
}

// Builds on first use, since locations exist only after linking. A result of -1 is remembered too,
// so a uniform the shader lacks is looked up only once.
GLint Program::location(const char* uniform) {
    build();
    auto it = m_locations.find(uniform);
    if (it != m_locations.end()) return it->second;
    GLint loc = glGetUniformLocation(m_id, uniform);
    m_locations.emplace(uniform, loc);
    return loc;
}

// Returns true once after one or more build attempts, whether or not the context offers the
// release call. Releasing is only a hint to the driver, and later compiles still work.
bool releaseCompilerIfUsed() {
    if (!std::exchange(g_compilerUsed, false)) return false;
    // Core since 4.1; the 3.3 contexts have it through the ES 2 compatibility extension.
    if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility"))
        glReleaseShaderCompiler();
    return true;
}

// GLSL 3.30 cannot name a binding point in the shader, so each linked program has its "Frame"
// block pointed at 0 here. Programs without the block are left alone.
void Program::bindFrameBlock() {
    GLuint index = glGetUniformBlockIndex(m_id, "Frame");
    if (index != GL_INVALID_INDEX) glUniformBlockBinding(m_id, index, 0);
}

// Creating a target leaves its framebuffer bound, while the early return changes no binding, so
// callers must bind `fbo` themselves. New contents are undefined until cleared or drawn.
void RenderTarget::ensure(int w, int h, bool withDepth, bool linear) {
    // A zero size, as from a collapsed window, would make the framebuffer incomplete.
    w = std::max(1, w);
    h = std::max(1, h);
    if (fbo && width == w && height == h && hasDepth == withDepth) return;
    // This has to come before the new size is stored, because release() sets width and height to
    // 0.
    release();
    width = w;
    height = h;
    hasDepth = withDepth;
    // Creation binds textures on the scratch unit, so those bound on the drawing units stay in
    // place.
    glActiveTexture(GL_TEXTURE0 + kScratchUnit);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps; with only level 0 present, the texture would
    // count as incomplete when sampled.
    GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (withDepth) {
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        log::error("RENDER", "render target " + std::to_string(w) + "x" + std::to_string(h) +
                                 " is incomplete (status " + std::to_string(status) + ")");
}

// Zeroed ids make a second call do nothing and make the next ensure() create everything again.
void RenderTarget::release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) deleteTextures(1, &color);
    if (depth) deleteTextures(1, &depth);
    fbo = color = depth = 0;
    width = height = 0;
}

StreamBuffer::StreamBuffer(size_t initialBytes) : m_capacity(initialBytes) {
    glGenBuffers(1, &m_id);
    glBindBuffer(GL_ARRAY_BUFFER, m_id);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_capacity), nullptr, GL_STREAM_DRAW);
}

StreamBuffer::~StreamBuffer() {
    if (m_id) glDeleteBuffers(1, &m_id);
    if (!m_retired.empty()) glDeleteBuffers(GLsizei(m_retired.size()), m_retired.data());
}

// Call before the frame's first write; slices handed out earlier no longer hold their data
// afterwards.
void StreamBuffer::beginFrame() {
    // GL keeps a deleted buffer's storage until the draws reading it are done.
    if (!m_retired.empty()) glDeleteBuffers(GLsizei(m_retired.size()), m_retired.data());
    m_retired.clear();
    // Orphaning hands the old storage to the driver while the GPU may still read it.
    glBindBuffer(GL_ARRAY_BUFFER, m_id);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_capacity), nullptr, GL_STREAM_DRAW);
    m_cursor = 0;
}

StreamSlice StreamBuffer::write(const void* data, size_t bytes) {
    // Rounds up to a multiple of 16: a cursor at 20 starts at 32, one at 16 stays there.
    size_t start = (m_cursor + 15) & ~size_t(15);
    if (start + bytes > m_capacity) {
        // Slices already returned this frame still name the old buffer, so it is kept until the
        // next beginFrame().
        m_retired.push_back(m_id);
        // Doubling keeps regrowth rare, and the second term covers one large write: a capacity of
        // 1024 with 3000 bytes to store becomes 6000.
        m_capacity = std::max(m_capacity * 2, bytes * 2);
        glGenBuffers(1, &m_id);
        glBindBuffer(GL_ARRAY_BUFFER, m_id);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_capacity), nullptr, GL_STREAM_DRAW);
        start = 0;
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_id);
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(start), GLsizeiptr(bytes), data);
    m_cursor = start + bytes;
    // The slice carries the buffer id because one frame's slices may lie in different buffers.
    return StreamSlice{m_id, GLintptr(start)};
}

void StateCache::reset() { *this = StateCache{}; }

// The comparison holds only while program changes go through this cache; a direct glUseProgram()
// would leave it out of date. The same applies to the other setters.
void StateCache::useProgram(GLuint id) {
    if (program == id) return;
    glUseProgram(id);
    program = id;
}

void StateCache::bindVao(GLuint id) {
    if (vao == id) return;
    glBindVertexArray(id);
    vao = id;
}

void StateCache::setCull(Cull c) {
    if (cull == int(c)) return;
    if (c == Cull::None)
        glDisable(GL_CULL_FACE);
    else {
        glEnable(GL_CULL_FACE);
        glCullFace(c == Cull::Back ? GL_BACK : GL_FRONT);
    }
    cull = int(c);
}

void StateCache::setBlend(Blend b) {
    if (blend == int(b)) return;
    if (b == Blend::Off)
        glDisable(GL_BLEND);
    else {
        glEnable(GL_BLEND);
        // Alpha blending gives the alpha channel its own factors so that coverage adds up in the
        // target: 0.5 over 0.5 gives 0.75, where the colour factors would give 0.5. The last
        // branch takes colours already multiplied by their alpha.
        if (b == Blend::Alpha)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else if (b == Blend::Additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    blend = int(b);
}

// GL writes no depth while the test is off, whatever the mask says. The mask also governs
// glClear(), so depth writes must be on before clearing depth.
void StateCache::setDepth(bool test, bool write) {
    if (depthTest != int(test)) {
        test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        depthTest = int(test);
    }
    if (depthWrite != int(write)) {
        glDepthMask(write ? GL_TRUE : GL_FALSE);
        depthWrite = int(write);
    }
}

void StateCache::bindTexture(int unit, GLuint texture) {
    if (textureEpoch != g_textureEpoch) {
        // After any deletion every unit is forgotten, not just those that held the texture; the
        // cost is one extra bind per unit.
        for (GLuint& t : textures) t = ~0u;
        textureEpoch = g_textureEpoch;
    }
    if (textures[unit] == texture) return;
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    textures[unit] = texture;
}

// Never skips the bind: the upload calls that follow act on the active unit, which may be another
// one even if this texture is already bound to the scratch unit.
void StateCache::bindForUpload(GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
    textures[kScratchUnit] = texture;
}

// A mirrored view reverses the winding of its triangles; switching the front face keeps culling on
// the correct side.
void StateCache::setFrontFaceClockwise(bool cw) {
    if (frontCw == int(cw)) return;
    glFrontFace(cw ? GL_CW : GL_CCW);
    frontCw = int(cw);
}

bool checkErrors(const char* where) {
    bool any = false;
    // GL can hold several error flags at once, so this reads until none is left. An error may stem
    // from any call since the previous check, not just from the place named by `where`.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        log::error(
            "RENDER", std::string("GL error 0x") + [&] {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%04x", e);
                return std::string(buf);
            }() + " at " + where);
        any = true;
    }
    return any;
}

}  // namespace hunt::render::gl
