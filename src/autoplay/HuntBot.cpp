/*
 * Plays one hunt, a step per frame, from the briefing to the end panel. step() binds to the
 * player's gameHandler, follows its clock, and then takes the result, closes the briefing or goes
 * on to hunt(), which picks an animal and either engages it or walks towards it. A shot spans
 * several frames: fire() taps the button and notes the animals' health, and settleShot() decides
 * in later steps whether the gun fired and hit. A tap can be refused while the hands are busy, so
 * the methods read the game's state again instead of assuming that it worked.
 */
#include "autoplay/HuntBot.h"

#include "autoplay/Buttons.h"
#include "environment/firsttimetut.h"
#include "hunt/controlsconfig.h"
#include "hunt/gameHandler.h"
#include "hunt/levelcontroller.h"
#include "state/StoreKeys.h"
#include "weapons/FirstPersonController.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"
#include "wildlife/animalHealth.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace hunt::autoplay {

namespace {

/// How much better, in metres of the choice's score, another animal must be to be chosen instead.
constexpr float kSwitchMargin = 25.0f;
/// Real seconds after a tap on the briefing's close button before it is tapped again (its closing
/// takes 1.1 s).
constexpr double kBriefingRetry = 2.0;
/// The hold-breath button is let go this long before the hold runs out by itself.
constexpr float kBreathMargin = 0.3f;

SceneObject* objectOf(const Ref<Image>& image) { return image ? &image->object() : nullptr; }

}  // namespace

// [SECTION] The hunt's start and end

void HuntBot::bind(gameHandler& handler) {
    Scene& scene = *handler.object().scene();
    m_handler = &handler;
    ++m_hunts;
    // No real clock reads -1, so the first step counts as movement and the frozen time starts
    // afresh.
    m_clock = -1.0f;
    m_clockMovedAt = m_engine.time().realTime();
    m_fps = handler.getComponent<FirstPersonController>();
    m_holder = handler.getComponent<GunHanddle>();
    m_controls = handler.object().getComponentInChildren<controlsconfig>(true);
    m_briefingClose = nullptr;
    if (controlsconfig* c = m_controls.get(); c && c->info)
        if (Button* close = findButton(*c->info, "infoclose")) m_briefingClose = &close->object();
    m_closeTapped = false;
    m_quarry = nullptr;
    m_onHeadSeconds = m_huntSeconds = m_chosenSeconds = m_steadySeconds = 0.0f;
    m_pushing = m_jumpHeld = false;
    m_shot = {};
    m_walker.stop();
    m_field.bind(scene, handler);
    m_eyeLast = handler.object().transform().position();
    m_eyeVelocity = Vec3(0.0f);

    m_result.reset();
    m_record = {};
    m_record.ground = scene.name();
    // An index outside the table leaves the record's mission and prize at their defaults.
    if (levelcontroller* table = handler.levelcont.get();
        table && table->lvl >= 0 && table->lvl < int(table->levels.size())) {
        const levelbased& mission = table->levels[size_t(table->lvl)];
        m_record.mission = mission.levelnumber;
        m_record.prize = mission.levelpoints;
    }
    m_record.par = handler.tim;
    m_record.rifle = m_holder ? m_holder->GunIndex : 0;
    m_record.coinsBefore = m_engine.service<SaveStore>().loadInt(keys::gold);
}

void HuntBot::finish() {
    m_hands.letGo();
    m_walker.stop();
    gameHandler& h = *m_handler;
    // The completion panel alone decides the outcome; a hunt ended without it is recorded as
    // failed, with no reward.
    const bool complete = h.completemenu && h.completemenu->activeInHierarchy();
    m_record.outcome = complete ? "complete" : "failed";
    m_record.seconds = h.timetaken;
    m_record.headshots = h.headshotcount;
    m_record.oneshotkills = h.oneshotkill;
    m_record.kills = h.kills;
    m_record.reward = complete ? labelNumber(h.totalcoin.get()).value_or(0) : 0;
    if (!complete && h.gameoverreason) m_record.reason = h.gameoverreason->text;
    m_record.coins = m_engine.service<SaveStore>().loadInt(keys::gold);
    m_result = m_record;
}

