/*
 * Finds the content and generated folders from an environment variable when it is set and not
 * empty, otherwise from the compile-time macro of the same name; the environment is read again on
 * each call.
 */
#include "platform/content/ContentPaths.h"

#include <cstdlib>

namespace hunt::content {

std::filesystem::path contentDir() {
    if (const char* env = std::getenv("HUNT_CONTENT_DIR"); env && *env) return env;
    return HUNT_CONTENT_DIR;
}

std::filesystem::path generatedDir() {
    if (const char* env = std::getenv("HUNT_GENERATED_DIR"); env && *env) return env;
    return HUNT_GENERATED_DIR;
}

std::filesystem::path contentPath(const std::string& relative) { return contentDir() / relative; }

}  // namespace hunt::content
