#pragma once
// TypeRegistry: every component and record type the game has, by the exact name the game gives it,
// with a factory, its fields (name, member, JSON codec) and the methods content may call by name
// (zero or one argument), and the runtime state it computes, read-only. One registry serves the
// scene loader, UI and animation events, the headless runner and debug dumps. Registration is one
// block per type, one line a field, fields in the order the type's description lists them, then
// its state:
//
//   HUNT_REGISTER_COMPONENT(gameHandler) {
//       t.field("timer", &gameHandler::timer);
//       t.state("kills", &gameHandler::kills);
//       t.method("checkcomp", &gameHandler::checkcomp);
//   }
//
// Fields are what content sets: the loader reads them, `set` changes them, copies carry them.
// State is what the component finds or computes while it runs (a chase flag, a counter, a path's
// remaining distance): `dump` shows it under "state", `set` refuses it, copies start it afresh.

#include "platform/core/FieldCodec.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace hunt {

class Component;

struct FieldInfo {
    std::string name;
    std::function<void(void* self, const Json& value, LoadContext& context)> read;
    std::function<Json(const void* self)> write;
    std::function<void(void* self, const void* original, const CloneMap& map)> copy;
    /// The JSON kind of the value, see fieldShape.
    std::function<Json()> shape;
    /// The kind of asset the field holds ("mesh"); empty for a field that holds none.
    std::string assetKind;
};

/// Runtime state: read-only, dumped, never loaded or copied.
struct StateInfo {
    std::string name;
    std::function<Json(const void* self)> write;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    /// For ArgKind::Component: the type the argument must have (null: any component).
    std::type_index argType = typeid(void);
    /// For ArgKind::Asset: the asset kind ("clip").
    std::string assetKind;
    std::function<void(void* self, const CallArg& arg)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    /// The registered base, found by C++ type when first asked (registration order is free).
    std::type_index baseType = typeid(void);
    bool isComponent = false;
    /// Makes a fresh instance; null for abstract types and records.
    std::function<std::unique_ptr<Component>()> create;
    /// Component* to the registered type's address, as the field functions expect it.
    std::function<void*(Component*)> fromComponent;
    std::function<bool(const Component*)> isInstance;
    /// Copies every registered field, own and inherited (templates, spawning).
    uint32_t hooks = 0;
    std::vector<FieldInfo> fields;
    std::vector<StateInfo> states;
    std::vector<MethodInfo> methods;
    mutable const TypeInfo* m_base = nullptr;
    mutable bool m_baseResolved = false;

    /// The registered base, or null. Found once, on first use.
    const TypeInfo* base() const;
    /// Own fields first, then the base's.
    const FieldInfo* field(std::string_view name) const;
    const MethodInfo* method(std::string_view name) const;
    const StateInfo* state(std::string_view name) const;
    /// Every field, the base's first, in declared order.
    std::vector<const FieldInfo*> allFields() const;
    /// Every state value, the base's first, in declared order.
    std::vector<const StateInfo*> allStates() const;
    bool derivesFrom(const TypeInfo& other) const;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();

    TypeInfo& add(std::unique_ptr<TypeInfo> info);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    template <class T>
    const TypeInfo* of() const {
        return find(std::type_index(typeid(T)));
    }
    std::vector<const TypeInfo*> all() const;

    /// Reads `json`'s keys into the fields of `self` (a T* where `type` describes T). An unknown
    /// key or a bad value throws FieldError naming the field.
    static void readFields(const TypeInfo& type, void* self, const Json& json, LoadContext& context);
    static Json writeFields(const TypeInfo& type, const void* self);
    /// Every field's shape (fieldShape), own and inherited, in declared order.
    static Json shapeOf(const TypeInfo& type);
    /// The runtime state of `self`, own and inherited; an empty object when it has none.
    static Json writeState(const TypeInfo& type, const void* self);
    static void copyFields(const TypeInfo& type, void* self, const void* original, const CloneMap& map);

private:
    std::vector<std::unique_ptr<TypeInfo>> m_types;
    std::unordered_map<std::type_index, const TypeInfo*> m_byType;
    std::unordered_map<std::string, const TypeInfo*> m_byName;
};

