#pragma once
// BoundCall: a call of a registered method, written in content and made later: a button's click
// bound to `graphicchange` with argument 2, an animation event calling `bite`. Also the one way
// the runner calls a method by name.
//
// JSON: {"target": "Canvas/Menu:mainmenu", "method": "graphicchange", "arg": 2}. Without ":Type"
// the first component of the target object that has the method is taken.

#include "platform/core/TypeRegistry.h"

#include <optional>
#include <string>
#include <string_view>

namespace hunt {

struct BoundCall {
    Ref<Component> target;
    std::string method;
    CallArg arg;
    /// The call takes the value of the event that fires it (a slider's new value) as its argument.
    bool dynamic = false;

    /// Calls the method; false when the target is gone.
    bool invoke() const;
    /// Calls the method with the event's value when the call is dynamic, else with its own argument.
    bool invoke(const CallArg& eventValue) const;
};

/// Converts a JSON argument to what `method` takes. Throws FieldError when it does not fit.
CallArg parseCallArg(const MethodInfo& method, const Json& value, LoadContext& context);
/// Calls `method` on `component` with a JSON argument (null for none). Throws FieldError for an
/// unknown method or a bad argument.
void callMethod(Component& component, std::string_view method, const Json& arg, LoadContext& context);
/// Calls `method` on every component of `object` that has it; returns how many had it.
int callOnObject(SceneObject& object, std::string_view method, const CallArg& arg);
/// Writes a call argument as JSON, for dumps.
Json writeCallArg(const CallArg& arg);

template <>
struct FieldCodec<BoundCall> {
    static void read(BoundCall& f, const Json& v, LoadContext& ctx);
    static Json write(const BoundCall& f);
    static void copy(BoundCall& f, const BoundCall& o, const CloneMap& map);
};

}  // namespace hunt
