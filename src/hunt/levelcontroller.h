#pragma once
// levelcontroller: the hunt scene's mission table. When the scene is created it picks the mission
// saved as "currentlevel", shows only that mission's target animals, writes its briefing and, for
// a timed mission, hands the time limit to the hunt controller and shows the countdown.

#include "hunt/levelbased.h"

#include "platform/core/Component.h"

namespace hunt {

class Text;

class levelcontroller : public Component {
public:
    /// Shows the briefing sentence.
    Ref<Text> info;
    /// The countdown label; its object is shown for timed missions only.
    Ref<Text> timedisplay;
    /// Index of the selected entry.
    int lvl = 0;
    /// The mission table.
    std::vector<levelbased> levels;
    /// Base reward of the selected mission; the herd mission multiplies it.
    int curlevelpoint = 0;

    void awake() override;

private:
    static void showTargets(const levelbased& mission, bool shown);
    /// A timed mission's limit goes to the hunt controller, and its countdown shows.
    void handTimeLimit(const levelbased& mission);
};

}  // namespace hunt
