#pragma once
// The settings dropdown's order of the seven language codes: english, japanese, german, french,
// russian, spanish, portuguese. It differs from the field order of `languages` (portuguese before
// spanish); both orders are fixed.

#include <optional>
#include <string>

namespace hunt {

/// The dropdown index of a saved code: exact matches of the first six codes; anything else, no code
/// included, is 6 (portuguese), as curSentence() falls through to portuguese.
int languageDropdownIndex(const std::optional<std::string>& code);
/// The code saved for a dropdown index: 0 to 5 their codes, anything else "portuguese".
std::string languageForDropdownIndex(int index);

}  // namespace hunt
