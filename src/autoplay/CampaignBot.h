#pragma once
// CampaignBot: plays the missions in order through the game's own screens, as a player would from
// a fresh install: the language choice (English), the main menu's popups put off and its start
// button, the level selection (the gun-shop hint closed, the season page turned, the next
// mission's button), the hunt (HuntBot), and the completion panel's Continue back to the level
// selection. It goes to the gun shop when it has not seen it yet, or when the coins it has seen
// (the shop's and the main menu's counters, plus the completion panels' totals since) pay for a
// rifle better than the one it carries (ShopBot). A hunt that fails is played again from its
// panel's Restart, up to kAttempts times.
//
// Each mission's line (MissionRecord) is handed on once the level selection shows again, with the
// open buttons of both season pages read off it.

#include "autoplay/BotHands.h"
#include "autoplay/HuntBot.h"
#include "autoplay/MissionRecord.h"
#include "autoplay/ShopBot.h"

#include "platform/core/Ref.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hunt {

class Button;
class Component;
class Engine;
class Scene;
class levelselect;

namespace autoplay {

class CampaignBot {
public:
    /// Tries of one mission before the campaign gives up.
    static constexpr int kAttempts = 3;
    /// Real seconds a screen may keep the bot waiting before the campaign gives up.
    static constexpr double kScreenPatience = 120.0;

    using Emit = std::function<void(const MissionRecord&)>;
    /// The last mission of the game.
    static constexpr int kLastMission = 24;

    /// Plays `count` missions in order from where the saved progress stands: the first one the
    /// level selection shows open whose next one is still locked (mission 1 in a fresh game).
    /// `huntLimit`: seconds of a hunt before the bot gives it up.
    CampaignBot(Engine& engine, BotHands& hands, int count, double huntLimit, Emit emit);

    /// One look and one action, before a frame runs.
    void step();
    bool done() const { return m_done; }
    /// The progress the level selection showed when the bot first saw it.
    const Unlocks& startedFrom() const { return m_startedFrom; }
    /// Why the campaign stopped early, if it did.
    const std::string& failure() const { return m_failure; }

private:
    void screen(Scene& scene);
    void language(Component& screen);
    void mainMenu(Component& screen);
    void levelSelection(levelselect& screen);
    void gunShop(Component& screen);
    void hunt();
    void huntOver();
    bool wantShop() const;
    /// Where the saved progress stands, read off the open mission buttons.
    static int frontier(const std::vector<Button*>& missions);
    void stop(const std::string& why);
    /// Taps a shown, interactable button at or below `root` that calls `method`.
    bool tapCalling(Component& root, const char* method, std::optional<std::string> arg = std::nullopt);

    Engine& m_engine;
    BotHands& m_hands;
    HuntBot m_hunt;
    int m_count;
    /// The mission to play next and the last one to play; 0 until the level selection showed.
    int m_next = 0;
    int m_last = 0;
    double m_huntLimit;
    Emit m_emit;
    bool m_done = false;
    std::string m_failure;

    /// The screen the bot acts on, and whether it has tapped its way out of it.
    Ref<Component> m_screen;
    bool m_leaving = false;
    double m_screenSince = 0.0;
    std::unique_ptr<ShopBot> m_shop;

    /// What the bot has seen of the shop and its coins.
    std::vector<ShopRifle> m_catalogue;
    std::optional<long long> m_coins;
    int m_carried = 0;
    long long m_spent = 0;
    std::vector<int> m_bought;

    int m_attempts = 0;
    int m_handledHunt = -1;
    std::optional<MissionRecord> m_pending;
    Unlocks m_startedFrom;
};

}  // namespace autoplay
}  // namespace hunt
