#pragma once
// A mission button's argument: "N,S", the mission number N and the build index S of the hunt scene
// that hosts it, both decimal.

#include <memory>
#include <optional>
#include <string_view>

namespace hunt {

class Button;
class Sprite;

struct LevelButton {
    int mission = 0;
    int scene = 0;
};

/// The two numbers, or nothing (logged) when the text is not "N,S" with N >= 1 and S >= 0.
std::optional<LevelButton> parseLevelButton(std::string_view argument);

/// Shows a mission button open, with `openPicture` (its own picture when that is null), or locked:
/// not interactive, the padlock `lockedPicture` unstretched and no mission number.
void showMissionOpen(Button& button, bool open, const std::shared_ptr<Sprite>& openPicture,
                     const std::shared_ptr<Sprite>& lockedPicture);

}  // namespace hunt
