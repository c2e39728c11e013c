#include "wildlife/animalHealth.h"

#include "state/StoreKeys.h"
#include "state/Stores.h"
#include "wildlife/HuntOutcome.h"
#include "wildlife/boar.h"
#include "wildlife/eagleController.h"
#include "wildlife/foxController.h"
#include "wildlife/rabbitController.h"
#include "wildlife/stagController.h"
#include "wildlife/wolfController.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/BoundCall.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/SaveStore.h"

namespace hunt {

namespace {

/// Calls `f` with the first of the components Ts... that `object` carries, in that order; false
/// when it carries none. The order is the game's: an object is meant to carry only one of them.
template <class... Ts, class F>
bool withFirst(const SceneObject& object, F&& f) {
    auto one = [&](auto* c) {
        if (!c) return false;
        f(*c);
        return true;
    };
    return (... || one(object.getComponent<Ts>()));
}

// The herd mode's components are reached by their registered names, so the animals need not
// know the herd's classes.
constexpr const char* kHerdMember = "masc";
constexpr const char* kHerdController = "masscareCont";

Component* herdControllerAbove(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (Component* c = o->getComponent(kHerdController)) return c;
    return nullptr;
}

}  // namespace

void switchOffCapsules(SceneObject& object) {
    // The body's capsule, then the next one still on, searching the object and then its children:
    // the head's, so that a corpse can no longer be shot or bitten.
    if (auto* own = object.getComponent<CapsuleCollider>()) own->setEnabled(false);
    std::vector<CapsuleCollider*> all;
    object.getComponentsInChildren(all);
    for (CapsuleCollider* c : all)
        if (c->enabled()) {
            c->setEnabled(false);
            break;
        }
}

void animalHealth::start() {
    lookUp();
    if (shadow) shadow->setActive(saveStore().loadInt(keys::graphics) > 1);
}

void animalHealth::lookUp() {
    if (m_lookedUp) return;
    m_lookedUp = true;
    m_player = scene().findWithTag("Player");
    m_audioSource = getComponent<AudioSource>();
    m_anm = getComponent<Animator>();
}

void animalHealth::check() {
    lookUp();
    if (health > 0) {
        oneshotkl = false;
        bool fled = withFirst<rabbitController, foxController, wolfController, stagController, boar>(
            object(), [](auto& c) { c.runaway(); });
        if (!fled && object().getComponent(kHerdMember)) {
            if (auto* agent = getComponent<NavMeshAgent>()) agent->speed += 0.5f;
        }
        // An eagle, or an animal without a controller, does not react.
        return;
    }
    die();
    withFirst<rabbitController, foxController, wolfController, eagleController, stagController, boar>(
        object(), [](auto& c) { c.dead = true; });
}

void animalHealth::die() {
    lookUp();
    if (m_anm) m_anm->setTrigger("Death");
    const bool eagle = getComponent<eagleController>() != nullptr;
    if (!eagle) switchOffCapsules(object());
    if (m_audioSource && deathsound) m_audioSource->playOneShot(deathsound);
    if (auto* agent = getComponent<NavMeshAgent>()) agent->setEnabled(false);
    bool stopped = withFirst<rabbitController, foxController, wolfController>(
        object(), [](auto& c) { c.setEnabled(false); });
    if (!stopped) {
        if (eagle) {
            // The eagle controller stays on: it runs the fall.
            if (auto* rb = getComponent<Rigidbody>()) rb->setIsKinematic(false);
        } else {
            withFirst<stagController, boar>(object(), [](auto& c) { c.setEnabled(false); });
        }
    }

    // One report per animal: a second death of the same body (a shot or bite reaching a part
    // that stayed on) would count a herd kill twice or pay a completed hunt again.
    if (m_deathReported) return;
    m_deathReported = true;
    if (Component* member = object().getComponent(kHerdMember)) {
        if (Component* herd = herdControllerAbove(object()))
            callOnObject(herd->object(), "animaldead", CallArg(true));
        member->setEnabled(false);
        scene().remove(object(), random().range(4.0f, 8.0f));
    } else if (bonusgame) {
        scene().remove(object(), 4.0f);
    } else {
        checkcomp();
    }
}

void animalHealth::diebyanimal(std::string reason) {
    lookUp();
    if (m_anm) m_anm->setTrigger("Death");
    if (m_audioSource && deathsound) m_audioSource->playOneShot(deathsound);
    if (auto* agent = getComponent<NavMeshAgent>()) agent->setEnabled(false);
    withFirst<rabbitController, foxController, wolfController, stagController, boar>(
        object(), [](auto& c) { c.setEnabled(false); });
    if (HuntOutcome* hunt = huntController()) hunt->killedbyanimal(reason);
    oneshotkl = false;
}

void animalHealth::runaway(std::string reason) {
    lookUp();
    if (bonusgame) return;
    if (HuntOutcome* hunt = huntController()) hunt->GameOver(reason);
}

void animalHealth::checkcomp() { startRoutine(checkcompSequence()); }

Routine animalHealth::checkcompSequence() {
    co_await waitSeconds(3);
    if (HuntOutcome* hunt = huntController()) hunt->checkcomp();
}

HuntOutcome* animalHealth::huntController() {
    SceneObject* player = m_player.get();
    HuntOutcome* handler = player ? player->getComponent<HuntOutcome>() : nullptr;
    if (!handler && !m_reportedNoHunt) {
        m_reportedNoHunt = true;
        log::warn("WILDLIFE", object().path() +
                                  "/animalHealth: no gameHandler on an object tagged \"Player\"; "
                                  "the hunt hears nothing of this animal");
    }
    return handler;
}

HUNT_REGISTER_COMPONENT(animalHealth) {
    t.field("bonusgame", &animalHealth::bonusgame);
    t.field("health", &animalHealth::health);
    t.field("shadow", &animalHealth::shadow);
    t.field("deathsound", &animalHealth::deathsound);
    t.field("headbloodpoint", &animalHealth::headbloodpoint);
    t.state("audioSource", &animalHealth::audioSource);
    t.state("anm", &animalHealth::anm);
    t.state("player", &animalHealth::player);
    t.state("oneshotkl", &animalHealth::oneshotkl);
    t.method("check", &animalHealth::check);
    t.method("die", &animalHealth::die);
    t.method("diebyanimal", &animalHealth::diebyanimal);
    t.method("runaway", &animalHealth::runaway);
    t.method("checkcomp", &animalHealth::checkcomp);
}

}  // namespace hunt
