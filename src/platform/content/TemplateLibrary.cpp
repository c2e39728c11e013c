/*
 * Keeps one built SceneObject tree per template name and makes missing ones on demand from JSON
 * files. `get` looks in the map first, then reads the file and stores the result through `add`;
 * `addFromJson` does the same from text. Both build inside `buildGuarded`, which keeps a stack of
 * names under way, so a template that needs itself is met by `refuseLoop` instead of recursing.
 */
#include "platform/content/TemplateLibrary.h"

#include "platform/content/ContentPaths.h"
#include "platform/content/JsonFile.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace hunt::content {

TemplateLibrary::TemplateLibrary() : m_folder(contentPath("prefabs")) {}

// Defined here because destroying the map's `unique_ptr`s needs the full SceneObject type, which
// the header only declares.
TemplateLibrary::~TemplateLibrary() = default;

// Dots and slashes fail, so "../wolf" and "a/b" are refused, as are empty names and those over 128
// characters.
bool isPlainName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

namespace {
// Both passes finish before the root is returned, so fields that refer to templates are read while
// this one is still marked as being built.
std::unique_ptr<SceneObject> buildTemplate(const Json& doc, const std::string& origin,
                                           TemplateLibrary& library) {
    if (!doc.is_object() || !doc.contains("object"))
        throw std::runtime_error(origin + ": a template file holds {\"object\": ENTRY}");
    ObjectBuilder builder(origin, library);
    std::unique_ptr<SceneObject> root = builder.build(doc["object"], "");
    TemplateContext context(*root, library);
    builder.applyFields(context);
    return root;
}
}  // namespace

void TemplateLibrary::refuseLoop(std::string_view name) const {
    auto loop =
        std::find_if(m_building.begin(), m_building.end(), [&](const Building& b) { return b.name == name; });
    if (loop == m_building.end()) return;
    // The chain starts at the repeated name: with den, wolf and pack under way, asking for wolf
    // gives "wolf uses pack uses wolf" and leaves den out. The file named is that of the innermost
    // build, where the request arose.
    std::string chain;
    for (auto it = loop; it != m_building.end(); ++it) chain += it->name + " uses ";
    throw std::runtime_error(m_building.back().origin + ": the templates form a loop: " + chain +
                             std::string(name));
}

std::unique_ptr<SceneObject> TemplateLibrary::buildGuarded(
    const std::string& name, const std::string& origin,
    const std::function<std::unique_ptr<SceneObject>()>& build) {
    refuseLoop(name);
    m_building.push_back({name, origin});
    // Removes the mark on return and on a throw alike; a leftover mark would make later uses of
    // the name look like a loop.
    struct Done {
        std::vector<Building>& building;
        ~Done() { building.pop_back(); }
    } done{m_building};
    return build();
}

SceneObject* TemplateLibrary::get(std::string_view name) {
    // Before the lookup: a template added by hand is in the library while its own build runs.
    refuseLoop(name);
    if (auto it = m_templates.find(name); it != m_templates.end()) return it->second.get();
    // Names come from content; only plain names may become file names.
    if (!isPlainName(name)) return nullptr;
    std::filesystem::path file = m_folder / (std::string(name) + ".json");
    // A missing file is not remembered, so the next request looks on disk again.
    if (!std::filesystem::exists(file)) return nullptr;
    const std::string origin = file.filename().string();
    auto root = buildGuarded(std::string(name), origin,
                             [&] { return buildTemplate(readJsonFile(file), origin, *this); });
    return &add(std::string(name), std::move(root));
}

// Takes ownership of `root`, which must not be null. Replacing a name destroys the old tree, so
// pointers from an earlier `get` of it become invalid.
SceneObject& TemplateLibrary::add(std::string name, std::unique_ptr<SceneObject> root) {
    SceneObject& r = *root;
    m_templates[std::move(name)] = std::move(root);
    return r;
}

SceneObject& TemplateLibrary::addFromJson(std::string name, const std::string& json,
                                          const std::string& origin) {
    Json doc = parseJson(json, origin);
    // A bare entry is wrapped into the file form: {"name": "Wolf"} becomes {"object": {"name":
    // "Wolf"}}.
    if (doc.is_object() && !doc.contains("object")) doc = Json{{"object", doc}};
    auto root = buildGuarded(name, origin, [&] { return buildTemplate(doc, origin, *this); });
    return add(std::move(name), std::move(root));
}

}  // namespace hunt::content
