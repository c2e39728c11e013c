#pragma once
// SceneManager: which scene runs, and the switch to the next. A load "at once" switches at the end
// of the frame (the engine makes the switch at the start of the next). A background load reads and
// builds the scene over the following frames, reports progress from 0 to 1, and may be held back
// from activation until the game allows it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hunt {

class Engine;
class Scene;

/// Names one scene: its build index (-1 outside the index), its name and its file.
struct SceneRef {
    int index = -1;
    std::string name;
    std::string file;
};

/// A scene read from its file, not yet built.
class SceneDocument {
public:
    virtual ~SceneDocument() = default;
};

/// Where scenes come from (the content module's scene index and loader). Errors are thrown as
/// std::runtime_error whose message names the file, the object and the field.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual std::optional<SceneRef> byIndex(int index) const = 0;
    virtual std::optional<SceneRef> byName(std::string_view name) const = 0;
    virtual std::unique_ptr<SceneDocument> read(const SceneRef& scene) = 0;
    virtual void build(SceneDocument& document, Scene& scene) = 0;
};

/// A background load in progress.
class AsyncLoad {
public:
    /// 0 to 0.9 while loading; stays at 0.9 while activation is held; 1 once the scene runs.
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool failed() const { return m_failed; }
    const SceneRef& scene() const { return m_scene; }
    /// While false, the loaded scene waits; setting it true lets it switch in at the next frame.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    SceneRef m_scene;
    std::unique_ptr<SceneDocument> m_document;
    std::unique_ptr<Scene> m_built;
    float m_progress = 0.0f;
    bool m_done = false;
    bool m_failed = false;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void setSource(std::unique_ptr<SceneSource> source) { m_source = std::move(source); }
    SceneSource* source() const { return m_source.get(); }

    /// Switches to the scene at the end of this frame. False (and a log line) for an unknown scene.
    bool loadScene(int buildIndex);
    bool loadScene(std::string_view name);
    /// A scene file from outside the index.
    bool loadSceneFile(const std::string& path);
    /// Loads the running scene again.
    bool reloadActive();
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncLoad> loadSceneFileAsync(const std::string& path);

    Scene* active() const { return m_active.get(); }
    /// Scenes that have started running since the engine began.
    int loadCount() const { return m_loadCount; }

    /// The last load error, cleared by the call ("SCENE: file: object/component: field ...").
    std::optional<std::string> takeError();

    /// Called by the engine at the start of each frame: makes a pending switch, advances a
    /// background load.
    void processPending();
    /// Unloads the running scene (the engine is stopping).
    void unloadAll();

private:
    bool queue(std::optional<SceneRef> ref, std::string_view what);
    std::shared_ptr<AsyncLoad> queueAsync(std::optional<SceneRef> ref, std::string_view what);
    std::unique_ptr<Scene> buildNow(const SceneRef& ref);
    void switchTo(std::unique_ptr<Scene> scene);
    void fail(const std::string& message);

    Engine& m_engine;
    std::unique_ptr<SceneSource> m_source;
    std::unique_ptr<Scene> m_active;
    std::optional<SceneRef> m_pending;
    std::shared_ptr<AsyncLoad> m_async;
    std::optional<std::string> m_error;
    int m_loadCount = 0;
};

}  // namespace hunt
