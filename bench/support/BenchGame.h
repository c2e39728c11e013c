#pragma once
// BenchGame: a game's engine for a benchmark, made as a run of the program makes it, headless, on a
// data folder of its own that goes with it.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace hunt {

class Engine;
class Scene;

class BenchGame {
public:
    /// The data folder is hunt-bench-NAME-PID in the temporary folder.
    explicit BenchGame(std::string_view name);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    Engine& engine() { return *m_engine; }
    /// Loads `scene` at once and plays its first frame.
    Scene& load(const std::string& scene);
    /// Leaves for an empty scene and plays its first frame, so the next load starts from nothing.
    void leave();

private:
    std::filesystem::path m_dir;
    std::unique_ptr<Engine> m_engine;
};

}  // namespace hunt
