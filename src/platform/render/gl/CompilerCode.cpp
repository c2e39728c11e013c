#include "platform/render/gl/CompilerCode.h"

#include <cstdio>
#include <cstring>
#include <sys/mman.h>

namespace hunt::render::gl {

CompilerCode::~CompilerCode() {
    if (m_release.valid()) m_release.wait();
}

void CompilerCode::frameEnded(bool compiled) {
    if (compiled) {
        m_idleFrames = 0;
        m_resident = true;
        return;
    }
    if (!m_resident || ++m_idleFrames < kIdleFrames) return;
    // A compile on the main thread meanwhile only maps back the pages it runs.
    if (m_release.valid()) m_release.wait();
    m_release = std::async(std::launch::async, [] { releaseCompilerCode(); });
    m_resident = false;
}

std::uint64_t releaseCompilerCode() {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return 0;
    std::uint64_t advised = 0;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long start = 0, end = 0;
        char perms[5] = {};
        int pathAt = 0;
        if (std::sscanf(line, "%lx-%lx %4s %*s %*s %*s %n", &start, &end, perms, &pathAt) < 3) continue;
        // Only code: a private text mapping is never written, so dropping its pages loses nothing
        // and they come back from the file. Data pages may hold the loader's relocations.
        if (std::strcmp(perms, "r-xp") != 0 || !std::strstr(line + pathAt, "/libLLVM")) continue;
        if (::madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED) == 0)
            advised += end - start;
    }
    std::fclose(maps);
    return advised;
}

}  // namespace hunt::render::gl
