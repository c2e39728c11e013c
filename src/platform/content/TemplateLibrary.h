#pragma once
// TemplateLibrary: the game's templates (prefabs), objects kept outside every scene and copied
// when spawned. Each lives in content/prefabs/NAME.json and is read on first use; tests may add
// their own. A template that reaches itself while it is being built (A uses A; A uses B uses A; a
// field {"template": "A"} inside A) is an error naming the file and the loop, never a recursion.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hunt {
class Engine;
class SceneObject;
}  // namespace hunt

namespace hunt::content {

class TemplateLibrary {
public:
    TemplateLibrary();
    explicit TemplateLibrary(Engine&) : TemplateLibrary() {}
    ~TemplateLibrary();

    /// Where templates not added by hand are read from; content/prefabs unless changed.
    void setFolder(std::filesystem::path folder) { m_folder = std::move(folder); }

    /// The template's root object. Throws std::runtime_error naming the file for a malformed
    /// template or a loop ("wolf.json: the templates form a loop: wolf uses pack uses wolf");
    /// returns null when there is no template of that name.
    SceneObject* get(std::string_view name);
    /// Adds or replaces a template.
    SceneObject& add(std::string name, std::unique_ptr<SceneObject> root);
    /// Builds a template from a JSON object entry, as read from a file named `origin`.
    SceneObject& addFromJson(std::string name, const std::string& json, const std::string& origin = "test");

private:
    struct Building {
        std::string name;
        /// The file it comes from, named in a loop's error.
        std::string origin;
    };
    /// Throws when `name` is being built, so using it now would go round for ever.
    void refuseLoop(std::string_view name) const;
    /// Builds `name` with it marked as under way, so a use of it inside its own build is caught.
    std::unique_ptr<SceneObject> buildGuarded(const std::string& name, const std::string& origin,
                                              const std::function<std::unique_ptr<SceneObject>()>& build);

    std::map<std::string, std::unique_ptr<SceneObject>, std::less<>> m_templates;
    std::filesystem::path m_folder;
    /// Templates being built, outermost first.
    std::vector<Building> m_building;
};

/// True for a name that can only mean a file inside the prefab folder (letters, digits, _ and -).
bool isPlainName(std::string_view name);

}  // namespace hunt::content
