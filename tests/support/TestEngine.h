#pragma once
// TestEngine: a headless engine for tests: a temporary data folder, a fixed frame time (1/60 s),
// a fixed seed, and every engine service placed as the program places them (boot::placeServices):
// the shipped settings, the stores in the data folder (with the cheapest key derivation), the
// content scenes and templates. Scenes come from content or from a
// JSON string; time is stepped explicitly.
//
//   TestEngine t;
//   t.loadSceneJson(R"({"objects": [{"name": "A", "components": [{"type": "counter"}]}]})");
//   t.step(10);
//   EXPECT_EQ(t.get<counter>("A").updates, 10);

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace hunt::testing {

struct TestEngineOptions {
    uint64_t seed = 12345;
    float frameTime = 1.0f / 60.0f;
    /// Runs after the services are placed and before any scene loads (replace services here).
    std::function<void(Engine&, const std::filesystem::path& dataDir)> install;
};

class TestEngine {
public:
    explicit TestEngine(TestEngineOptions options = {});
    ~TestEngine();

    Engine& engine() { return *m_engine; }
    Time& time() { return m_engine->time(); }
    /// The running scene. There must be one.
    Scene& scene();
    const std::filesystem::path& dataDir() const { return m_dataDir; }
    float frameTime() const { return m_options.frameTime; }

    /// Loads a content scene and steps one frame so that it runs.
    Scene& loadScene(std::string_view nameOrIndex);
    /// Loads a scene from JSON text (written to a file in the data folder) and steps one frame.
    Scene& loadSceneJson(const std::string& json, const std::string& fileName = "test_scene.json");
    /// An empty running scene, for tests that build objects in code.
    Scene& emptyScene();

    void step(int frames = 1);
    /// Steps whole frames until at least `seconds` of real time have passed.
    void stepSeconds(double seconds);
    /// Steps until `done()` holds or `maxFrames` have run; returns whether it held.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 10000);

    /// The object at a path in the running scene; fails the test when there is none.
    SceneObject& find(std::string_view path);
    template <class T>
    T& get(std::string_view path) {
        T* c = find(path).getComponent<T>();
        if (!c) fail("no such component on " + std::string(path));
        return *c;
    }

private:
    [[noreturn]] void fail(const std::string& message);

    TestEngineOptions m_options;
    std::filesystem::path m_dataDir;
    std::unique_ptr<Engine> m_engine;
};

}  // namespace hunt::testing
