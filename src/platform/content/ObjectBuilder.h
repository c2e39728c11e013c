#pragma once
// ObjectBuilder: turns the object entries of a scene or template file into objects, in two passes:
// first every object and component is made, then fields are read, so a field may refer to any
// object of the file whatever its order.
//
// An object entry:
//   {"name": "Wolf1", "tag": "animal", "layer": "Animal", "active": true,
//    "position": [0, 0, 5], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "animalHealth", "health": 100}],
//    "children": [ ...entries... ]}
// or a template instance, whose components override the template's of the same type:
//   {"template": "wolf", "name": "Wolf1", "position": [...], "components": [...],
//    "overrides": {"Head": [{"type": "BulletHit", "damage": 2}]}, "children": [...]}
// An override may also set a part's own values: {"Head": {"tag": "animalhead", "components": [...]}}.

#include "platform/core/FieldCodec.h"

#include <memory>
#include <string>
#include <vector>

namespace hunt {
class Component;
class Scene;
class SceneObject;
}  // namespace hunt

namespace hunt::content {

class TemplateLibrary;

/// Deeper than any hierarchy of ours (a few levels, a dozen through templates); the engine walks
/// hierarchies recursively, so a file nested past it is refused rather than run out of stack.
inline constexpr int kMaxObjectDepth = 256;

class ObjectBuilder {
public:
    /// `file` names the file in messages ("hunt_forest.json").
    ObjectBuilder(std::string file, TemplateLibrary& templates)
        : m_file(std::move(file)), m_templates(templates) {}

    /// First pass: one object entry and its subtree.
    std::unique_ptr<SceneObject> build(const Json& entry, const std::string& parentPath);
    /// Before the second pass: the assets the fields name, made a few at once on worker threads.
    void makeAssetsAhead() const;
    /// Second pass: every field that the first pass met, references resolved by `context`.
    void applyFields(LoadContext& context);

    /// "FILE: PATH/TYPE: WHAT", the form every load error takes.
    std::string where(const std::string& objectPath, const std::string& what) const;

private:
    struct PendingFields {
        Component* component;
        Json fields;
        std::string objectPath;
    };
    void addComponents(SceneObject& object, const Json& list, const std::string& path, bool overriding);
    /// Tag, layer, active flag and placement, where the entry gives them.
    void applyObjectValues(SceneObject& object, const Json& entry, const std::string& path);
    [[noreturn]] void fail(const std::string& objectPath, const std::string& what) const;

    std::string m_file;
    TemplateLibrary& m_templates;
    std::vector<PendingFields> m_pending;
    /// Levels of `build` under way.
    int m_depth = 0;
};

/// Resolves references from the top of a scene file (the scene's roots).
class SceneContext : public LoadContext {
public:
    SceneContext(Scene& scene, TemplateLibrary& templates) : m_scene(scene), m_templates(templates) {}
    SceneObject* resolveObject(std::string_view path) override;
    SceneObject* resolveTemplate(std::string_view name) override;

private:
    Scene& m_scene;
    TemplateLibrary& m_templates;
};

/// Resolves references from the top of a template file (its one root).
class TemplateContext : public LoadContext {
public:
    TemplateContext(SceneObject& root, TemplateLibrary& templates) : m_root(root), m_templates(templates) {}
    SceneObject* resolveObject(std::string_view path) override;
    SceneObject* resolveTemplate(std::string_view name) override;

private:
    SceneObject& m_root;
    TemplateLibrary& m_templates;
};

}  // namespace hunt::content
