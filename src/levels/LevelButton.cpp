/*
 * Parses a mission button's argument and gives the button its open or locked look.
 */
#include "levels/LevelButton.h"

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <charconv>
#include <string>

namespace hunt {

namespace {
// True only when the whole text is one number: from_chars stops at the first character that does
// not fit, so "12x" leaves `ptr` short of the end. "-1" passes here and is left to the caller's
// range check.
bool number(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}
}  // namespace

std::optional<LevelButton> parseLevelButton(std::string_view argument) {
    const std::size_t comma = argument.find(',');
    LevelButton b;
    // The missing comma is tested first, before `comma` is used to cut the text. Only the first
    // comma splits, so "3,1,2" leaves "1,2" as the scene and is refused.
    if (comma == std::string_view::npos || !number(argument.substr(0, comma), b.mission) ||
        !number(argument.substr(comma + 1), b.scene) || b.mission < 1 || b.scene < 0) {
        log::warn("LEVELS", "a mission button's argument must be \"MISSION,SCENE\", not '" +
                                std::string(argument) + "'");
        return std::nullopt;
    }
    return b;
}

// Opening does not undo a lock: that branch changes the picture at most, leaving `interactable`
// and the number as they were.
void showMissionOpen(Button& button, bool open, const std::shared_ptr<Sprite>& openPicture,
                     const std::shared_ptr<Sprite>& lockedPicture) {
    Image* picture = button.getComponent<Image>();
    if (open) {
        if (picture && openPicture) picture->sprite = openPicture;
        return;
    }
    button.interactable = false;
    if (picture) {
        picture->sprite = lockedPicture;
        picture->preserveAspect = true;
    }
    // The mission number goes with the lock.
    if (Text* number = button.getComponentInChildren<Text>(true)) number->setEnabled(false);
}

}  // namespace hunt
