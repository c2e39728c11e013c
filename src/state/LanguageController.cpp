/*
 * Copies each pair's current sentence into its label, both on awake and whenever ChangeLang is
 * called by code or by its registered name.
 */
#include "state/LanguageController.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace hunt {

using langchange = LanguageController::langchange;

HUNT_REGISTER_RECORD(langchange) {
    t.field("values", &langchange::values);
    t.field("text", &langchange::text);
}

HUNT_REGISTER_COMPONENT(LanguageController) {
    t.field("langchanges", &LanguageController::langchanges);
    t.method("ChangeLang", &LanguageController::ChangeLang);
}

void LanguageController::awake() { ChangeLang(); }

void LanguageController::ChangeLang() {
    for (const langchange& pair : langchanges) {
        // The sentence is copied into the label, so a later language change shows only after
        // another call.
        if (Text* label = pair.text.get()) label->text = pair.values.curSentence();
    }
}

}  // namespace hunt
