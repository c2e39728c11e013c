#pragma once
// FieldCodec: how one C++ field type reads from JSON, writes back to JSON, and copies into a
// spawned copy. Specialise FieldCodec<T> for a new field type; a struct registered as a record
// gets its codec from the registry.
//
// Reference fields name objects by path from the top of their file ("Canvas/Menu/Start"),
// components by path and type ("Player:gameHandler"), templates by name ({"template": "blood"})
// and assets by generator spec ({"clip": "gunshot"}).

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace hunt {

using Json = nlohmann::ordered_json;
struct TypeInfo;

/// A value that does not fit its field. The loader adds the file, object and field to the message.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Resolves the references of a file while its fields are read.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// The object at `path` from the top of the file, or null.
    virtual SceneObject* resolveObject(std::string_view path) = 0;
    /// A template's root object by name, or null.
    virtual SceneObject* resolveTemplate(std::string_view name) = 0;
    /// Throws std::runtime_error for an unknown asset.
    virtual std::shared_ptr<Asset> resolveAsset(const std::string& kind, const Json& spec) {
        return AssetLibrary::get(kind, spec);
    }
};

/// Original object or component -> its copy, while a template is spawned.
struct CloneMap {
    std::unordered_map<const void*, void*> map;
    template <class T>
    T* find(const T* original) const {
        auto it = map.find(original);
        return it == map.end() ? nullptr : static_cast<T*>(it->second);
    }
};

/// Finds a component on an object: by type name when `typeName` is given, else by C++ type.
Component* findComponentByPath(SceneObject& object, std::string_view typeName, std::type_index type);
/// The path written for a reference: "Canvas/Menu/Start", "Player:gameHandler", or null.
Json writeObjectRef(const SceneObject* object);

namespace detail {
SceneObject* readObjectRef(const Json& v, LoadContext& ctx, std::string* componentName);
}

template <class T, class Enable = void>
struct FieldCodec;

/// A registered record: a JSON object of its registered fields.
Json writeRecord(std::type_index type, const void* self);
void readRecord(std::type_index type, void* self, const Json& v, LoadContext& ctx);
void copyRecord(std::type_index type, void* self, const void* original, const CloneMap& map);

template <class T, class Enable>
struct FieldCodec {
    static_assert(std::is_class_v<T>, "FieldCodec: no codec for this field type; specialise FieldCodec<T>");
    static void read(T& f, const Json& v, LoadContext& ctx) { readRecord(typeid(T), &f, v, ctx); }
    static Json write(const T& f) { return writeRecord(typeid(T), &f); }
    static void copy(T& f, const T& o, const CloneMap& map) { copyRecord(typeid(T), &f, &o, map); }
};