void HuntBot::giveUp() {
    if (!m_handler || over()) return;
    finish();
    // finish() has already copied the record and would call this hunt failed, so the copy in
    // m_result is what has to be corrected.
    m_result->outcome = "unfinished";
    m_result->reward = 0;
}

double HuntBot::frozenSeconds() const {
    // Measured in real time, since game time stands still in just the case this is meant to
    // notice.
    return m_handler && !over() ? m_engine.time().realTime() - m_clockMovedAt : 0.0;
}

double HuntBot::secondsPlayed() const { return m_handler ? m_handler->timetaken : 0.0; }

void HuntBot::closeBriefing() {
    // The first hunt's tutorial lies over the briefing: it goes first.
    if (firsttimetut* tutorial = m_engine.activeScene()->findObjectOfType<firsttimetut>()) {
        if (Button* start = findButton(tutorial->object(), "close"); start && tappable(*start))
            m_hands.tap(start->object());
        return;
    }
    // The briefing takes a while to close; a tap that did not close it is made again.
    const double now = m_engine.time().realTime();
    // Waiting out the retry time keeps a second tap from landing while the first is still closing
    // the panel.
    if (!m_briefingClose || (m_closeTapped && now - m_closeTappedAt < kBriefingRetry)) return;
    if (m_hands.tap(*m_briefingClose)) {
        m_closeTapped = true;
        m_closeTappedAt = now;
    }
}

// [SECTION] Each frame

void HuntBot::step() {
    Scene* scene = m_engine.activeScene();
    if (!scene) return;
    if (!m_handler) {
        SceneObject* player = scene->findWithTag("Player");
        gameHandler* handler = player ? player->getComponent<gameHandler>() : nullptr;
        if (!handler) return;
        bind(*handler);
    }
    if (over()) return;
    gameHandler& h = *m_handler;
    if (h.timetaken != m_clock) {
        m_clock = h.timetaken;
        m_clockMovedAt = m_engine.time().realTime();
    }
    // Checked ahead of the briefing and the time scale, so the result is taken even if the game is
    // frozen behind its end panel.
    const bool ended = (h.completemenu && h.completemenu->activeInHierarchy()) ||
                       (h.gameovermenu && h.gameovermenu->activeInHierarchy());
    if (ended) return finish();
    if (controlsconfig* c = m_controls.get(); c && c->info && c->info->activeInHierarchy())
        return closeBriefing();
    const float dt = m_engine.time().deltaTime();
    // Frozen (the briefing closing, a pause): nothing moves, nothing to do.
    if (m_engine.time().timeScale() <= 0.0f) return;
    // Has to come before the bullet camera check: a camera started by the bot's own shot is
    // counted as a hit here, and the return below would otherwise leave the shot unsettled.
    settleShot();
    // The bullet camera has the view: hands off until the view is the player's again.
    if (bulletCameraRunning()) {
        stopWalking();
        return;
    }
    hunt(dt);
}

void HuntBot::hunt(float dt) {
    if (!m_fps || !gun()) return;
    const Vec3 eye = m_fps->m_Camera ? m_fps->m_Camera->transform().position() : Vec3(0.0f);
    if (dt > 0.0f) m_eyeVelocity = (eye - m_eyeLast) / dt;
    m_eyeLast = eye;
    m_field.look(dt);
    m_huntSeconds += dt;
    m_chosenSeconds += dt;
    // The eye and the field are already followed during this wait, so velocities have settled by
    // the time the first animal is chosen.
    if (m_huntSeconds < kReactionSeconds) return;
    // Space was pressed by approach() in an earlier step; letting it go here makes it a short
    // press.
    if (m_jumpHeld) {
        m_hands.holdKey("space", false);
        m_jumpHeld = false;
    }
    Animal* animal = choose();
    if (!animal) return idle();
    // choose() sets this timer to zero when the quarry changes, so the bot stands still for a
    // moment before it acts on a new animal.
    if (m_chosenSeconds < kSpotSeconds) return stopWalking();
    const Sight sight = sightOf(*animal);
    if (sight.seen && sight.distance <= range())
        engage(*animal, sight, dt);
    else
        approach(*animal, dt);
}

