/*
 * Finds buttons in a subtree by the method names in their click lists, and turns bound arguments
 * and labels into plain values. buttonsCalling collects the candidates, hidden ones too, and
 * findButton then filters that list by visibility and argument text.
 */
#include "autoplay/Buttons.h"

#include "platform/core/BoundCall.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <charconv>

namespace hunt::autoplay {

namespace {

const BoundCall* callOf(const Button& button, std::string_view method) {
    for (const BoundCall& call : button.onClick)
        if (call.method == method) return &call;
    return nullptr;
}

// A string comes back bare, without the quotes a JSON dump would add; other values come back as
// JSON text, so the number 3 gives "3".
std::string argText(const BoundCall& call) {
    const Json arg = writeCallArg(call.arg);
    if (arg.is_null()) return "";
    return arg.is_string() ? arg.get<std::string>() : arg.dump();
}

}  // namespace

std::vector<Button*> buttonsCalling(SceneObject& root, std::string_view method) {
    std::vector<Button*> all, out;
    root.getComponentsInChildren(all, true);
    for (Button* b : all)
        if (callOf(*b, method)) out.push_back(b);
    return out;
}

Button* findButton(SceneObject& root, std::string_view method, std::optional<std::string> arg,
                   bool includeHidden) {
    for (Button* b : buttonsCalling(root, method)) {
        if (!includeHidden && !b->object().activeInHierarchy()) continue;
        // callOf cannot return null here, since buttonsCalling kept just the buttons that have
        // such a call.
        if (!arg || argText(*callOf(*b, method)) == *arg) return b;
    }
    return nullptr;
}

std::string boundArgument(const Button& button, std::string_view method) {
    const BoundCall* call = callOf(button, method);
    return call ? argText(*call) : "";
}

bool tappable(const Button& button) { return button.isInteractable() && button.object().activeInHierarchy(); }

std::optional<long long> labelNumber(const Text* label) {
    if (!label) return std::nullopt;
    const std::string& t = label->text;
    long long v = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
    // A leading space or plus sign reads as no number, and so does a value too large for long
    // long.
    if (error != std::errc() || end == t.data()) return std::nullopt;
    return v;
}

}  // namespace hunt::autoplay
