/*
 * Sets up the weather for the saved mission in awake, then varies the rain in update. Only the
 * rain mission fills in rain, and update does nothing without it. update moves the effect's
 * intensity towards rainint; on arrival it starts rainchangeSequence, which waits and then draws
 * the next rainint and tim.
 */
#include "environment/raincontrol.h"

#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/SaveStore.h"

#include <filesystem>
#include <sstream>

namespace hunt {

namespace {
void setSky(Scene& scene, const std::shared_ptr<Material>& sky) {
    if (RenderSettings* settings = scene.findObjectOfType<RenderSettings>(true)) settings->setSkybox(sky);
}
}  // namespace

void raincontrol::awake() {
    RainEffect* effect = getComponent<RainEffect>();
    // Runs before the mission test, so bad scene data is logged on every mission, and before
    // rainint copies the intensity below.
    if (effect) checkIntensity(*effect);
    if (saveStore().loadInt(keys::currentlevel) == kRainMission) {
        if (mist) mist->setActive(true);
        setSky(scene(), skyrain);
        rain = effect;
        // Target equals the present intensity, so the rain holds steady until the first sequence
        // draws a new one.
        rainint = effect ? effect->intensity : 1.0f;
        // Must be set before rainchange, whose sequence waits this long.
        tim = float(random().range(6, 9));
        rainchange();
    } else {
        if (mist) mist->setActive(false);
        object().setActive(false);
        setSky(scene(), skynonrain);
    }
}

void raincontrol::checkIntensity(RainEffect& effect) const {
    // Written as a test for being in range, so a NaN is reported too.
    if (effect.intensity >= 0.0f && effect.intensity <= 1.0f) return;
    const float clamped = clamp01(effect.intensity);
    std::ostringstream line;
    line << std::filesystem::path(scene().file()).filename().string() << ": " << object().path()
         << "/RainEffect: 'intensity' " << effect.intensity << " is outside [0, 1]; using " << clamped;
    log::warn("WEATHER", line.str());
    effect.setIntensity(clamped);
}

void raincontrol::update() {
    if (!rain) return;
    const float current = rain->intensity;
    // Each step covers only a fraction of the gap, so arrival means within 0.01 of the target.
    // From 0.8 towards 0.5 with a 0.02 s frame, the factor is 0.016 and the result 0.7952.
    if (rainint <= current - 0.01f || rainint >= current + 0.01f) {
        // The drift is slower the lighter the rain: the step is the frame time times the intensity.
        rain->setIntensity(lerp(current, rainint, time().deltaTime() * current));
    } else if (!started) {
        rainchange();
    }
}

void raincontrol::rainchange() { startRoutine(rainchangeSequence()); }

Routine raincontrol::rainchangeSequence() {
    // Stays set through the wait, so update does not start a second sequence each frame.
    started = true;
    co_await waitSeconds(tim);
    rainint = random().range(0.3f, 1.0f);
    tim = float(random().range(6, 9));
    started = false;
}

HUNT_REGISTER_COMPONENT(raincontrol) {
    t.field("mist", &raincontrol::mist);
    t.field("skyrain", &raincontrol::skyrain);
    t.field("skynonrain", &raincontrol::skynonrain);
    t.state("rain", &raincontrol::rain);
    t.state("tim", &raincontrol::tim);
    t.state("rainint", &raincontrol::rainint);
    t.state("started", &raincontrol::started);
    t.method("rainchange", &raincontrol::rainchange);
}

}  // namespace hunt
