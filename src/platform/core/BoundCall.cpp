/*
 * Calls component methods by name with a variant argument, and loads, saves and clones such calls.
 * Names are looked up in the component's registered type; `fitArg` adapts a ready value to the
 * method's parameter, while `parseCallArg` reads one from JSON. `BoundCall::invoke` and
 * `callOnObject` report a call that cannot be made through their result, whereas `callMethod` and
 * the codec's `read` throw FieldError, so mistakes in content show up at load.
 */
#include "platform/core/BoundCall.h"

#include "platform/core/Component.h"

namespace hunt {

namespace {
// Null both for a component without a registered type and for an unknown method.
const MethodInfo* methodOf(const Component& c, std::string_view name) {
    const TypeInfo* type = c.type();
    return type ? type->method(name) : nullptr;
}

// The argument must already be of the kind the method takes; callers go through `fitArg` or
// `parseCallArg` first.
void invokeOn(Component& c, const MethodInfo& m, const CallArg& arg) {
    m.invoke(c.type()->fromComponent(&c), arg);
}

/// An argument converted to what the method takes, where a lossless conversion exists.
std::optional<CallArg> fitArg(const MethodInfo& m, const CallArg& arg) {
    switch (m.arg) {
        case ArgKind::None:
            // A method without a parameter accepts any value and drops it, so an event that
            // carries a value can still call it.
            return CallArg{};
        case ArgKind::Bool:
            if (std::holds_alternative<bool>(arg)) return arg;
            break;
        case ArgKind::Int:
            if (std::holds_alternative<int>(arg)) return arg;
            if (auto* f = std::get_if<float>(&arg)) return CallArg(int(*f));
            break;
        case ArgKind::Float:
            if (std::holds_alternative<float>(arg)) return arg;
            if (auto* i = std::get_if<int>(&arg)) return CallArg(float(*i));
            break;
        case ArgKind::String:
            if (std::holds_alternative<std::string>(arg)) return arg;
            break;
        case ArgKind::Object:
            if (std::holds_alternative<Ref<SceneObject>>(arg)) return arg;
            // A component stands for the object it sits on. An empty component reference has no
            // object and does not fit.
            if (auto* c = std::get_if<Ref<Component>>(&arg); c && c->get())
                return CallArg(Ref<SceneObject>(&(*c)->object()));
            break;
        case ArgKind::Component:
            if (std::holds_alternative<Ref<Component>>(arg)) return arg;
            break;
        case ArgKind::Asset:
            if (std::holds_alternative<std::shared_ptr<Asset>>(arg)) return arg;
            break;
    }
    // No value means the kinds do not match, and callers then leave the method uncalled.
    return std::nullopt;
}
}  // namespace

// A dynamic call gets an empty argument this way, so it only goes through if its method takes
// none.
bool BoundCall::invoke() const { return invoke(CallArg{}); }

// Returns false, with nothing called, when the target is gone, the method is unknown or the
// argument does not fit.
bool BoundCall::invoke(const CallArg& eventValue) const {
    Component* c = target.get();
    if (!c) return false;
    const MethodInfo* m = methodOf(*c, method);
    if (!m) return false;
    // A dynamic call passes on the event's value and ignores the stored `arg`; any other call does
    // the reverse.
    std::optional<CallArg> fitted = fitArg(*m, dynamic ? eventValue : arg);
    if (!fitted) return false;
    invokeOn(*c, *m, *fitted);
    return true;
}

// The method's parameter kind decides how the JSON is read, so a value of the wrong form fails in
// the codec for that kind.
CallArg parseCallArg(const MethodInfo& m, const Json& v, LoadContext& ctx) {
    switch (m.arg) {
        case ArgKind::None:
            return CallArg{};
        case ArgKind::Bool: {
            bool b = false;
            FieldCodec<bool>::read(b, v, ctx);
            return b;
        }
        case ArgKind::Int: {
            int i = 0;
            FieldCodec<int>::read(i, v, ctx);
            return i;
        }
        case ArgKind::Float: {
            float f = 0;
            FieldCodec<float>::read(f, v, ctx);
            return f;
        }
        case ArgKind::String: {
            std::string s;
            FieldCodec<std::string>::read(s, v, ctx);
            return s;
        }
        case ArgKind::Object:
            return Ref<SceneObject>(detail::readObjectRef(v, ctx, nullptr));
        case ArgKind::Component: {
            std::string typeName;
            SceneObject* o = detail::readObjectRef(v, ctx, &typeName);
            // No object gives an empty reference, but an object without a matching component is an
            // error.
            if (!o) return Ref<Component>();
            Component* c = findComponentByPath(*o, typeName, m.argType);
            if (!c) throw FieldError("no matching component on '" + o->path() + "'");
            return Ref<Component>(c);
        }
        case ArgKind::Asset:
            if (v.is_null()) return std::shared_ptr<Asset>();
            try {
                return ctx.resolveAsset(m.assetKind, v);
            } catch (const std::exception& e) {
                // Rethrown as FieldError, the type that `ObjectBuilder::applyFields` catches to
                // add the file and object path.
                throw FieldError(e.what());
            }
    }
    return CallArg{};
}

void callMethod(Component& component, std::string_view method, const Json& arg, LoadContext& context) {
    const MethodInfo* m = methodOf(component, method);
    if (!m) {
        std::string typeName = component.type() ? component.type()->name : "an unregistered type";
        throw FieldError("'" + typeName + "' has no method '" + std::string(method) + "'");
    }
    // Null counts as a missing argument here, even for an asset parameter, where `parseCallArg`
    // alone would read it as an empty asset.
    if (m->arg != ArgKind::None && arg.is_null())
        throw FieldError("method '" + std::string(method) + "' takes an argument");
    invokeOn(component, *m, parseCallArg(*m, arg, context));
}

// Calls the method on every component that has it and can take `arg`, and returns how many were
// called: with two components that have it and one whose parameter does not fit, the result is 1.
int callOnObject(SceneObject& object, std::string_view method, const CallArg& arg) {
    int called = 0;
    // Copy the list: a call may add components to the object.
    std::vector<Ref<Component>> targets;
    for (auto& c : object.components()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        // Checked again on each turn, because an earlier call may have removed this component.
        Component* c = ref.get();
        if (!c) continue;
        const MethodInfo* m = methodOf(*c, method);
        if (!m) continue;
        if (std::optional<CallArg> fitted = fitArg(*m, arg)) {
            invokeOn(*c, *m, *fitted);
            ++called;
        }
    }
    return called;
}

// Objects and components are written as paths, assets as the spec they were made from, and empty
// values as null.
Json writeCallArg(const CallArg& arg) {
    return std::visit(
        [](auto&& a) -> Json {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<A, Ref<SceneObject>>)
                return writeObjectRef(a.get());
            else if constexpr (std::is_same_v<A, Ref<Component>>) {
                Component* c = a.get();
                if (!c) return nullptr;
                // The form is PATH:TYPE, such as "Forest/Wolf:animalHealth"; the type keeps the
                // reference exact when an object has several components.
                return c->object().path() + ":" + (c->type() ? c->type()->name : std::string());
            } else if constexpr (std::is_same_v<A, std::shared_ptr<Asset>>)
                return a ? a->spec() : Json();
            else
                return a;
        },
        arg);
}

