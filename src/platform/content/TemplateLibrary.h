#pragma once
// TemplateLibrary: the game's templates (prefabs), objects kept outside every scene and copied
// when spawned. Each lives in content/prefabs/NAME.json and is read on first use; tests may add
// their own.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace hunt {
class Engine;
class SceneObject;
}  // namespace hunt

namespace hunt::content {

class TemplateLibrary {
public:
    TemplateLibrary() = default;
    explicit TemplateLibrary(Engine&) {}
    ~TemplateLibrary();

    /// The template's root object. Throws std::runtime_error naming the file for a malformed
    /// template; returns null when there is no template of that name.
    SceneObject* get(std::string_view name);
    /// Adds or replaces a template.
    SceneObject& add(std::string name, std::unique_ptr<SceneObject> root);
    /// Builds a template from a JSON object entry, as read from a file named `origin`.
    SceneObject& addFromJson(std::string name, const std::string& json, const std::string& origin = "test");

private:
    std::map<std::string, std::unique_ptr<SceneObject>, std::less<>> m_templates;
};

/// True for a name that can only mean a file inside the prefab folder (letters, digits, _ and -).
bool isPlainName(std::string_view name);

}  // namespace hunt::content
