#pragma once
// A mission button's argument: "N,S", the mission number N and the build index S of the hunt scene
// that hosts it, both decimal.

#include <optional>
#include <string_view>

namespace hunt {

struct LevelButton {
    int mission = 0;
    int scene = 0;
};

/// The two numbers, or nothing (logged) when the text is not "N,S" with N >= 1 and S >= 0.
std::optional<LevelButton> parseLevelButton(std::string_view argument);

}  // namespace hunt
