#pragma once
// LanguageController: fills a scene's text labels with their sentences in the saved language: once
// when its object is created (before the scene's first frame) and again whenever ChangeLang() is
// called, as the settings panel does after saving a new language. Labels filled this way are not
// refreshed by anything else.

#include "state/languages.h"

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace hunt {

class Text;

class LanguageController : public Component {
public:
    /// One label and the sentence it shows.
    struct langchange {
        languages values;
        Ref<Text> text;
    };

    /// Filled in index order.
    std::vector<langchange> langchanges;

    /// Sets each pair's label to its sentence's curSentence(). A pair whose label is gone is skipped.
    void ChangeLang();

    void awake() override;
};

}  // namespace hunt
