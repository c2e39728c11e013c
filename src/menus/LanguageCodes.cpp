/*
 * Translates between saved language codes and dropdown positions through one table, whose order is
 * the dropdown's order: "german" gives 2 and 2 gives "german". Portuguese is not in the table
 * because both directions fall back to it.
 */
#include "menus/LanguageCodes.h"

#include <array>

namespace hunt {

namespace {
constexpr std::array<const char*, 6> kCodes = {"english", "japanese", "german",
                                               "french",  "russian",  "spanish"};
constexpr int kPortuguese = 6;
}  // namespace

int languageDropdownIndex(const std::optional<std::string>& code) {
    if (!code) return kPortuguese;
    for (int i = 0; i < int(kCodes.size()); ++i)
        if (*code == kCodes[size_t(i)]) return i;
    return kPortuguese;
}

std::string languageForDropdownIndex(int index) {
    if (index >= 0 && index < int(kCodes.size())) return kCodes[size_t(index)];
    return "portuguese";
}

}  // namespace hunt
