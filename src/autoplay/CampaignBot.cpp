/*
 * Drives a campaign one step at a time: screen() recognises where the game is by the component it
 * finds in the scene and passes control to that screen's handler. A tap that leads out of a screen
 * sets m_leaving, which holds further taps back until a different component is found. Coins,
 * catalogue and purchases are carried from screen to screen. A won mission's record waits in
 * m_pending until the level selection can add its open button counts, while a failed one is handed
 * on at once.
 */
#include "autoplay/CampaignBot.h"

#include "autoplay/Buttons.h"
#include "hunt/controlsconfig.h"
#include "hunt/gameHandler.h"
#include "levels/gunshop.h"
#include "levels/levelselect.h"
#include "menus/mainmenuController.h"
#include "state/langselect.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <charconv>

namespace hunt::autoplay {

namespace {

/// Real seconds a menu screen is given to settle (its panels tween in) before the bot acts on it.
constexpr double kSettleSeconds = 0.5;
/// The popups of the main menu that a player puts off to get to the start button.
constexpr const char* kPutOff[] = {"ratelater", "updatelater", "moreLater"};

/// The mission number an "N,S" button argument names.
int missionOf(const std::string& arg) {
    // The parse stops at the comma, so "7,9" gives 7; text that does not start with a number
    // leaves 0, which callers treat as no mission.
    int n = 0;
    std::from_chars(arg.data(), arg.data() + arg.size(), n);
    return n;
}

bool shown(const Ref<SceneObject>& object) { return object && object->activeInHierarchy(); }

}  // namespace

CampaignBot::CampaignBot(Engine& engine, BotHands& hands, int count, double huntLimit, Emit emit)
    : m_engine(engine),
      m_hands(hands),
      m_hunt(engine, hands),
      m_count(count),
      m_huntLimit(huntLimit),
      m_emit(std::move(emit)) {}

// Keys and held elements are let go here because step() does nothing more once m_done is set.
void CampaignBot::stop(const std::string& why) {
    m_hands.letGo();
    m_failure = why;
    m_done = true;
}

// False covers a missing, hidden or disabled button and busy hands alike, so a caller can just try
// again on a later step.
bool CampaignBot::tapCalling(Component& root, const char* method, std::optional<std::string> arg) {
    Button* b = findButton(root.object(), method, std::move(arg));
    return b && tappable(*b) && m_hands.tap(b->object());
}

void CampaignBot::step() {
    if (m_done) return;
    Scene* scene = m_engine.activeScene();
    if (!scene) return;
    screen(*scene);
}

void CampaignBot::screen(Scene& scene) {
    Component* found = nullptr;
    if (auto* c = scene.findObjectOfType<langselect>())
        found = c;
    else if (auto* c = scene.findObjectOfType<mainmenuController>())
        found = c;
    else if (auto* c = scene.findObjectOfType<levelselect>())
        found = c;
    else if (auto* c = scene.findObjectOfType<gunshop>())
        found = c;
    else if (SceneObject* player = scene.findWithTag("Player"))
        found = player->getComponent<gameHandler>();
    const double now = m_engine.time().realTime();
    // A new component restarts the settling time and drops the shop bot, which was built on the
    // gunshop of the screen before.
    if (found != m_screen.get()) {
        m_screen = found;
        m_leaving = false;
        m_screenSince = now;
        m_shop.reset();
    }
    // The start-up splash and the way between screens: nothing to tap.
    if (!found) return;
    // A hunt may rightly outlast this patience, so it is exempt; hunt() checks its length and a
    // frozen clock instead.
    if (now - m_screenSince > kScreenPatience && !dynamic_cast<gameHandler*>(found))
        return stop("the bot was kept waiting on the screen '" + scene.name() + "'");
    // Comes before the settling and busy checks, because the hunt has to be stepped while a tap is
    // under way; hunt() makes those checks itself before it touches an end panel.
    if (dynamic_cast<gameHandler*>(found)) return hunt();
    // Out of here already: the next screen is loading.
    if (m_leaving || m_hands.busy() || now - m_screenSince < kSettleSeconds) return;
    if (dynamic_cast<langselect*>(found)) return language(*found);
    if (dynamic_cast<mainmenuController*>(found)) return mainMenu(*found);
    if (auto* l = dynamic_cast<levelselect*>(found)) return levelSelection(*l);
    return gunShop(*found);
}

// [SECTION] The menus

void CampaignBot::language(Component& screen) {
    if (tapCalling(screen, "selectlang", "english")) m_leaving = true;
}

void CampaignBot::mainMenu(Component& screen) {
    for (const char* later : kPutOff)
        if (tapCalling(screen, later)) return;
    // A label without a number leaves the last known coins in place.
    if (auto coins = labelNumber(static_cast<mainmenuController&>(screen).goldtxt.get())) m_coins = coins;
    if (tapCalling(screen, "startgame")) m_leaving = true;
}

int CampaignBot::frontier(const std::vector<Button*>& missions) {
    // The spare slot after the last mission stays false, so mission 24 can be found as the
    // frontier too. With missions 1 to 3 open and 4 locked the result is 3.
    std::vector<bool> open(kLastMission + 2, false);
    for (Button* b : missions)
        if (const int n = missionOf(boundArgument(*b, "openlevel")); n >= 1 && n <= kLastMission)
            open[size_t(n)] = b->interactable;
    for (int n = 1; n <= kLastMission; ++n)
        if (open[size_t(n)] && !open[size_t(n + 1)]) return n;
    return 1;
}

// An empty catalogue means the shop has not been read yet, so it is visited first. After that,
// unknown coins or a carried index outside the catalogue mean no visit, as there is nothing to
// compare with.
bool CampaignBot::wantShop() const {
    if (m_catalogue.empty()) return true;
    if (!m_coins || m_carried < 0 || m_carried >= int(m_catalogue.size())) return false;
    const ShopRifle& carried = m_catalogue[size_t(m_carried)];
    return std::any_of(m_catalogue.begin(), m_catalogue.end(), [&](const ShopRifle& r) {
        return !r.owned && r.price <= *m_coins && better(r, carried);
    });
}

void CampaignBot::levelSelection(levelselect& screen) {
    if (shown(screen.showweapons)) {
        if (Button* close = findButton(*screen.showweapons, "hide"); close && tappable(*close))
            m_hands.tap(close->object());
        return;
    }
    const std::vector<Button*> missions = buttonsCalling(screen.object(), "openlevel");
    // What the rules opened shows as the open buttons of each page.
    int open[2] = {0, 0};
    for (Button* b : missions) {
        const int n = missionOf(boundArgument(*b, "openlevel"));
        // Twelve missions to a page: mission 12 counts for index 0, mission 13 for index 1.
        if (b->interactable && n >= 1 && n <= kLastMission) ++open[(n - 1) / 12];
    }
    // Must run before the check for the last mission below, or the final win would never be handed
    // on.
    if (m_pending) {
        m_pending->open1 = open[0];
        m_pending->open2 = open[1];
        m_emit(*m_pending);
        m_pending.reset();
    }
    if (m_next == 0) {
        m_next = frontier(missions);
        // Starting at 5 with a count of 3 ends at 7; starting at 23 it is capped at 24.
        m_last = std::min(kLastMission, m_next + m_count - 1);
        m_startedFrom = {open[0], open[1]};
    }
    if (m_next > m_last) {
        m_done = true;
        return;
    }
    if (wantShop()) {
        if (tapCalling(screen, "opengunshop")) m_leaving = true;
        return;
    }
    Button* button = nullptr;
    for (Button* b : missions)
        if (missionOf(boundArgument(*b, "openlevel")) == m_next) button = b;
    if (!button) return stop("the level selection has no button for mission " + std::to_string(m_next));
    if (!button->interactable) return stop("mission " + std::to_string(m_next) + " is locked");
    if (!button->object().activeInHierarchy()) {
        // Its page is not on show: turn to it.
        const int page = (m_next - 1) / 12;
        // One tap turns one page and m_leaving stays false, so the next free step looks again. For
        // mission 13 the page is 1, so from season 0 it goes forward.
        tapCalling(screen, page > screen.curseason ? "nextseason" : "previousseason");
        return;
    }
    if (m_hands.tap(button->object())) m_leaving = true;
}

void CampaignBot::gunShop(Component& screen) {
    if (!m_shop) m_shop = std::make_unique<ShopBot>(static_cast<gunshop&>(screen));
    // Results are taken over once, when the shop bot reports it has finished; m_leaving then keeps
    // this from running again and adding the same spending twice.
    if (!m_shop->step(m_hands)) return;
    m_catalogue = m_shop->rifles();
    m_coins = m_shop->coins();
    if (m_shop->carried() >= 0) m_carried = m_shop->carried();
    m_spent += m_shop->spent();
    m_bought.insert(m_bought.end(), m_shop->bought().begin(), m_shop->bought().end());
    m_leaving = true;
}

// [SECTION] The hunt

void CampaignBot::hunt() {
    // m_handledHunt is the number of the hunt whose result was already taken. While it matches,
    // the hunt is not stepped and control falls through to the end panels; a restarted hunt gets a
    // new number and is played.
    if (m_hunt.hunts() != m_handledHunt || !m_hunt.inHunt()) {
        m_hunt.step();
        if (!m_hunt.inHunt()) return;
        if (!m_hunt.over() && m_hunt.secondsPlayed() > m_huntLimit) m_hunt.giveUp();
        if (m_hunt.frozenSeconds() > kScreenPatience)
            return stop("the hunt of mission " + std::to_string(m_next) +
                        " stayed frozen with nothing to tap");
        if (!m_hunt.over()) return;
        huntOver();
    }
    if (m_leaving || m_hands.busy() || m_done) return;
    gameHandler* h = m_hunt.handler();
    if (!h) return;
    if (shown(h->completemenu)) {
        if (tapCalling(*h, "continuegame")) m_leaving = true;
        return;
    }
    if (shown(h->gameovermenu)) {
        if (Button* again = findButton(*h->gameovermenu, "restart"); again && tappable(*again))
            m_leaving = m_hands.tap(again->object());
        return;
    }
    // A hunt the bot gave up: from the pause panel.
    controlsconfig* controls = h->object().getComponentInChildren<controlsconfig>();
    if (!controls) return;
    // Takes two visits: with the panel hidden the pause button is tapped below, and a later step
    // finds the panel shown and taps its restart.
    if (shown(controls->pauseobj)) {
        if (Button* again = findButton(*controls->pauseobj, "restart"); again && tappable(*again))
            m_leaving = m_hands.tap(again->object());
    } else if (controls->pause) {
        if (Button* pause = controls->pause->getComponent<Button>(); pause && tappable(*pause))
            m_hands.tap(pause->object());
    }
}

void CampaignBot::huntOver() {
    m_handledHunt = m_hunt.hunts();
    MissionRecord r = *m_hunt.result();
    if (r.mission != m_next)
        return stop("mission " + std::to_string(m_next) + "'s button opened mission " +
                    std::to_string(r.mission));
    // Spending since the last record is booked on this try and then cleared, so a retry does not
    // report it again.
    r.spent = m_spent;
    r.bought = m_bought;
    m_spent = 0;
    m_bought.clear();
    if (r.outcome == "complete") {
        // Keeps the balance current without a visit to a counter: 200 known and a reward of 150
        // give 350 for wantShop() to judge by.
        if (m_coins) *m_coins += r.reward;
        m_pending = r;
        m_attempts = 0;
        ++m_next;
        return;
    }
    m_emit(r);
    // m_next is unchanged, so the restarted hunt is checked against the same mission; the third
    // failure in a row stops the campaign.
    if (++m_attempts >= kAttempts)
        stop("mission " + std::to_string(r.mission) + " was not won in " + std::to_string(kAttempts) +
             " tries");
}

}  // namespace hunt::autoplay
