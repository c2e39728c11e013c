# System libraries, all from Debian's packages (scripts/install-deps installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(pugixml REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(Bullet REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)

pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# Debian's cpp-httplib is a compiled library with its own build flags (TLS, compression); the
# pkg-config file carries both, so a user of httplib.h links and builds as the library was built.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(glm REQUIRED)

# Header-only packages that ship no CMake or pkg-config file of their own, and names of our own
# for the others.
add_library(hunt_stb INTERFACE)
target_include_directories(hunt_stb SYSTEM INTERFACE /usr/include/stb)
add_library(hunt_cli11 INTERFACE)
target_link_libraries(hunt_cli11 INTERFACE CLI11::CLI11)
add_library(hunt_httplib INTERFACE)
target_link_libraries(hunt_httplib INTERFACE PkgConfig::HTTPLIB Threads::Threads)

add_library(hunt_bullet INTERFACE)
target_include_directories(hunt_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(hunt_bullet INTERFACE ${BULLET_LIBRARIES})

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
add_library(hunt_recast INTERFACE)
target_include_directories(hunt_recast SYSTEM INTERFACE "${RECAST_INCLUDE_DIR}")
target_link_libraries(hunt_recast INTERFACE "${RECAST_LIB}" "${DETOUR_LIB}")
