/*
 * Builds object trees from JSON in two passes. `build` recursively makes the objects and their
 * components, but only queues each component's fields in `m_pending`; `applyFields` writes them
 * once the caller has put the objects where references can be looked up. The context classes
 * decide where such references lead: into a scene, or into a single template. Errors leave as
 * exceptions that carry the file and the object's path.
 */
#include "platform/content/ObjectBuilder.h"

#include "platform/content/TemplateLibrary.h"
#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace hunt::content {

namespace {
// `build` rejects any key not listed here, so a new object key has to be added as well as read.
const std::set<std::string> kObjectKeys = {"name",     "tag",      "layer",    "active",
                                           "position", "rotation", "scale",    "components",
                                           "children", "template", "overrides"};

/// Levels of the hierarchy from `object` down, itself included.
int height(const SceneObject& object) {
    // An object without children gives 1; a parent, child and grandchild give 3.
    int below = 0;
    for (const auto& child : object.children()) below = std::max(below, height(*child));
    return below + 1;
}

// Reads one of an object's own values, which are plain data, so references resolve to null. An
// error gains the key's name here and the object's path in `applyObjectValues`.
template <class T>
T readValue(const Json& v, const char* key) {
    T out{};
    struct NoRefs : LoadContext {
        SceneObject* resolveObject(std::string_view) override { return nullptr; }
        SceneObject* resolveTemplate(std::string_view) override { return nullptr; }
    } none;
    try {
        FieldCodec<T>::read(out, v, none);
    } catch (const FieldError& e) {
        throw FieldError(std::string("'") + key + "': " + e.what());
    }
    return out;
}
}  // namespace

// Gives "camp.json: Camp/Tent: unknown key 'x'", or leaves out the middle part when the path is
// empty.
std::string ObjectBuilder::where(const std::string& objectPath, const std::string& what) const {
    return m_file + ": " + (objectPath.empty() ? std::string() : objectPath + ": ") + what;
}

// Always throws, so code after a failed check can rely on what was checked.
void ObjectBuilder::fail(const std::string& objectPath, const std::string& what) const {
    throw std::runtime_error(where(objectPath, what));
}

