/*
 * Splits each scene change into a request and a later switch, so the running scene is never
 * destroyed in the middle of its own calls to loadScene. Requests only fill m_pending or m_async,
 * one slot each, where a newer request replaces the older; processPending then reads, builds and
 * activates. A failed load goes through fail, which leaves the running scene in place and keeps
 * the latest message for takeError.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <stdexcept>

namespace hunt {

SceneManager::SceneManager(Engine& engine) : m_engine(engine) {}
SceneManager::~SceneManager() { unloadAll(); }

// A second call finds both pointers empty and does nothing, so the destructor may follow an
// explicit unload.
void SceneManager::unloadAll() {
    m_async.reset();
    m_active.reset();
}

void SceneManager::fail(const std::string& message) {
    log::error("SCENE", message);
    m_error = message;
}

std::optional<std::string> SceneManager::takeError() {
    std::optional<std::string> e;
    // Swapping with an empty optional hands the message out and clears the member in one step.
    e.swap(m_error);
    return e;
}

bool SceneManager::queue(std::optional<SceneRef> ref, std::string_view what) {
    if (!m_source) {
        fail("no scene source to load " + std::string(what) + " from");
        return false;
    }
    if (!ref) {
        fail("no scene " + std::string(what) + " in the scene index");
        return false;
    }
    m_pending = std::move(ref);
    return true;
}

bool SceneManager::loadScene(int buildIndex) {
    // The test here only avoids a call through null; queue tests the source again and reports it
    // as the cause.
    return queue(m_source ? m_source->byIndex(buildIndex) : std::nullopt,
                 "at index " + std::to_string(buildIndex));
}

bool SceneManager::loadScene(std::string_view name) {
    return queue(m_source ? m_source->byName(name) : std::nullopt, "named '" + std::string(name) + "'");
}

bool SceneManager::loadSceneFile(const std::string& path) {
    // The index stays -1 and the path doubles as the scene's name.
    SceneRef ref;
    ref.file = path;
    ref.name = path;
    return queue(ref, "'" + path + "'");
}

bool SceneManager::reloadActive() {
    if (!m_active) return false;
    SceneRef ref;
    // Taken from the running scene rather than looked up, so a scene loaded from a file outside
    // the index reloads too.
    ref.index = m_active->buildIndex();
    ref.name = m_active->name();
    ref.file = m_active->file();
    return queue(ref, "'" + ref.name + "'");
}

std::shared_ptr<AsyncLoad> SceneManager::queueAsync(std::optional<SceneRef> ref, std::string_view what) {
    auto load = std::make_shared<AsyncLoad>();
    // The caller gets a handle even on refusal, with failed() already true. It is not stored in
    // m_async, so a background load in flight goes on.
    if (!m_source || !ref) {
        fail("no scene " + std::string(what) + " in the scene index");
        load->m_failed = true;
        return load;
    }
    load->m_scene = *ref;
    m_async = load;
    return load;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int buildIndex) {
    return queueAsync(m_source ? m_source->byIndex(buildIndex) : std::nullopt,
                      "at index " + std::to_string(buildIndex));
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
    return queueAsync(m_source ? m_source->byName(name) : std::nullopt, "named '" + std::string(name) + "'");
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneFileAsync(const std::string& path) {
    SceneRef ref;
    ref.file = path;
    ref.name = path;
    return queueAsync(ref, "'" + path + "'");
}

std::unique_ptr<Scene> SceneManager::buildNow(const SceneRef& ref) {
    // Runs while the old scene is still active: a throw becomes an error message and null, and no
    // switch follows.
    try {
        std::unique_ptr<SceneDocument> doc = m_source->read(ref);
        auto scene = std::make_unique<Scene>(m_engine, ref.name, ref.index);
        scene->setFile(ref.file);
        m_source->build(*doc, *scene);
        return scene;
    } catch (const std::exception& e) {
        fail(e.what());
        return nullptr;
    }
}

void SceneManager::switchTo(std::unique_ptr<Scene> scene) {
    // The old scene's components see onDestroy before the new scene's wake.
    m_active.reset();
    // Set before activate, so components that wake in the new scene already find it through
    // active().
    m_active = std::move(scene);
    ++m_loadCount;
    EventLog::instance().record("scene", {{"name", m_active->name()}, {"index", m_active->buildIndex()}});
    m_active->activate();
}

void SceneManager::processPending() {
    if (m_pending) {
        SceneRef ref = std::move(*m_pending);
        // Emptied before the build, so a loadScene call made while the new scene wakes stays
        // queued for the next frame.
        m_pending.reset();
        // A load at once overtakes a background load still in flight.
        if (m_async) {
            m_async->m_failed = true;
            m_async.reset();
        }
        if (auto scene = buildNow(ref)) switchTo(std::move(scene));
        return;
    }
    if (!m_async) return;
    AsyncLoad& load = *m_async;
    try {
        // Each call does one stage: progress goes to 0.5 after the read, 0.9 after the build and 1
        // at the switch. The m_built test is needed because the build drops the document, and
        // without it the read would run again.
        if (!load.m_document && !load.m_built) {
            load.m_document = m_source->read(load.m_scene);
            load.m_progress = 0.5f;
            return;
        }
        if (!load.m_built) {
            auto scene = std::make_unique<Scene>(m_engine, load.m_scene.name, load.m_scene.index);
            scene->setFile(load.m_scene.file);
            m_source->build(*load.m_document, *scene);
            load.m_document.reset();
            load.m_built = std::move(scene);
            load.m_progress = 0.9f;
            return;
        }
    } catch (const std::exception& e) {
        fail(e.what());
        // Marked before the reset, which may free the load if no caller holds the handle.
        load.m_failed = true;
        m_async.reset();
        return;
    }
    if (load.allowSceneActivation) {
        // Holds the load alive once m_async is cleared. Clearing it before the switch leaves the
        // slot free for a background load started by the waking scene.
        std::shared_ptr<AsyncLoad> keep = m_async;
        m_async.reset();
        keep->m_progress = 1.0f;
        keep->m_done = true;
        switchTo(std::move(keep->m_built));
    }
}

}  // namespace hunt
