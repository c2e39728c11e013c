#pragma once
// languages: one sentence the player sees, in the game's seven languages. Each component keeps the
// records it shows as its own fields and asks curSentence() whenever it fills a label, so a change of
// language (the saved keys::language) shows at the next call with nobody told. There is no fallback
// between languages: an empty string for the saved language is shown as empty.
//
// Content authors a record as fields, in this order: {"english": "...", "japanese": "...",
// "german": "...", "french": "...", "russian": "...", "portuguese": "...", "spanish": "..."}.

#include <optional>
#include <string>

namespace hunt {

struct languages {
    std::string english;
    std::string japanese;
    std::string german;
    std::string french;
    std::string russian;
    std::string portuguese;
    std::string spanish;

    /// The string for the language saved under keys::language, read anew on each call.
    std::string curSentence() const;
    /// The string for a language code: exact, case-sensitive matches of "english", "japanese",
    /// "german", "french", "russian", "spanish" in that order; anything else, no code included,
    /// gives `portuguese`.
    const std::string& forCode(const std::optional<std::string>& code) const;
};

}  // namespace hunt
