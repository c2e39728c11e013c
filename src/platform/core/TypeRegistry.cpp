/*
 * Keeps one entry per registered type and uses its field list to turn objects into JSON, fill them
 * from JSON and copy them. Lookups by name climb from a type to its registered base, while the
 * whole-list functions gather the base's entries first. The record functions at the end find a
 * struct's entry by C++ type and hand it to the same static functions, so nested records follow
 * the same rules as components. References to scene objects travel as paths or template names,
 * which the LoadContext resolves. Registration must come before the lookups, since a base is
 * searched for once and the answer kept.
 */
#include "platform/core/TypeRegistry.h"

#include "platform/core/Component.h"

#include <cassert>

namespace hunt {

// ---- TypeInfo ----------------------------------------------------------------------------------

const TypeInfo* TypeInfo::base() const {
    if (!m_baseResolved) {
        // Component is registered with itself as its base, so without the second test every climb
        // through base() would loop forever. Records leave baseType at void and have no base.
        if (baseType != std::type_index(typeid(void)) && baseType != cppType)
            m_base = TypeRegistry::instance().find(baseType);
        // A failed search is remembered too: if the base is registered only after this first call,
        // this type goes on reporting none.
        m_baseResolved = true;
    }
    return m_base;
}

// The nearest declaration wins: a field of the derived type hides one of the same name in its
// base. The pointer leads into the type's own vector, so it holds only while no more fields are
// added to that type.
const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

const StateInfo* TypeInfo::state(std::string_view stateName) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& v : t->states)
            if (v.name == stateName) return &v;
    return nullptr;
}

std::vector<const StateInfo*> TypeInfo::allStates() const {
    std::vector<const StateInfo*> out;
    // The recursion reaches the root first, so for C deriving from B deriving from A the order is
    // A's, B's, then C's.
    if (const TypeInfo* b = base()) out = b->allStates();
    for (auto& v : states) out.push_back(&v);
    return out;
}

// Unlike field(), this hides nothing: a name declared in both base and derived type appears twice,
// the derived one later.
std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const FieldInfo*> out;
    if (const TypeInfo* b = base()) out = b->allFields();
    for (auto& f : fields) out.push_back(&f);
    return out;
}

// Compares addresses, which works because each registered type has a single entry. A type counts
// as deriving from itself.
bool TypeInfo::derivesFrom(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t == &other) return true;
    return false;
}

// ---- TypeRegistry ------------------------------------------------------------------------------

TypeRegistry& TypeRegistry::instance() {
    // Built on the first call, because registrations run while static objects are being
    // initialised, in no fixed order between source files.
    static TypeRegistry registry;
    return registry;
}

// Takes ownership and indexes the entry. Name and C++ type must be filled in beforehand, as both
// are used as keys here; fields, states and methods are added afterwards through the returned
// reference.
TypeInfo& TypeRegistry::add(std::unique_ptr<TypeInfo> info) {
    assert(!find(info->name) &&
           "TypeRegistry: a type of this name is registered twice; names must be unique");
    // The vector holds pointers, so an entry keeps its address when the vector grows, and the raw
    // pointers in both maps stay valid.
    m_types.push_back(std::move(info));
    const TypeInfo* added = m_types.back().get();
    m_byType.emplace(added->cppType, added);
    m_byName.emplace(added->name, added);
    return *m_types.back();
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : m_types) out.push_back(t.get());
    return out;
}

void TypeRegistry::readFields(const TypeInfo& type, void* self, const Json& json, LoadContext& context) {
    if (!json.is_object()) throw FieldError("expected an object of fields, got " + detail::describe(json));
    // All keys are checked before any field is written, so a misspelt key leaves the object
    // untouched. A bad value found later does not: the fields read before it keep their new
    // values.
    for (auto& [key, value] : json.items()) {
        if (type.field(key)) continue;
        if (type.state(key)) throw FieldError("'" + key + "' is read-only state of " + type.name);
        throw FieldError("unknown field '" + key + "'");
    }
    // Declared order, whatever the order of the text: a slider's range is in place before its value.
    for (const FieldInfo* f : type.allFields()) {
        auto it = json.find(f->name);
        // A field missing from the JSON keeps the value it already has.
        if (it == json.end()) continue;
        try {
            f->read(self, *it, context);
        } catch (const FieldError& e) {
            // Each level adds its own name in front. When a field's codec calls readRecord and
            // that fails, the message reads like "field 'outer': field 'inner': ...", a path to
            // the bad value.
            throw FieldError("field '" + f->name + "': " + e.what());
        }
    }
}

Json TypeRegistry::writeFields(const TypeInfo& type, const void* self) {
    Json out = Json::object();
    // When base and derived type share a field name, the derived one is written last and its value
    // stays.
    for (const FieldInfo* f : type.allFields()) out[f->name] = f->write(self);
    return out;
}

Json TypeRegistry::shapeOf(const TypeInfo& type) {
    Json out = Json::object();
    for (const FieldInfo* f : type.allFields()) out[f->name] = f->shape();
    return out;
}

