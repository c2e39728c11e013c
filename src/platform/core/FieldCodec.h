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
#include <cmath>
#include <cstdint>
#include <limits>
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

namespace detail {
/// A value's JSON text for a message: bytes that are not UTF-8 replaced, long texts cut short.
std::string describe(const Json& v);
}  // namespace detail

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
    /// Marks the codec of registered records (fieldShape looks inside them).
    static constexpr bool kRecord = true;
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
            throw FieldError("expected true or false, got " + detail::describe(v));
    }
    static Json write(const bool& f) { return f; }
};

namespace detail {
/// A JSON number as a T: a whole number in T's range, or a finite number a float can hold.
template <class T>
T number(const Json& v) {
    if constexpr (std::is_integral_v<T>) {
        constexpr T lowest = std::numeric_limits<T>::min();
        constexpr T highest = std::numeric_limits<T>::max();
        auto outOfRange = [&] {
            return FieldError(describe(v) + " is out of range (" + std::to_string(lowest) + " to " +
                              std::to_string(highest) + ")");
        };
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            if (u > uint64_t(highest)) throw outOfRange();
            return T(u);
        }
        if (v.is_number_integer()) {
            const int64_t i = v.get<int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (i < 0 || uint64_t(i) > uint64_t(highest)) throw outOfRange();
            } else {
                if (i < int64_t(lowest) || i > int64_t(highest)) throw outOfRange();
            }
            return T(i);
        }
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d)
            throw FieldError("expected a whole number, got " + describe(v));
        // Both bounds are powers of two, exact as doubles, so no rounding lets an outsider in.
        if (d < double(lowest) || d >= std::ldexp(1.0, std::numeric_limits<T>::digits)) throw outOfRange();
        return T(d);
    } else {
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::abs(d) > double(std::numeric_limits<T>::max()))
            throw FieldError(describe(v) + " is out of range for a number");
        return T(d);
    }
}
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCopy<T> {
    static void read(T& f, const Json& v, LoadContext&) {
        if (v.is_number())
            f = detail::number<T>(v);
        else if constexpr (std::is_same_v<T, LayerMask>) {
            // A mask may also be written as a list of layer names.
            if (!v.is_array())
                throw FieldError("expected a whole number or a list of layer names, got " +
                                 detail::describe(v));
            T mask = 0;
            for (auto& n : v) {
                int layer = n.is_string() ? layers::byName(n.get<std::string>()) : -1;
                if (layer < 0) throw FieldError("unknown layer " + detail::describe(n));
                mask |= layers::mask(layer);
            }
            f = mask;
        } else
            throw FieldError("expected a whole number, got " + detail::describe(v));
    }
    static Json write(const T& f) { return f; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCopy<T> {
    static void read(T& f, const Json& v, LoadContext&) {
        if (!v.is_number()) throw FieldError("expected a number, got " + detail::describe(v));
        f = detail::number<T>(v);
    }
    static Json write(const T& f) { return f; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : PlainCopy<T> {
    static void read(T& f, const Json& v, LoadContext&) {
        if (!v.is_number_integer()) throw FieldError("expected a whole number, got " + detail::describe(v));
        f = T(v.get<int64_t>());
    }
    static Json write(const T& f) { return int64_t(f); }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
    static void read(std::string& f, const Json& v, LoadContext&) {
        if (!v.is_string()) throw FieldError("expected a string, got " + detail::describe(v));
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
            throw FieldError("expected an array of " + std::to_string(N) + " numbers, got " +
                             detail::describe(v));
        // Into a copy: a bad element leaves the field as it was.
        V read;
        for (int i = 0; i < N; ++i) {
            if (!v[size_t(i)].is_number()) throw FieldError("expected numbers, got " + detail::describe(v));
            read[i] = detail::number<float>(v[size_t(i)]);
        }
        f = read;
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
        if (!v.is_array()) throw FieldError("expected an array, got " + detail::describe(v));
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
        if (!t)
            throw FieldError("no matching component on '" + object->path() + "' for " + detail::describe(v));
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
        if (!f) throw FieldError(std::string("not a ") + A::kKind + ": " + detail::describe(v));
    }
    static Json write(const std::shared_ptr<A>& f) { return f ? f->spec() : Json(); }
    static void copy(std::shared_ptr<A>& f, const std::shared_ptr<A>& o, const CloneMap&) { f = o; }
};

/// The asset kind a field of type F holds ("clip"); empty for a field that holds no asset.
template <class F>
struct AssetFieldKind {
    static std::string get() { return {}; }
};
template <class A>
requires std::is_base_of_v<Asset, A>
struct AssetFieldKind<std::shared_ptr<A>> {
    static std::string get() { return A::kKind; }
};

// ---- Shapes ------------------------------------------------------------------------------------

/// The JSON a record's fields take, for readers that only have text (the save store's XML): its
/// fields' shapes by name.
Json recordShape(std::type_index type);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

/// What a field's JSON looks like: the value a default one writes, with a record's fields spelled
/// out and a list holding one element's shape, so every scalar inside shows its kind.
template <class F>
Json fieldShape() {
    if constexpr (IsVector<F>::value) {
        return Json::array({fieldShape<typename F::value_type>()});
    } else if constexpr (requires { FieldCodec<F>::kRecord; }) {
        return recordShape(typeid(F));
    } else if constexpr (std::is_default_constructible_v<F>) {
        return FieldCodec<F>::write(F{});
    } else {
        return Json();
    }
}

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