// [SECTION] Seeing

bool HuntBot::clearLine(const Vec3& point, const Animal& animal, const Collider* part) const {
    // The line starts at the gun's shootpoint, where the shot itself is reckoned from, so cover in
    // front of the gun counts.
    const Transform& from = gun()->shootpoint->transform();
    const Vec3 d = point - from.position();
    const float distance = glm::length(d);
    // A point almost at the shootpoint gives no usable direction, and dividing by its distance
    // would blow up.
    if (distance < 0.05f) return false;
    RaycastHit hit;
    if (!physics::raycast(*m_engine.activeScene(), from.position(), d / distance, distance + 1.0f, hit,
                          ~gun()->ignorelayers))
        return false;
    // With a part given, the ray must strike that very collider first; without one, a hit on
    // whatever belongs to the animal will do.
    return part ? hit.collider == part : isPartOf(hit.object, *animal.object);
}

HuntBot::Sight HuntBot::sightOf(const Animal& animal) const {
    Sight s;
    if (!gun() || !gun()->shootpoint) return s;
    const Vec3 eye = gun()->shootpoint->transform().position();
    if (Collider* head = animal.head.get(); head && head->isActiveAndEnabled()) {
        const Vec3 at = centreOf(*head);
        if (clearLine(at, animal, head)) s = {true, true, at, glm::length(at - eye)};
    }
    // The body is tried when the head is missing, disabled or covered, so a sight with head set
    // means the head itself has a clear line.
    if (!s.seen && animal.body && animal.body->isActiveAndEnabled() &&
        clearLine(animal.centre, animal, nullptr))
        s = {true, false, animal.centre, glm::length(animal.centre - eye)};
    return s;
}

Animal* HuntBot::choose() {
    const Vec3 eye = m_eyeLast;
    Animal* best = nullptr;
    float bestScore = 0.0f;
    float currentScore = 0.0f;
    Animal* current = nullptr;
    for (Animal& a : m_field.animals()) {
        if (!a.alive() || !(a.quarry || a.threat)) continue;
        // The lowest score wins. A fleeing animal in view at 200 m scores 50 and goes before a
        // calm one at 60 m; a calm one at 40 m but out of sight scores 160.
        float score = glm::length(a.centre - eye);
        // What fails the hunt soonest goes first: a kill by another animal, then an escape.
        if (a.threat) score -= 1000.0f;
        if (a.fleeing) score -= 150.0f;
        if (!sightOf(a).seen) score += 120.0f;
        if (a.object.get() == m_quarry.get()) {
            current = &a;
            currentScore = score;
        }
        if (!best || score < bestScore) {
            best = &a;
            bestScore = score;
        }
    }
    // Staying with the current animal unless another is clearly better stops the aim from swinging
    // to and fro. At 80 against 60 it stays, since 80 - 25 is 55; against 50 it changes.
    if (current && (best == current || currentScore - kSwitchMargin <= bestScore)) best = current;
    if (best && best->object.get() != m_quarry.get()) {
        m_quarry = best->object.get();
        // Time spent on the old animal must not count for the new one, or the bot would fire
        // without the spotting and steadying pauses.
        m_onHeadSeconds = m_chosenSeconds = m_steadySeconds = 0.0f;
        holdBreath(false);
    }
    return best;
}

// [SECTION] Shooting

Gun* HuntBot::gun() const {
    Gun* g = m_holder ? m_holder->CurrentGun.get() : nullptr;
    return g && g->shootpoint ? g : nullptr;
}

// Stays 2 m inside the gun's reach, so an animal drawing away slightly is still struck by the ray;
// a shootrange of 100 gives at most 98.
float HuntBot::range() const { return std::min(gun()->shootrange - 2.0f, kFarthestShot); }

bool HuntBot::gunReady() const {
    const Gun& g = *gun();
    return g.cooldowntime <= 0.0f && !(g.anm && g.anm->getBool("reload")) && !(m_fps && m_fps->recoiling);
}