template <class T>
struct PlainCopy {
    static void copy(T& f, const T& o, const CloneMap&) { f = o; }
};

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
    static void read(bool& f, const Json& v, LoadContext&) {
        if (v.is_boolean())
            f = v.get<bool>();
        else if (v.is_number_integer() && (v.get<int64_t>() == 0 || v.get<int64_t>() == 1))
            f = v.get<int64_t>() == 1;
        else
            throw FieldError("expected true or false, got " + v.dump());
    }
    static Json write(const bool& f) { return f; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCopy<T> {
    static void read(T& f, const Json& v, LoadContext&) {
        if (v.is_number_integer())
            f = T(v.get<int64_t>());
        else if (v.is_number_float() && v.get<double>() == double(int64_t(v.get<double>())))
            f = T(v.get<double>());
        else if constexpr (std::is_same_v<T, LayerMask>) {
            // A mask may also be written as a list of layer names.
            if (!v.is_array())
                throw FieldError("expected a whole number or a list of layer names, got " + v.dump());
            T mask = 0;
            for (auto& n : v) {
                int layer = n.is_string() ? layers::byName(n.get<std::string>()) : -1;
                if (layer < 0) throw FieldError("unknown layer " + n.dump());
                mask |= layers::mask(layer);
            }
            f = mask;
        } else
            throw FieldError("expected a whole number, got " + v.dump());
    }
    static Json write(const T& f) { return f; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCopy<T> {
    static void read(T& f, const Json& v, LoadContext&) {
        if (!v.is_number()) throw FieldError("expected a number, got " + v.dump());
        f = v.get<T>();
    }
    static Json write(const T& f) { return f; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : PlainCopy<T> {
    static void read(T& f, const Json& v, LoadContext&) {
        if (!v.is_number_integer()) throw FieldError("expected a whole number, got " + v.dump());
        f = T(v.get<int64_t>());
    }
    static Json write(const T& f) { return int64_t(f); }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
    static void read(std::string& f, const Json& v, LoadContext&) {
        if (!v.is_string()) throw FieldError("expected a string, got " + v.dump());
        f = v.get<std::string>();
    }
    static Json write(const std::string& f) { return f; }
};

template <>
struct FieldCodec<Json> : PlainCopy<Json> {
    static void read(Json& f, const Json& v, LoadContext&) { f = v; }
    static Json write(const Json& f) { return f; }
};

template <int N>
struct VecCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static void read(V& f, const Json& v, LoadContext&) {
        if (!v.is_array() || v.size() != size_t(N))
            throw FieldError("expected an array of " + std::to_string(N) + " numbers, got " + v.dump());
        for (int i = 0; i < N; ++i) {
            if (!v[size_t(i)].is_number()) throw FieldError("expected numbers, got " + v.dump());
            f[i] = v[size_t(i)].get<float>();
        }
    }
    static Json write(const V& f) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(f[i]);
        return a;
    }
    static void copy(V& f, const V& o, const CloneMap&) { f = o; }
};
template <>
struct FieldCodec<Vec2> : VecCodec<2> {};
template <>
struct FieldCodec<Vec3> : VecCodec<3> {};
template <>
struct FieldCodec<Vec4> : VecCodec<4> {};

/// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> : PlainCopy<Quat> {
    static void read(Quat& f, const Json& v, LoadContext& ctx) {
        Vec3 e;
        FieldCodec<Vec3>::read(e, v, ctx);
        f = quatFromEuler(e);
    }
    static Json write(const Quat& f) { return FieldCodec<Vec3>::write(eulerFromQuat(f)); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(std::vector<T>& f, const Json& v, LoadContext& ctx) {
        if (!v.is_array()) throw FieldError("expected an array, got " + v.dump());
        std::vector<T> out(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            try {
                FieldCodec<T>::read(out[i], v[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        f = std::move(out);
    }
    static Json write(const std::vector<T>& f) {
        Json a = Json::array();
        for (auto& e : f) a.push_back(FieldCodec<T>::write(e));
        return a;
    }
    static void copy(std::vector<T>& f, const std::vector<T>& o, const CloneMap& map) {
        f.resize(o.size());
        for (size_t i = 0; i < o.size(); ++i) FieldCodec<T>::copy(f[i], o[i], map);
    }
};

template <>
struct FieldCodec<Ref<SceneObject>> {
    static void read(Ref<SceneObject>& f, const Json& v, LoadContext& ctx) {
        f = detail::readObjectRef(v, ctx, nullptr);
    }
    static Json write(const Ref<SceneObject>& f) { return writeObjectRef(f.get()); }
    static void copy(Ref<SceneObject>& f, const Ref<SceneObject>& o, const CloneMap& map) {
        SceneObject* mapped = map.find(o.get());
        f = mapped ? mapped : o.get();
    }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void read(Ref<T>& f, const Json& v, LoadContext& ctx) {
        std::string typeName;
        SceneObject* object = detail::readObjectRef(v, ctx, &typeName);
        if (!object) {
            f = nullptr;
            return;
        }
        Component* c = findComponentByPath(*object, typeName, typeid(T));
        T* t = dynamic_cast<T*>(c);
        if (!t) throw FieldError("no matching component on '" + object->path() + "' for " + v.dump());
        f = t;
    }
    static Json write(const Ref<T>& f) {
        T* t = f.get();
        return t ? writeObjectRef(&t->object()) : Json();
    }
    static void copy(Ref<T>& f, const Ref<T>& o, const CloneMap& map) {
        T* mapped = map.find(o.get());
        f = mapped ? mapped : o.get();
    }
};

/// An asset field. The asset type names its kind: `static constexpr const char* kKind = "clip";`
template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static void read(std::shared_ptr<A>& f, const Json& v, LoadContext& ctx) {
        if (v.is_null()) {
            f = nullptr;
            return;
        }
        std::shared_ptr<Asset> asset;
        try {
            asset = ctx.resolveAsset(A::kKind, v);
        } catch (const FieldError&) {
            throw;
        } catch (const std::exception& e) {
            throw FieldError(e.what());
        }
        f = std::dynamic_pointer_cast<A>(asset);
        if (!f) throw FieldError(std::string("not a ") + A::kKind + ": " + v.dump());
    }
    static Json write(const std::shared_ptr<A>& f) { return f ? f->spec() : Json(); }
    static void copy(std::shared_ptr<A>& f, const std::shared_ptr<A>& o, const CloneMap&) { f = o; }
};

// ---- Arguments of methods called by name ------------------------------------------------------

enum class ArgKind { None, Bool, Int, Float, String, Object, Component, Asset };

using CallArg = std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>, Ref<Component>,
                             std::shared_ptr<Asset>>;

template <class P, class Enable = void>
struct ArgTraits;
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static std::type_index type() { return typeid(void); }
    static std::string assetKind() { return {}; }
    static bool get(const CallArg& a) { return std::get<bool>(a); }
};
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static std::type_index type() { return typeid(void); }
    static std::string assetKind() { return {}; }
    static int get(const CallArg& a) { return std::get<int>(a); }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static std::type_index type() { return typeid(void); }
    static std::string assetKind() { return {}; }
    static float get(const CallArg& a) { return std::get<float>(a); }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::type_index type() { return typeid(void); }
    static std::string assetKind() { return {}; }
    static std::string get(const CallArg& a) { return std::get<std::string>(a); }
};
template <>
struct ArgTraits<SceneObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static std::type_index type() { return typeid(void); }
    static std::string assetKind() { return {}; }
    static SceneObject* get(const CallArg& a) { return std::get<Ref<SceneObject>>(a).get(); }
};
template <class T>
struct ArgTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr ArgKind kind = ArgKind::Component;
    static std::type_index type() { return typeid(T); }
    static std::string assetKind() { return {}; }
    static T* get(const CallArg& a) { return dynamic_cast<T*>(std::get<Ref<Component>>(a).get()); }
};
template <class A>
struct ArgTraits<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static constexpr ArgKind kind = ArgKind::Asset;
    static std::type_index type() { return typeid(A); }
    static std::string assetKind() { return A::kKind; }
    static std::shared_ptr<A> get(const CallArg& a) {
        return std::dynamic_pointer_cast<A>(std::get<std::shared_ptr<Asset>>(a));
    }
};

}  // namespace hunt
