/*
 * Leads a component out to its surroundings: the accessors chain from object to scene to engine,
 * so a break in the chain stops at an assert. Switching on or off and starting a routine depend on
 * the object's active state too. Routines are held by the scene's scheduler, which is told which
 * component started them.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <cassert>

namespace hunt {

SceneObject& Component::object() const {
    assert(m_object && "Component: not attached to an object yet; use it after addComponent");
    return *m_object;
}

Transform& Component::transform() const { return object().transform(); }

Scene& Component::scene() const {
    Scene* s = object().scene();
    assert(s && "Component::scene: this component belongs to a template, not to a scene");
    return *s;
}

Engine& Component::engine() const { return scene().engine(); }
Time& Component::time() const { return engine().time(); }
Random& Component::random() const { return scene().random(); }

bool Component::isActiveAndEnabled() const { return m_enabled && m_object && m_object->activeInHierarchy(); }

// Stores the flag in every case, but runs the hooks only on a real change, once awoken and under
// an active object.
void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!m_awoken || !m_object || !m_object->activeInHierarchy()) return;
    if (enabled) {
        onEnable();
        if (!m_started) {
            scene().m_pendingStart.emplace_back(this);
            scene().m_startsDue = true;
        }
    } else {
        onDisable();
    }
}

RoutineId Component::startRoutine(Routine routine) {
    if (!m_object || !m_object->activeInHierarchy()) {
        std::string message = m_object ? m_object->path() : std::string("?");
        message += " is hidden; a hidden object runs no routines";
        log::warn("ROUTINE", message);
        return 0;
    }
    return scene().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
    // A template's component has an object but no scene, and scene() would assert, so there is
    // nothing to stop.
    if (m_object && m_object->scene()) scene().routines().stop(id);
}

void Component::stopAllRoutines() {
    if (m_object && m_object->scene()) scene().routines().stopAll(*this);
}

}  // namespace hunt
