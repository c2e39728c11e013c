#pragma once
// Buttons: finding a screen's button by what it does, as a player finds it by its caption: the
// method its click is bound to in content, and the argument it passes ("7,9" on a mission button);
// and reading the number a label shows.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hunt {

class Button;
class SceneObject;
class Text;

namespace autoplay {

/// The first button at or below `root` (hidden ones too when `includeHidden`) whose click calls
/// `method`, with `arg` when one is given (compared as the text of the bound argument).
Button* findButton(SceneObject& root, std::string_view method, std::optional<std::string> arg = std::nullopt,
                   bool includeHidden = false);
/// Every button at or below `root`, hidden ones included, whose click calls `method`.
std::vector<Button*> buttonsCalling(SceneObject& root, std::string_view method);
/// The argument the button passes to `method`, as text ("" for none).
std::string boundArgument(const Button& button, std::string_view method);
/// The button can be tapped now: shown and interactable.
bool tappable(const Button& button);
/// The whole number a label starts with ("150 meter" reads 150); none when it starts with none or
/// there is no label.
std::optional<long long> labelNumber(const Text* label);

}  // namespace autoplay
}  // namespace hunt
