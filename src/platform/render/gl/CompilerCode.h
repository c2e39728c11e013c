#pragma once
// The software renderer (Mesa's llvmpipe) compiles every shader and every new combination of
// render state with LLVM, whose code is the largest part of the game's resident memory once a
// hunt is loaded (about 50 MB), and which runs again only when something new is drawn.
// CompilerCode lets those pages go once the compiler has been idle a while: the pages stay in the
// system's file cache, so the next compile maps them back without reading the disk.

#include <cstdint>
#include <future>

namespace hunt::render::gl {

class CompilerCode {
public:
    /// Frames the compiler must stay idle before its code is let go: the variants a new scene
    /// needs are compiled over its first few frames, and each would bring the code straight back.
    static constexpr int kIdleFrames = 120;

    CompilerCode() = default;
    CompilerCode(const CompilerCode&) = delete;
    CompilerCode& operator=(const CompilerCode&) = delete;
    ~CompilerCode();

    /// Call once a frame, saying whether a program was built in it.
    void frameEnded(bool compiled);

private:
    int m_idleFrames = 0;
    bool m_resident = true;
    /// Unmapping 100 MB of mappings takes a few milliseconds, so a worker does it.
    std::future<void> m_release;
};

/// Unmaps the resident pages of the loaded LLVM library's code (never its data, which the loader
/// relocated). Returns the bytes of the mappings advised; 0 where there is no such library.
std::uint64_t releaseCompilerCode();

}  // namespace hunt::render::gl
