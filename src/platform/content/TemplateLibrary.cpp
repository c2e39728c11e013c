#include "platform/content/TemplateLibrary.h"

#include "platform/content/ContentPaths.h"
#include "platform/content/JsonFile.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/core/SceneObject.h"

#include <filesystem>
#include <stdexcept>

namespace hunt::content {

TemplateLibrary::~TemplateLibrary() = default;

bool isPlainName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

namespace {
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

SceneObject* TemplateLibrary::get(std::string_view name) {
    if (auto it = m_templates.find(name); it != m_templates.end()) return it->second.get();
    // Names come from content; only plain names may become file names.
    if (!isPlainName(name)) return nullptr;
    std::filesystem::path file = contentPath("prefabs/" + std::string(name) + ".json");
    if (!std::filesystem::exists(file)) return nullptr;
    Json doc = readJsonFile(file);
    auto root = buildTemplate(doc, file.filename().string(), *this);
    return &add(std::string(name), std::move(root));
}

SceneObject& TemplateLibrary::add(std::string name, std::unique_ptr<SceneObject> root) {
    SceneObject& r = *root;
    m_templates[std::move(name)] = std::move(root);
    return r;
}

SceneObject& TemplateLibrary::addFromJson(std::string name, const std::string& json,
                                          const std::string& origin) {
    Json doc = parseJson(json, origin);
    if (doc.is_object() && !doc.contains("object")) doc = Json{{"object", doc}};
    return add(std::move(name), buildTemplate(doc, origin, *this));
}

}  // namespace hunt::content