/// Builds one type's entry; handed to the registration block as `t`.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    /// A field set from content, dumped and copied. Member of T or of one of its bases.
    template <class F, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& field(std::string name, F C::*member) {
        m_info.fields.push_back(FieldInfo{
            std::move(name),
            [member](void* self, const Json& v, LoadContext& ctx) {
                FieldCodec<F>::read(static_cast<T*>(self)->*member, v, ctx);
            },
            [member](const void* self) { return FieldCodec<F>::write(static_cast<const T*>(self)->*member); },
            [member](void* self, const void* original, const CloneMap& map) {
                FieldCodec<F>::copy(static_cast<T*>(self)->*member, static_cast<const T*>(original)->*member,
                                    map);
            },
            &fieldShape<F>, AssetFieldKind<F>::get()});
        return *this;
    }

    /// A field behind a getter and a setter.
    template <class F, class C1, class C2>
    TypeBuilder& property(std::string name, F (C1::*getter)() const, void (C2::*setter)(F)) {
        using V = std::decay_t<F>;
        m_info.fields.push_back(
            FieldInfo{std::move(name),
                      [setter](void* self, const Json& v, LoadContext& ctx) {
                          V value{};
                          FieldCodec<V>::read(value, v, ctx);
                          (static_cast<T*>(self)->*setter)(value);
                      },
                      [getter](const void* self) {
                          return FieldCodec<V>::write((static_cast<const T*>(self)->*getter)());
                      },
                      [getter, setter](void* self, const void* original, const CloneMap& map) {
                          V value{};
                          FieldCodec<V>::copy(value, (static_cast<const T*>(original)->*getter)(), map);
                          (static_cast<T*>(self)->*setter)(value);
                      },
                      &fieldShape<V>, AssetFieldKind<V>::get()});
        return *this;
    }

    /// Runtime state shown by dumps, read-only: a member of T or of one of its bases...
    template <class F, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& state(std::string name, F C::*member) {
        m_info.states.push_back(StateInfo{std::move(name), [member](const void* self) {
                                              return FieldCodec<std::remove_cv_t<F>>::write(
                                                  static_cast<const T*>(self)->*member);
                                          }});
        return *this;
    }
    /// ... or what a const member function computes.
    template <class F, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& state(std::string name, F (C::*getter)() const) {
        using V = std::decay_t<F>;
        m_info.states.push_back(StateInfo{std::move(name), [getter](const void* self) {
                                              return FieldCodec<V>::write(
                                                  (static_cast<const T*>(self)->*getter)());
                                          }});
        return *this;
    }
    /// ... or what a function of the component gives, where no getter gives it in a dumpable form:
    /// `t.state("pathStatus", [](const NavMeshAgent& a) { return statusName(a.pathStatus()); })`.
    template <class Fn>
    requires(!std::is_member_pointer_v<Fn> &&
             std::is_invocable_v<const Fn&, const T&>) TypeBuilder& state(std::string name, Fn fn) {
        using V = std::decay_t<std::invoke_result_t<const Fn&, const T&>>;
        m_info.states.push_back(StateInfo{std::move(name), [fn](const void* self) {
                                              return FieldCodec<V>::write(fn(*static_cast<const T*>(self)));
                                          }});
        return *this;
    }

    /// A method content may call by name, with no argument or one.
    template <class R, class C>
    TypeBuilder& method(std::string name, R (C::*fn)()) {
        return addMethod(std::move(name), ArgKind::None, typeid(void), {},
                         [fn](void* self, const CallArg&) { (static_cast<T*>(self)->*fn)(); });
    }
    template <class R, class C, class P>
    TypeBuilder& method(std::string name, R (C::*fn)(P)) {
        using A = ArgTraits<std::decay_t<P>>;
        return addMethod(std::move(name), A::kind, A::type(), A::assetKind(),
                         [fn](void* self, const CallArg& arg) { (static_cast<T*>(self)->*fn)(A::get(arg)); });
    }

    /// Fields and methods of a registered base type are inherited.
    template <class B>
    requires std::is_base_of_v<B, T> TypeBuilder& base() {
        m_info.baseType = typeid(B);
        return *this;
    }

private:
    TypeBuilder& addMethod(std::string name, ArgKind kind, std::type_index type, std::string assetKind,
                           std::function<void(void*, const CallArg&)> invoke) {
        m_info.methods.push_back(
            MethodInfo{std::move(name), kind, type, std::move(assetKind), std::move(invoke)});
        return *this;
    }
    TypeInfo& m_info;
};

namespace detail {
template <class T>
uint32_t hookMask() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) mask |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) mask |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onGUI), void (Component::*)()>) mask |= kHookGui;
    if constexpr (!std::is_same_v<decltype(&T::onPreRender), void (Component::*)()>) mask |= kHookPreRender;
    if constexpr (!std::is_same_v<decltype(&T::onPostRender), void (Component::*)()>) mask |= kHookPostRender;
    return mask;
}
}  // namespace detail

template <class T>
bool registerComponent(const char* name, void (*describe)(TypeBuilder<T>&), bool abstract = false) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = typeid(T);
    info->baseType = typeid(Component);
    info->isComponent = true;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        if (!abstract) info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    info->fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
    info->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    info->hooks = detail::hookMask<T>();
    TypeInfo& added = TypeRegistry::instance().add(std::move(info));
    TypeBuilder<T> builder(added);
    describe(builder);
    return true;
}

template <class T>
bool registerRecord(const char* name, void (*describe)(TypeBuilder<T>&)) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = typeid(T);
    TypeInfo& added = TypeRegistry::instance().add(std::move(info));
    TypeBuilder<T> builder(added);
    describe(builder);
    return true;
}

}  // namespace hunt

#define HUNT_REGISTER_IMPL(Type, Name, Kind, ...)                                  \
    static void huntDescribe_##Type(::hunt::TypeBuilder<Type>& t);                 \
    [[maybe_unused]] static const bool huntRegistered_##Type =                     \
        ::hunt::Kind<Type>(Name, &huntDescribe_##Type __VA_OPT__(, ) __VA_ARGS__); \
    static void huntDescribe_##Type([[maybe_unused]] ::hunt::TypeBuilder<Type>& t)

/// Registers a component type under its own name; the block that follows describes it with `t`.
#define HUNT_REGISTER_COMPONENT(Type) HUNT_REGISTER_IMPL(Type, #Type, registerComponent)
/// Registers a base that content never creates by itself; its fields serve its derived types.
#define HUNT_REGISTER_ABSTRACT(Type) HUNT_REGISTER_IMPL(Type, #Type, registerComponent, true)
/// Registers a plain record (a struct of fields used inside components or saved data).
#define HUNT_REGISTER_RECORD(Type) HUNT_REGISTER_IMPL(Type, #Type, registerRecord)