void FieldCodec<BoundCall>::read(BoundCall& f, const Json& v, LoadContext& ctx) {
    if (!v.is_object() || !v.contains("target") || !v.contains("method") || !v["method"].is_string())
        throw FieldError("expected {\"target\": PATH, \"method\": NAME, \"arg\": VALUE}, got " + v.dump());
    std::string typeName;
    SceneObject* o = detail::readObjectRef(v["target"], ctx, &typeName);
    if (!o) throw FieldError("a call needs a target");
    f.method = v["method"].get<std::string>();
    Component* target = nullptr;
    // A target that names a type must have that component. Otherwise the first component with the
    // method is taken, so component order matters when several have it.
    if (!typeName.empty()) {
        target = o->getComponent(typeName);
        if (!target) throw FieldError("no component '" + typeName + "' on '" + o->path() + "'");
    } else {
        for (auto& c : o->components())
            if (methodOf(*c, f.method)) {
                target = c.get();
                break;
            }
    }
    // Also covers a component named by type that lacks the method.
    if (!target || !methodOf(*target, f.method))
        throw FieldError("no method '" + f.method + "' on '" + o->path() + "'");
    f.target = target;
    f.dynamic = v.value("dynamic", false);
    const MethodInfo& m = *methodOf(*target, f.method);
    // A dynamic call may leave "arg" out, since the event supplies the value.
    if (!f.dynamic && m.arg != ArgKind::None && !v.contains("arg"))
        throw FieldError("method '" + f.method + "' takes an argument: add \"arg\"");
    f.arg = v.contains("arg") ? parseCallArg(m, v["arg"], ctx) : CallArg{};
}

// An empty argument and a false "dynamic" are left out, matching what `read` assumes when they are
// absent.
Json FieldCodec<BoundCall>::write(const BoundCall& f) {
    Json out = {{"target", writeCallArg(CallArg(f.target))}, {"method", f.method}};
    if (!std::holds_alternative<std::monostate>(f.arg)) out["arg"] = writeCallArg(f.arg);
    if (f.dynamic) out["dynamic"] = true;
    return out;
}

// Copies everything, then redirects references that point into the cloned tree. A call from a wolf
// to its own head reaches the copy's head, while a target outside the tree has no entry in the map
// and stays shared with the original.
void FieldCodec<BoundCall>::copy(BoundCall& f, const BoundCall& o, const CloneMap& map) {
    f = o;
    if (Component* mapped = map.find(o.target.get())) f.target = mapped;
    if (auto* obj = std::get_if<Ref<SceneObject>>(&o.arg))
        if (SceneObject* m = map.find(obj->get())) f.arg = Ref<SceneObject>(m);
    if (auto* comp = std::get_if<Ref<Component>>(&o.arg))
        if (Component* m = map.find(comp->get())) f.arg = Ref<Component>(m);
}

}  // namespace hunt