Json TypeRegistry::writeState(const TypeInfo& type, const void* self) {
    Json out = Json::object();
    for (const StateInfo* v : type.allStates()) out[v->name] = v->write(self);
    return out;
}

// Both pointers must be addresses of the type that `type` describes, since the field functions
// cast them from void without a check.
void TypeRegistry::copyFields(const TypeInfo& type, void* self, const void* original, const CloneMap& map) {
    for (const FieldInfo* f : type.allFields()) f->copy(self, original, map);
}

// ---- Records -----------------------------------------------------------------------------------

namespace {
// The struct must be registered before it is first read, written or copied, because the entry is
// dereferenced straight away.
const TypeInfo& recordType(std::type_index type) {
    const TypeInfo* info = TypeRegistry::instance().find(type);
    assert(info &&
           "FieldCodec: this struct is used as a field but was never registered with HUNT_REGISTER_RECORD");
    return *info;
}
}  // namespace

Json writeRecord(std::type_index type, const void* self) {
    return TypeRegistry::writeFields(recordType(type), self);
}

void readRecord(std::type_index type, void* self, const Json& v, LoadContext& ctx) {
    TypeRegistry::readFields(recordType(type), self, v, ctx);
}

Json recordShape(std::type_index type) { return TypeRegistry::shapeOf(recordType(type)); }

void copyRecord(std::type_index type, void* self, const void* original, const CloneMap& map) {
    TypeRegistry::copyFields(recordType(type), self, original, map);
}

// ---- References --------------------------------------------------------------------------------

Component* findComponentByPath(SceneObject& object, std::string_view typeName, std::type_index type) {
    // A given type name decides alone, and `type` is then ignored. Without one, an exact match
    // anywhere on the object beats a derived component that comes earlier.
    if (!typeName.empty()) return object.getComponent(typeName);
    for (auto& c : object.components())
        if (std::type_index(typeid(*c)) == type) return c.get();
    // A base type: take the first component of a type derived from it.
    if (const TypeInfo* info = TypeRegistry::instance().find(type))
        for (auto& c : object.components())
            if (info->isInstance && info->isInstance(c.get())) return c.get();
    return nullptr;
}

Json writeObjectRef(const SceneObject* object) {
    // Null becomes JSON null, which readObjectRef turns back into a null pointer.
    if (!object) return Json();
    return object->path();
}

namespace detail {
std::string describe(const Json& v) {
    constexpr std::size_t kLongest = 200;
    // Compact, on one line. Invalid UTF-8 is replaced, as the default handler would throw while an
    // error message is being built.
    std::string text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > kLongest) {
        // Cut at a character's start, so the message stays UTF-8.
        std::size_t cut = kLongest;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        // With a three-byte character starting at byte 199, byte 200 is a continuation byte, so
        // the cut moves back to 199 and the whole character is dropped.
        text = text.substr(0, cut) + "...";
    }
    return text;
}

// Accepts null, a path string, or an object with "template" or "path"; "template" is tried first.
// A null `componentName` means the caller wants a plain object. When it is given, it is written
// only if the reference names a component.
SceneObject* readObjectRef(const Json& v, LoadContext& ctx, std::string* componentName) {
    if (v.is_null()) return nullptr;
    std::string path;
    SceneObject* object = nullptr;
    if (v.is_string()) {
        path = v.get<std::string>();
    } else if (v.is_object() && v.contains("template") && v["template"].is_string()) {
        object = ctx.resolveTemplate(v["template"].get<std::string>());
        if (!object) throw FieldError("unknown template " + detail::describe(v["template"]));
        if (componentName && v.contains("component") && v["component"].is_string())
            *componentName = v["component"].get<std::string>();
        return object;
    } else if (v.is_object() && v.contains("path") && v["path"].is_string()) {
        path = v["path"].get<std::string>();
        if (componentName && v.contains("component") && v["component"].is_string())
            *componentName = v["component"].get<std::string>();
    } else {
        throw FieldError("expected an object path, {\"template\": NAME} or null, got " + detail::describe(v));
    }
    // Splits at the first colon: "Body/Head:Lamp" gives the component "Lamp" and the path
    // "Body/Head". Template references have returned by now, so a colon in a template's name is
    // left alone.
    if (auto colon = path.find(':'); colon != std::string::npos) {
        if (!componentName)
            throw FieldError("an object reference takes no component type: " + detail::describe(v));
        *componentName = path.substr(colon + 1);
        // Must follow the substr above, which still needs the part after the colon.
        path.resize(colon);
    }
    object = ctx.resolveObject(path);
    if (!object) throw FieldError("no object at path '" + path + "'");
    return object;
}
}  // namespace detail

// ---- The base of every component ---------------------------------------------------------------

HUNT_REGISTER_ABSTRACT(Component) { t.property("enabled", &Component::enabled, &Component::setEnabled); }

}  // namespace hunt
