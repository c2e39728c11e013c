/*
 * Turns the scene index and scene files into live objects in two stages: `read` only parses a file
 * into a document, and `build` later makes the objects from it. Both `build` and
 * `buildSceneFromJson` end in `buildInto`, which creates the whole hierarchy before it fills in
 * any component field. A TemplateLibrary has to be in place first, since entries may be instances
 * of templates.
 */
#include "platform/content/ContentScenes.h"

#include "platform/content/ContentPaths.h"
#include "platform/content/JsonFile.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

#include <stdexcept>

namespace hunt::content {

namespace {
// What `read` hands to `build`: the parsed file, and its bare file name for error messages.
struct JsonDocument : SceneDocument {
    Json json;
    std::string origin;
};

void buildInto(Scene& scene, const Json& doc, const std::string& origin, TemplateLibrary& templates) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw std::runtime_error(origin + ": a scene file holds {\"objects\": [ENTRY, ...]}");
    for (auto& [key, value] : doc.items())
        if (key != "objects") throw std::runtime_error(origin + ": unknown key '" + key + "'");
    ObjectBuilder builder(origin, templates);
    // Every object joins the scene before `applyFields` runs, so a field may name an object that
    // comes later in the file.
    for (auto& entry : doc["objects"]) scene.adopt(builder.build(entry, ""));
    SceneContext context(scene, templates);
    // A template's assets are made one by one as it is read: most are parts of one mesh, which would
    // only wait for each other.
    builder.makeAssetsAhead();
    builder.applyFields(context);
}
}  // namespace

ContentScenes::ContentScenes(TemplateLibrary& templates, const std::filesystem::path& indexFile)
    : m_templates(templates), m_folder(indexFile.parent_path()) {
    Json index = readJsonFile(indexFile);
    const std::string origin = indexFile.filename().string();
    if (!index.is_object() || !index.contains("scenes") || !index["scenes"].is_array())
        throw std::runtime_error(origin + ": expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
    int position = 0;
    for (auto& s : index["scenes"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
            !s["file"].is_string())
            throw std::runtime_error(origin + ": scene " + std::to_string(position) +
                                     " needs a name and a file");
        // `position` counts from 0 in file order, so a scene's index is also its place in
        // `m_scenes`, which `byIndex` relies on.
        m_scenes.push_back({position++, s["name"].get<std::string>(), s["file"].get<std::string>()});
    }
}

std::optional<SceneRef> ContentScenes::byIndex(int index) const {
    if (index < 0 || index >= int(m_scenes.size())) return std::nullopt;
    return m_scenes[size_t(index)];
}

std::optional<SceneRef> ContentScenes::byName(std::string_view name) const {
    // Names are not checked for duplicates when the index is read; the first match wins.
    for (auto& s : m_scenes)
        if (s.name == name) return s;
    return std::nullopt;
}

std::unique_ptr<SceneDocument> ContentScenes::read(const SceneRef& scene) {
    std::filesystem::path file = scene.file;
    // Indexed scenes sit in the scenes folder; a file given by path is taken as it is.
    if (scene.index >= 0) file = m_folder / scene.file;
    auto doc = std::make_unique<JsonDocument>();
    doc->json = readJsonFile(file);
    doc->origin = file.filename().string();
    return doc;
}

void ContentScenes::build(SceneDocument& document, Scene& scene) {
    // The cast is unchecked: `document` must be one that `read` made.
    auto& doc = static_cast<JsonDocument&>(document);
    buildInto(scene, doc.json, doc.origin, m_templates);
}

void installContent(Engine& engine) {
    // The library comes first because ContentScenes keeps a reference to it.
    TemplateLibrary& templates = engine.emplaceService<TemplateLibrary>(engine);
    engine.scenes().setSource(std::make_unique<ContentScenes>(templates, contentPath("scenes/index.json")));
}

void buildSceneFromJson(Scene& scene, const std::string& json, const std::string& origin) {
    TemplateLibrary& templates = scene.engine().service<TemplateLibrary>();
    buildInto(scene, parseJson(json, origin), origin, templates);
}

}  // namespace hunt::content