bool HuntBot::bulletCameraRunning() const {
    Gun* g = gun();
    // A slowed clock counts as the bullet camera as well, even when no bullet is shown.
    return (g && g->bullet && g->bullet->activeInHierarchy()) || m_engine.time().timeScale() < 0.99f;
}

void HuntBot::engage(Animal& animal, const Sight& sight, float dt) {
    stopWalking();
    m_walker.stop();
    Gun& g = *gun();
    FirstPersonController& fps = *m_fps;
    const Transform& eye = g.shootpoint->transform();
    // The shot leaves a frame from now; by then the animal (and the hunter) will have moved on.
    const Vec3 relative = animal.velocity - m_eyeVelocity;
    // Aims where the animal will be relative to the hunter: at 5 m/s across and a frame of 0.02 s
    // the mark lies 0.1 m ahead.
    const Vec3 mark = sight.point + relative * dt;
    const bool close = sight.distance < kHipRange;
    if (!g.Zooming) {
        // The angle returned is the one before this turn, so zooming and hip shots wait until the
        // look was already close to the mark.
        const float left = m_hands.turnTowards(fps, eye, mark, kFreeTurn * dt);
        if (!close && left < kZoomWithin) zoom(true);
        if (close && left < 2.0f) fire(animal, sight);
        return;
    }
    m_hands.turnTowards(fps, eye, mark, kScopeTurn * dt);
    // Zooming can be set before the look reports that it is aiming; steadiness is counted from the
    // latter.
    if (!fps.m_MouseLook.aiming) {
        m_steadySeconds = 0.0f;
        return;
    }
    holdBreath(true);
    m_steadySeconds += dt;
    if (m_steadySeconds < kSteadySeconds) return;
    m_onHeadSeconds = sight.head ? m_onHeadSeconds + dt : 0.0f;
    fire(animal, sight);
}

void HuntBot::fire(Animal& animal, const Sight& sight) {
    Gun& g = *gun();
    // One shot at a time: until settleShot() has judged the last one, a new tap would overwrite
    // the healths it compares with.
    if (!gunReady() || m_hands.busy() || m_shot.waiting) return;
    SceneObject* button = m_controls ? objectOf(m_controls->shoot) : nullptr;
    if (!button) return;
    // Where the ray would strike next frame, seen from the animal: the ray moved back by the
    // way the animal moves against the hunter in that frame.
    const Transform& eye = g.shootpoint->transform();
    const Vec3 relative = animal.velocity - m_eyeVelocity;
    const Vec3 origin = eye.position() - relative * m_engine.time().deltaTime();
    RaycastHit hit;
    if (!physics::raycast(*m_engine.activeScene(), origin, eye.forward(), g.shootrange, hit, ~g.ignorelayers))
        return;
    if (!isPartOf(hit.object, *animal.object)) return;
    // A body shot would send it running; wait for the head while there is hope of it.
    const bool onHead = animal.head && hit.collider == animal.head.get();
    // With the head in sight, a ray on the body is held back until the head has been in view
    // through the scope for kHeadPatience; after that the body will do.
    if (sight.head && !onHead && m_onHeadSeconds < kHeadPatience) return;
    if (!m_hands.tap(*button)) return;
    m_shot.waiting = true;
    m_shot.frames = 0;
    m_shot.healths.clear();
    // One entry for each animal in field order, with 0 for a missing health, so that settleShot()
    // can compare by index.
    for (const Animal& a : m_field.animals()) m_shot.healths.push_back(a.health ? a.health->health : 0);
}

void HuntBot::settleShot() {
    if (!m_shot.waiting) return;
    Gun* g = gun();
    ++m_shot.frames;
    // A running cooldown is the sign that the gun fired. The tap needs some frames to arrive, so
    // the shot is dropped uncounted only if there is none by the third.
    const bool taken = g && g->cooldowntime > 0.0f;
    if (!taken && m_shot.frames < 3) return;
    m_shot.waiting = false;
    if (!taken) return;
    ++m_record.shots;
    bool hit = bulletCameraRunning();
    const auto& animals = m_field.animals();
    for (size_t i = 0; i < animals.size() && i < m_shot.healths.size(); ++i)
        if (animals[i].health && animals[i].health->health < m_shot.healths[i]) hit = true;
    if (hit) ++m_record.hits;
}

