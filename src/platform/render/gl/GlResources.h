#pragma once
// GL building blocks of the backend (internal to platform/render): shader programs built from
// sources with defines, render targets, a per-frame streaming buffer, and a small state cache so
// that draws change only what differs from the previous one. Draw calls go through `drawCalls`
// counting.

#include "platform/core/Math.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hunt::render::gl {

/// A linked program; uniform locations are looked up once and kept. It compiles and links when it
/// is first used (valid, id, location) or built, so a program no frame has drawn with yet costs
/// nothing at start-up.
class Program {
public:
    Program() = default;
    /// Keeps the sources for the build.
    Program(std::string_view name, std::string vertex, std::string fragment, std::string defines = {});
    Program(Program&& other) noexcept;
    Program& operator=(Program&& other) noexcept;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    /// Compiles and links, once; logs the compiler's message and leaves the program invalid on error.
    void build();
    bool built() const { return !m_sources; }
    bool valid() {
        build();
        return m_id != 0;
    }
    GLuint id() {
        build();
        return m_id;
    }
    GLint location(const char* uniform);

    void set(const char* name, float v) { glUniform1f(location(name), v); }
    void set(const char* name, int v) { glUniform1i(location(name), v); }
    void set(const char* name, const Vec2& v) { glUniform2f(location(name), v.x, v.y); }
    void set(const char* name, const Vec3& v) { glUniform3f(location(name), v.x, v.y, v.z); }
    void set(const char* name, const Vec4& v) { glUniform4f(location(name), v.x, v.y, v.z, v.w); }
    void set(const char* name, const Mat4& m) { glUniformMatrix4fv(location(name), 1, GL_FALSE, &m[0][0]); }
    /// Binds the program's "Frame" uniform block to binding point 0, if it has one.
    void bindFrameBlock();

private:
    struct Sources {
        std::string name, vertex, fragment, defines;
    };
    GLuint m_id = 0;
    std::unique_ptr<Sources> m_sources;  // until built
    std::unordered_map<std::string, GLint> m_locations;
};

/// Texture unit that creating textures binds to, so making one never disturbs the units that
/// draws sample (and the state cache's view of them).
inline constexpr int kScratchUnit = 7;

/// A framebuffer with a colour texture and optionally a depth texture.
struct RenderTarget {
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    bool hasDepth = false;

    /// (Re)makes the target when the size or depth need changed. `linear` filters the colour.
    void ensure(int w, int h, bool withDepth, bool linear = true);
    void release();
    bool valid() const { return fbo != 0; }
};

/// Where a write went: the buffer object and the byte offset in it.
struct StreamSlice {
    GLuint buffer = 0;
    GLintptr offset = 0;
};

/// One big vertex buffer written front to back during a frame and orphaned at the next one. A write
/// that does not fit moves to a new, larger buffer; the old one stays valid for the draws that use it.
class StreamBuffer {
public:
    /// Starts small: a frame's instance matrices and particles take a few hundred kilobytes, and
    /// each frame's orphaned storage is a fresh allocation the driver fills.
    explicit StreamBuffer(size_t initialBytes = 512u << 10);
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    void beginFrame();
    /// Copies `bytes` into the buffer (16-byte aligned) and says where they are.
    StreamSlice write(const void* data, size_t bytes);

private:
    GLuint m_id = 0;
    size_t m_capacity = 0;
    size_t m_cursor = 0;
    std::vector<GLuint> m_retired;
};

enum class Cull { Back, None, Front };
enum class Blend { Off, Alpha, Additive, Premultiplied };

/// Remembers the GL state it set so repeated draws skip redundant calls.
struct StateCache {
    // -1 and ~0u: not known, set on the next request.
    GLuint program = ~0u;
    GLuint vao = ~0u;
    int cull = -1;
    int blend = -1;
    int depthTest = -1;
    int depthWrite = -1;
    GLuint textures[8] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
    uint64_t textureEpoch = 0;
    int frontCw = -1;

    void reset();
    void useProgram(GLuint id);
    void bindVao(GLuint id);
    void setCull(Cull c);
    void setBlend(Blend b);
    void setDepth(bool test, bool write);
    void bindTexture(int unit, GLuint texture);
    /// Binds `texture` on the scratch unit and leaves it active, for glTexImage2D and friends.
    void bindForUpload(GLuint texture);
    /// Mirrored views (water reflections) flip the winding of front faces.
    void setFrontFaceClockwise(bool cw);
};

/// Draw calls issued since the counter was last cleared (the benchmark's figure).
extern int drawCalls;

/// Deletes textures. GL unbinds a deleted texture and may hand its name out again, so the state
/// cache forgets what it knows of the units after any deletion.
void deleteTextures(GLsizei count, const GLuint* ids);

/// Logs GL errors raised since the last check, tagged with `where`; returns true if there were any.
bool checkErrors(const char* where);

/// Lets the driver free its shader compiler's working state (Mesa's library of built-in functions,
/// a few megabytes) if a program was built since the last call. The next build makes it again,
/// in about a millisecond. Returns whether a program was built.
bool releaseCompilerIfUsed();

}  // namespace hunt::render::gl
