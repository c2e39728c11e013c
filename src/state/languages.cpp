/*
 * Picks one of a record's seven strings by language code. curSentence() reads the saved code and
 * passes it to forCode(), which walks a short table of member pointers, so one loop serves every
 * record.
 */
#include "state/languages.h"

#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/core/TypeRegistry.h"
#include "platform/store/SaveStore.h"

#include <array>
#include <utility>

namespace hunt {

HUNT_REGISTER_RECORD(languages) {
    t.field("english", &languages::english);
    t.field("japanese", &languages::japanese);
    t.field("german", &languages::german);
    t.field("french", &languages::french);
    t.field("russian", &languages::russian);
    t.field("portuguese", &languages::portuguese);
    t.field("spanish", &languages::spanish);
}

// Returns a copy, so the caller's text stays as it was when the language changes later.
std::string languages::curSentence() const { return forCode(saveStore().loadString(keys::language)); }

const std::string& languages::forCode(const std::optional<std::string>& code) const {
    // "portuguese" is never compared: it is where every code not listed here ends up.
    static constexpr std::array<std::pair<const char*, std::string languages::*>, 6> kCompared = {{
        {"english", &languages::english},
        {"japanese", &languages::japanese},
        {"german", &languages::german},
        {"french", &languages::french},
        {"russian", &languages::russian},
        {"spanish", &languages::spanish},
    }};
    // A first run has no saved code, so it skips the table and gets the Portuguese string.
    if (code) {
        for (const auto& [name, field] : kCompared) {
            if (*code == name) return this->*field;
        }
    }
    return portuguese;
}

}  // namespace hunt