// [SECTION] Controls

void HuntBot::zoom(bool in) {
    Gun* g = gun();
    SceneObject* button = m_controls ? objectOf(m_controls->aim) : nullptr;
    // The same button zooms in and out, so tapping it when the gun is already in the wanted state
    // would undo it.
    if (!g || !button || g->Zooming == in) return;
    if (!in) holdBreath(false);
    m_hands.tap(*button);
}

void HuntBot::holdBreath(bool hold) {
    SceneObject* button = m_controls ? objectOf(m_controls->hbreath) : nullptr;
    if (!button || !m_fps) return;
    const FirstPersonController& fps = *m_fps;
    const bool held = fps.m_MouseLook.holdingbreath;
    // Called again from frame to frame while aiming, so this branch looks after a hold already
    // begun and the one below starts a new one.
    if (m_hands.holding(*button)) {
        ++m_breathFrames;
        // Let go before the hold runs out, so the rest starts at once; and let go of a press the
        // game did not take.
        const bool runningOut = held && fps.breathholdtime < kBreathMargin;
        const bool refused = !held && m_breathFrames > 2;
        if (!hold || runningOut || refused) m_hands.release(*button);
        return;
    }
    // A press is tried just when the look is aiming and the rest after the last hold is over;
    // m_breathFrames then counts how long the game has had to take it.
    if (hold && fps.m_MouseLook.aiming && !held && fps.breathholdwait <= 0.0f && m_hands.press(*button))
        m_breathFrames = 0;
}

// [SECTION] Walking

void HuntBot::stopWalking() {
    m_hands.holdKey("w", false);
    m_hands.holdKey("left shift", false);
    m_pushing = false;
}

void HuntBot::idle() {
    stopWalking();
    m_walker.stop();
    holdBreath(false);
    zoom(false);
}

void HuntBot::approach(Animal& animal, float dt) {
    zoom(false);
    FirstPersonController& fps = *m_fps;
    const Transform& eye = gun()->shootpoint->transform();
    const Vec3 feet = fps.transform().position();
    // The way leads to the ground under the animal (a flying one's shadow).
    Vec3 goal = animal.centre;
    RaycastHit ground;
    // Two metres tells flying from standing: a bird 30 m up is replaced by the ground point below
    // it, while an animal whose centre is 1 m up keeps its own centre as goal.
    if (physics::raycast(*m_engine.activeScene(), animal.centre, Vec3(0.0f, -1.0f, 0.0f), 200.0f, ground,
                         layers::mask(layers::kDefault)) &&
        ground.distance > 2.0f)
        goal = ground.point;
    if (!m_walker.walk(*m_engine.activeScene(), feet, goal, dt, m_pushing) || !m_walker.heading()) {
        // No way there (over the water, up a cliff): watch it from here.
        stopWalking();
        m_hands.turnTowards(fps, eye, animal.centre, kFreeTurn * dt);
        return;
    }
    Vec3 corner = *m_walker.heading();
    // A corner almost underfoot gives no steady direction, so the view turns to the goal instead.
    if (flatDistance(corner, feet) < 0.3f) corner = goal;
    // The view looks along the way, level.
    const float left =
        m_hands.turnTowards(fps, eye, Vec3(corner.x, eye.position().y, corner.z), kFreeTurn * dt);
    // Forward goes where the view points, so at 50 degrees off the bot turns on the spot, and it
    // walks once less than 35 are left.
    m_pushing = left < 35.0f;
    m_hands.holdKey("w", m_pushing);
    m_hands.holdKey("left shift", m_pushing && m_walker.remaining() > Walker::kRunBeyond);
    if (m_walker.wantsJump()) {
        m_hands.holdKey("space", true);
        // Remembered so that hunt() lets the key go in a later step.
        m_jumpHeld = true;
    }
}

}  // namespace hunt::autoplay