// The queue holds plain pointers to the new components, so the returned tree must stay alive until
// `applyFields` has run.
std::unique_ptr<SceneObject> ObjectBuilder::build(const Json& entry, const std::string& parentPath) {
    // Counts nested `build` calls, 1 for a top entry; the destructor restores the count even when
    // an entry throws.
    struct Level {
        int& depth;
        explicit Level(int& d) : depth(++d) {}
        ~Level() { --depth; }
    } level(m_depth);
    if (!entry.is_object()) fail(parentPath, "expected an object entry, got " + detail::describe(entry));
    std::string name = "Object";
    if (entry.contains("name")) {
        if (!entry["name"].is_string()) fail(parentPath, "'name' must be a string");
        name = entry["name"].get<std::string>();
    }
    std::unique_ptr<SceneObject> object;
    if (entry.contains("template")) {
        if (!entry["template"].is_string()) fail(parentPath, "'template' must be a name");
        std::string templateName = entry["template"].get<std::string>();
        SceneObject* original = nullptr;
        try {
            original = m_templates.get(templateName);
        } catch (const std::exception& e) {
            // An entry without a name shows up as "Object" here, because the template's name is
            // not known yet.
            fail(parentPath.empty() ? name : parentPath + "/" + name, e.what());
        }
        if (!original)
            fail(parentPath.empty() ? name : parentPath + "/" + name,
                 "unknown template '" + templateName + "'");
        // Work goes on in a copy, so the entry's name, values and overrides apply to this
        // instance.
        object = original->clone();
        if (!entry.contains("name")) name = original->name();
        object->setName(name);
    } else {
        object = std::make_unique<SceneObject>(name);
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // A template brings levels that the recursion has not counted. For an entry at depth 4 whose
    // template is 3 levels high, this checks 4 - 1 + 3 = 6.
    if (m_depth - 1 + height(*object) > kMaxObjectDepth)
        fail(path, "objects nest more than " + std::to_string(kMaxObjectDepth) + " levels deep");

    for (auto& [key, value] : entry.items())
        if (!kObjectKeys.count(key)) fail(path, "unknown key '" + key + "'");
    applyObjectValues(*object, entry, path);

    const bool instance = entry.contains("template");
    if (entry.contains("components")) addComponents(*object, entry["components"], path, instance);
    if (entry.contains("overrides")) {
        if (!instance) fail(path, "'overrides' belongs to a template instance");
        const Json& overrides = entry["overrides"];
        if (!overrides.is_object()) fail(path, "'overrides' must map child paths to component lists");
        for (auto& [childPath, change] : overrides.items()) {
            // An empty path means the instance's root; other paths are relative to it.
            SceneObject* child = childPath.empty() ? object.get() : object->find(childPath);
            if (!child) fail(path, "'overrides': no child '" + childPath + "' in the template");
            const std::string where = childPath.empty() ? path : path + "/" + childPath;
            if (change.is_array()) {
                addComponents(*child, change, where, true);
                continue;
            }
            // {"tag": ..., "layer": ..., "active": ..., "components": [...]}: a part's own values too.
            if (!change.is_object())
                fail(where,
                     "an override is a component list or {\"tag\", \"layer\", \"active\", \"components\"}");
            // `applyObjectValues` would also read position, rotation and scale; this check keeps
            // them out of overrides.
            for (auto& [key, value] : change.items())
                if (key != "tag" && key != "layer" && key != "active" && key != "components")
                    fail(where, "unknown override key '" + key + "'");
            applyObjectValues(*child, change, where);
            if (change.contains("components")) addComponents(*child, change["components"], where, true);
        }
    }
    // Children come after the overrides, so override paths reach the template's parts and not the
    // children this entry adds.
    if (entry.contains("children")) {
        const Json& children = entry["children"];
        if (!children.is_array()) fail(path, "'children' must be an array");
        for (auto& child : children) object->addChild(build(child, path));
    }
    return object;
}

// Touches only the values present in `entry`; the others stay as they were, which for an instance
// means as the template set them.
void ObjectBuilder::applyObjectValues(SceneObject& object, const Json& entry, const std::string& path) {
    try {
        if (entry.contains("tag")) object.setTag(readValue<std::string>(entry["tag"], "tag"));
        if (entry.contains("layer")) {
            const Json& l = entry["layer"];
            // A value that is neither a name nor a whole number, such as 2.5, becomes -1 and fails
            // the range check below.
            int layer = l.is_string() ? layers::byName(l.get<std::string>())
                                      : (l.is_number_integer() ? l.get<int>() : -1);
            if (layer < 0 || layer > 31) fail(path, "unknown layer " + detail::describe(l));
            object.setLayer(layer);
        }
        if (entry.contains("active")) object.setActive(readValue<bool>(entry["active"], "active"));
        if (entry.contains("position"))
            object.transform().setLocalPosition(readValue<Vec3>(entry["position"], "position"));
        if (entry.contains("rotation"))
            object.transform().setLocalRotation(readValue<Quat>(entry["rotation"], "rotation"));
        if (entry.contains("scale"))
            object.transform().setLocalScale(readValue<Vec3>(entry["scale"], "scale"));
    } catch (const FieldError& e) {
        fail(path, e.what());
    }
}

// With `overriding`, an entry edits the first component of exactly its type and attaches a new one
// only if there is none. Two entries of one type then change the same component, whereas without
// it each entry attaches its own.
void ObjectBuilder::addComponents(SceneObject& object, const Json& list, const std::string& path,
                                  bool overriding) {
    if (!list.is_array()) fail(path, "'components' must be an array");
    for (auto& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            fail(path, "a component entry needs a \"type\": " + detail::describe(entry));
        const std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        if (!type || !type->isComponent) fail(path, "unknown component type '" + typeName + "'");
        if (!type->create) fail(path, "'" + typeName + "' cannot be added by itself");
        Component* component = nullptr;
        if (overriding) {
            for (auto& c : object.components())
                if (c->type() == type) {
                    component = c.get();
                    break;
                }
        }
        if (!component) component = &object.attach(type->create());
        // The queue gets its own copy, without "type", which picks the component and is not one of
        // its fields.
        Json fields = entry;
        fields.erase("type");
        if (!fields.empty()) m_pending.push_back({component, std::move(fields), path + "/" + typeName});
    }
}

// Collects the asset fields waiting in the queue so their assets can be requested together before
// `applyFields` reads them. It has to run before that call, which empties the queue. `wanted`
// points into `m_pending`, which must not change meanwhile.
void ObjectBuilder::makeAssetsAhead() const {
    std::vector<std::pair<std::string, const Json*>> wanted;
    for (const auto& p : m_pending)
        for (const auto& [name, value] : p.fields.items())
            if (const FieldInfo* f = p.component->type()->field(name);
                f && !f->assetKind.empty() && !value.is_null())
                wanted.emplace_back(f->assetKind, &value);
    AssetLibrary::makeAhead(wanted);
}

// Works in queue order: an object's own components, then its overrides, then its children. An
// override of a component is therefore applied after the entry's own fields for it. If a field
// fails, the queue is not cleared.
void ObjectBuilder::applyFields(LoadContext& context) {
    for (auto& p : m_pending) {
        const TypeInfo& type = *p.component->type();
        try {
            TypeRegistry::readFields(type, type.fromComponent(p.component), p.fields, context);
        } catch (const FieldError& e) {
            fail(p.objectPath, e.what());
        }
    }
    m_pending.clear();
}

SceneObject* SceneContext::resolveObject(std::string_view path) { return m_scene.find(path); }
SceneObject* SceneContext::resolveTemplate(std::string_view name) { return m_templates.get(name); }

// The path must start with the root's own name, so references stay inside the template. With a
// root named "Deer", "Deer" gives the root, "Deer/Body/Head" looks up "Body/Head" below it, and
// "Wolf/Body" gives null.
SceneObject* TemplateContext::resolveObject(std::string_view path) {
    size_t slash = path.find('/');
    if (path.substr(0, slash) != m_root.name()) return nullptr;
    return slash == std::string_view::npos ? &m_root : m_root.find(path.substr(slash + 1));
}
SceneObject* TemplateContext::resolveTemplate(std::string_view name) { return m_templates.get(name); }

}  // namespace hunt::content
