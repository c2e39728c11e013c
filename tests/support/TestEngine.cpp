/*
 * Runs an engine over a data folder of its own and advances it only when a test asks. A scene load
 * is requested first, one frame is stepped to carry it out, and then the scene manager's error is
 * taken, so a bad scene stops the test at the load. fail() both records a test failure and throws,
 * which lets scene() and find() return references with no null case for callers.
 */
#include "TestEngine.h"

#include "platform/boot/EngineServices.h"
#include "platform/content/ContentPaths.h"
#include "platform/core/Log.h"
#include "platform/store/Settings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace hunt::testing {

namespace {
std::filesystem::path freshDataDir() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at the same time, the counter separates
    // engines within one process. A folder left by an earlier process with the same id is emptied
    // below.
    auto dir = std::filesystem::temp_directory_path() /
               ("hunt-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

TestEngine::TestEngine(TestEngineOptions options) : m_options(std::move(options)), m_dataDir(freshDataDir()) {
    // The log is shared by the whole process, so events of an earlier test would otherwise show up
    // in this one.
    EventLog::instance().clear();
    m_engine = std::make_unique<Engine>(EngineOptions{m_options.seed, true});
    boot::ServiceOptions services{m_dataDir, {}};
    services.save.kdfLimits = KdfLimits::minimum();
    boot::placeServices(*m_engine, Settings::load(content::contentPath("settings.json")), services);
    if (m_options.install) m_options.install(*m_engine, m_dataDir);
}

TestEngine::~TestEngine() {
    m_engine.reset();
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, as a destructor must not
    // throw.
    std::filesystem::remove_all(m_dataDir, ignored);
}

void TestEngine::fail(const std::string& message) {
    ADD_FAILURE() << message;
    throw std::runtime_error(message);
}

Scene& TestEngine::scene() {
    Scene* s = m_engine->activeScene();
    if (!s) fail("no scene is running");
    return *s;
}

Scene& TestEngine::loadScene(std::string_view nameOrIndex) {
    // Only digits means an index: "3" is loaded as the number 3, while "Level3" and an empty
    // string go in as names.
    bool numeric = !nameOrIndex.empty() && std::all_of(nameOrIndex.begin(), nameOrIndex.end(), ::isdigit);
    bool queued = numeric ? m_engine->scenes().loadScene(std::stoi(std::string(nameOrIndex)))
                          : m_engine->scenes().loadScene(nameOrIndex);
    if (!queued) fail("cannot load scene " + std::string(nameOrIndex));
    step();
    if (auto error = m_engine->scenes().takeError()) fail(*error);
    return scene();
}

Scene& TestEngine::loadSceneJson(const std::string& json, const std::string& fileName) {
    auto file = m_dataDir / fileName;
    std::ofstream(file) << json;
    m_engine->scenes().loadSceneFile(file.string());
    step();
    if (auto error = m_engine->scenes().takeError()) fail(*error);
    return scene();
}

Scene& TestEngine::emptyScene() { return loadSceneJson(R"({"objects": []})", "empty.json"); }

void TestEngine::step(int frames) {
    for (int i = 0; i < frames; ++i) m_engine->runFrame(m_options.frameTime);
}

void TestEngine::stepSeconds(double seconds) {
    // The small tolerance keeps rounding in the summed frame times from costing an extra frame.
    double end = m_engine->time().realTime() + seconds - 1e-9;
    while (m_engine->time().realTime() < end) step();
}

bool TestEngine::stepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
    }
    // The last step may have met the condition; with maxFrames at 0 this is the only check.
    return done();
}

SceneObject& TestEngine::find(std::string_view path) {
    SceneObject* o = scene().find(path);
    if (!o) fail("no object at " + std::string(path));
    return *o;
}

}  // namespace hunt::testing
