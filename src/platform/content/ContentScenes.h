#pragma once
// ContentScenes: the scene source of the game: content/scenes/index.json lists the scenes by build
// index (their order) and name; each scene file holds {"objects": [ENTRY, ...]} (see
// ObjectBuilder.h). Files outside the index load by path (the runner's --scene-file).

#include "platform/core/SceneManager.h"

#include <filesystem>
#include <vector>

namespace hunt {
class Engine;
}

namespace hunt::content {

class TemplateLibrary;

class ContentScenes : public SceneSource {
public:
    /// Reads the scene index; throws std::runtime_error naming the file when it is malformed.
    ContentScenes(TemplateLibrary& templates, const std::filesystem::path& indexFile);

    std::optional<SceneRef> byIndex(int index) const override;
    std::optional<SceneRef> byName(std::string_view name) const override;
    std::unique_ptr<SceneDocument> read(const SceneRef& scene) override;
    void build(SceneDocument& document, Scene& scene) override;

    const std::vector<SceneRef>& scenes() const { return m_scenes; }

private:
    TemplateLibrary& m_templates;
    std::filesystem::path m_folder;
    std::vector<SceneRef> m_scenes;
};

/// Installs the content scenes and templates on an engine: its scene manager reads from
/// content/scenes, and a TemplateLibrary service, placed here, serves content/prefabs.
void installContent(Engine& engine);

/// Builds a scene from JSON text straight into `scene` (tests, the runner).
void buildSceneFromJson(Scene& scene, const std::string& json, const std::string& origin = "test.json");

}  // namespace hunt::content
