/*
 * Builds a small hunt as JSON, loads it into a test engine and gives tests direct access to its
 * components. The constructor registers the effect templates that the scene's fields name, so they
 * are there before load() needs them. load() then writes the saved choices, loads the scene and
 * sets the hunt's target. The accessors look components up by scene path on each call, so they
 * depend on load() having run. The last helpers drive the current rifle into a wanted state,
 * stepping frames where that takes time.
 */
#include "WeaponsFixture.h"

#include "hunt/gameHandler.h"
#include "weapons/BulletHit.h"
#include "weapons/FirstPersonController.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"
#include "wildlife/animalHealth.h"

#include "platform/content/TemplateLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

namespace hunt::testing {

namespace {

// Height of the main camera above the player's origin. The ground box is 1 m thick around y -0.5,
// so its top is at 0 and the eye looks from 1.7 m above it.
constexpr float kEyeHeight = 1.7f;

/// One effect template per surface kind, each named after its kind, clearing itself after 2 s.
void addEffectTemplates(Engine& engine) {
    auto& templates = engine.service<content::TemplateLibrary>();
    for (const char* kind :
         {"rock", "wood", "leaves", "metal", "blood", "dirt", "water", "flash", "headshot", "headblood"}) {
        // The same string serves as template name and as the name of the object it creates, so a
        // spawned effect can be recognised by name: "rock" gives "fx_rock" for both.
        const std::string name = std::string("fx_") + kind;
        templates.addFromJson(name, R"({"object": {"name": ")" + name +
                                        R"(", "components": [{"type": "Lifetime", "seconds": 2}]}})");
    }
    // The shell is registered apart from the loop because it needs a collider and a rigidbody to
    // be thrown and to land, where the others need nothing but a lifetime.
    templates.addFromJson("fx_shell", R"({"object": {"name": "fx_shell", "components": [
        {"type": "BoxCollider", "size": [0.01, 0.01, 0.04]}, {"type": "Rigidbody", "mass": 0.02},
        {"type": "Lifetime", "seconds": 2}]}})");
}

// Describes one rifle. Muzzle and shell spawn paths carry the index, so each rifle refers to its
// own children, while the scope parts, bullet and slow-motion camera are shared by all eight.
Json rifle(int index, const Json& extra) {
    Json gun = {{"type", "Gun"},
                {"muzzlepoint", "Player/Main Camera/GunCamera/Rifle" + std::to_string(index) + "/Muzzle"},
                {"shootpoint", "Player/Main Camera/ShootPoint"},
                {"muzzlepointaim", "Player/Main Camera/GunCamera/Rifle" + std::to_string(index) + "/Muzzle"},
                {"ignorelayers", Json::array({"Player", "Gun", "Ignore Raycast"})},
                {"aimsprite", {{"sprite", "scope_mask"}}},
                {"muzzleflash", {{"template", "fx_flash"}}},
                {"zoomslider", "Player/Scope/Zoom"},
                {"aim1", "Player/Scope/Aim1"},
                {"aim2", "Player/Scope/Aim2"},
                {"bullet", "Bullet"},
                {"slomocam", "SlowMo"},
                {"nightbtn", "Player/Scope/Night"},
                {"aimmask", "Player/Scope/Mask"},
                {"aimpos", {0.0f, -0.06f, 0.17f}},
                {"crossairanm", "Player/Scope/Crosshair"},
                {"mobile", false},
                {"Shell", {{"template", "fx_shell"}}},
                {"ShellSpawn", "Player/Main Camera/GunCamera/Rifle" + std::to_string(index) + "/ShellSpawn"},
                {"SoundGunFire", {{"clip", "gunshot"}}},
                {"zoomout", {{"clip", "zoom"}, {"variant", 1}}},
                {"zoomin", {{"clip", "zoom"}}},
                {"night", index == 7},
                {"bullets", 5}};
    // The Gun's field for a surface has the same name as the surface, so one loop wires them:
    // gun["wood"] becomes {"template": "fx_wood"}.
    for (const char* kind : {"rock", "wood", "leaves", "metal", "blood", "dirt", "water"})
        gun[kind] = {{"template", std::string("fx_") + kind}};
    // Applied after the defaults so that a test's values win: {"bullets": 1} replaces the 5 above,
    // and a key not set yet is added. An empty object changes nothing.
    for (auto& [key, value] : extra.items()) gun[key] = value;
    // Rifles start inactive and on the "Gun" layer, the one layer that the gun camera below draws.
    return {
        {"name", "Rifle" + std::to_string(index)},
        {"active", false},
        {"layer", "Gun"},
        {"position", {0.15f, -0.18f, 0.25f}},
        {"components",
         {gun, {{"type", "Animator"}, {"controller", {{"controller", "rifle"}}}}, {{"type", "AudioSource"}}}},
        {"children",
         {{{"name", "Muzzle"}, {"position", {0, 0, 0.8f}}},
          {{"name", "ShellSpawn"}, {"position", {0.02f, 0.01f, 0.06f}}}}}};
}

// Makes a scope element from the given components. The RectTransform is put in front of them, so
// callers list just what is particular to the element.
Json ui(const std::string& name, Json components, bool active = true) {
    Json all = Json::array({{{"type", "RectTransform"}, {"sizeDelta", {64, 64}}}});
    for (auto& c : components) all.push_back(c);
    return {{"name", name}, {"active", active}, {"components", all}};
}

std::string sceneJson(const WeaponsOptions& o) {
    Json rifles = Json::array(), guns = Json::array();
    // Both lists are filled in the same pass, so entry k of Guns names the Gun on Rifle k. The
    // part after the colon picks the component on the object: ".../Rifle3:Gun". Changing the count
    // means changing both the child objects and this list, or the holder would refer to rifles
    // that do not exist.
    for (int i = 0; i < 8; ++i) {
        rifles.push_back(rifle(i, o.gunFields));
        guns.push_back("Player/Main Camera/GunCamera/Rifle" + std::to_string(i) + ":Gun");
    }
    // Aim1, Aim2, Night and Zoom start hidden; zoomIntoScope() relies on that for the slider,
    // whose appearance it takes as a sign of scope view. Moving the slider calls ZoomAdjust on the
    // player's GunHanddle.
    Json scope = {{"name", "Scope"},
                  {"components",
                   {{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}}, {{"type", "RectTransform"}}}},
                  {"children",
                   {ui("Crosshair", {{{"type", "Image"}, {"sprite", {{"sprite", "crosshair"}}}},
                                     {{"type", "Animator"}, {"controller", {{"controller", "crosshair"}}}}}),
                    ui("Mask", {{{"type", "Image"}, {"color", {1, 1, 1, 0}}},
                                {{"type", "Animator"}, {"controller", {{"controller", "scope_mask"}}}}}),
                    ui("Aim1", {{{"type", "Image"}}}, false), ui("Aim2", {{{"type", "Image"}}}, false),
                    ui("Night", {{{"type", "Image"}}}, false),
                    ui("Zoom",
                       {{{"type", "Slider"},
                         {"onValueChanged", {{{"target", "Player:GunHanddle"}, {"method", "ZoomAdjust"}}}}}},
                       false)}}};
    // The names and nesting here are a contract: the accessors and the rifles' fields find things
    // by paths such as "Player/Main Camera/GunCamera/Rifle0". Renaming or moving an object means
    // updating those strings too.
    Json player = {
        {"name", "Player"},
        {"tag", "Player"},
        {"layer", "Player"},
        {"components",
         {{{"type", "gameHandler"}, {"completemenu", "Complete"}, {"gameovermenu", "GameOver"}},
          {{"type", "GunHanddle"}, {"Guns", guns}},
          {{"type", "CharacterController"}},
          {{"type", "FirstPersonController"}, {"m_MouseLook", {{"mobile", false}}}}}},
        {"children",
         {{{"name", "Main Camera"},
           {"tag", "MainCamera"},
           {"position", {0, kEyeHeight, 0}},
           {"components",
            {{{"type", "Camera"}, {"fieldOfView", 60}, {"cullingMask", 0xFFFFFBFF}},
             {{"type", "AudioListener"}},
             {{"type", "ToneMapping"}, {"enabled", false}},
             {{"type", "Bloom"}},
             {{"type", "NightVision"}, {"enabled", false}}}},
           {"children",
            {{{"name", "ShootPoint"}, {"components", {{{"type", "AudioSource"}}}}},
             {{"name", "GunCamera"},
              {"components",
               {{{"type", "Camera"}, {"depth", 1}, {"clearFlags", 2}, {"cullingMask", Json::array({"Gun"})}},
                {{"type", "LensFlareLayer"}},
                {{"type", "Bloom"}, {"enabled", false}}}},
              {"children", rifles}}}}},
          scope}}};
    // The wolf is not rotated, so its head, 0.75 m along z from its origin, lies on the side away
    // from the player. At the default distance of 20 the head is at (0, 0.9, 20.75). The head has
    // its own collider and the tag "animalhead", which lets a head hit be told from a body hit.
    Json wolf = {{"name", "Wolf"},
                 {"tag", "animal"},
                 {"layer", "Animal"},
                 {"position", {0, 0, o.wolfDistance}},
                 {"components",
                  {{{"type", "CapsuleCollider"},
                    {"center", {0, 0.6f, 0}},
                    {"radius", 0.3f},
                    {"height", 1.2f},
                    {"direction", 2}},
                   {{"type", "Animator"}, {"controller", {{"controller", "quadruped"}}}},
                   {{"type", "AudioSource"}},
                   {{"type", "animalHealth"}, {"health", o.wolfHealth}, {"headbloodpoint", "Wolf/Head"}}}},
                 {"children",
                  {{{"name", "Body"},
                    {"components",
                     {{{"type", "MeshRenderer"},
                       {"mesh", {{"mesh", "wolf"}, {"part", "body"}}},
                       {"material", {{"material", "standard"}, {"emission", {0.4f, 0.5f, 0.3f}}}}}}}},
                   {{"name", "Head"},
                    {"tag", "animalhead"},
                    {"position", {0, 0.9f, 0.75f}},
                    {"components", {{{"type", "SphereCollider"}, {"radius", 0.15f}}}}}}}};
    // Bullet and SlowMo start inactive but are present from the beginning, since each rifle's Gun
    // refers to them by name.
    Json scene = {{"objects",
                   {{{"name", "Ground"},
                     {"position", {0, -0.5f, 0}},
                     {"components", {{{"type", "BoxCollider"}, {"size", {200, 1, 200}}}}}},
                    player,
                    {{"name", "Bullet"},
                     {"active", false},
                     {"components",
                      {{{"type", "BulletHit"},
                        {"canvas", "Player/Scope"},
                        {"cam", "SlowMo"},
                        {"headshot", {{"template", "fx_headshot"}}},
                        {"headblood", {{"template", "fx_headblood"}}},
                        {"bulletsounds", {{{"clip", "bullet_whoosh"}}}},
                        {"Posit", {{0.3f, 0.1f, -0.6f}}},
                        {"rots", {{5, -20, 0}}}},
                       {{"type", "AudioSource"}}}}},
                    {{"name", "SlowMo"},
                     {"active", false},
                     {"components",
                      {{{"type", "Camera"}},
                       {{"type", "AudioListener"}},
                       {{"type", "NightVision"}, {"enabled", false}}}}},
                    wolf,
                    // The hunt's one target, which nothing harms: a kill in a test completes nothing.
                    {{"name", "Sentinel"}, {"components", {{{"type", "animalHealth"}}}}},
                    {{"name", "Complete"}, {"active", false}},
                    {{"name", "GameOver"}, {"active", false}}}}};
    return scene.dump();
}

}  // namespace

// Frames last a fixed 1/60 s, so the 600-frame limits used below amount to ten seconds of
// stepping.
WeaponsTest::WeaponsTest() : m_engine(TestEngineOptions{12345, 1.0f / 60.0f, installStores}) {
    addEffectTemplates(m_engine.engine());
}

void WeaponsTest::load(const WeaponsOptions& options) {
    // The saved values go in before the scene is loaded, so that they are already in the store
    // when its components come to life. Written afterwards, a rifle choice could come too late for
    // them.
    SaveStore& store = m_engine.engine().service<SaveStore>();
    store.saveInt("curgun", options.curgun);
    store.saveInt("graphics", options.graphics);
    store.saveString("language", "english");
    m_engine.loadSceneJson(sceneJson(options));
    // Needs the loaded scene, since it looks up two of its components. The Sentinel has no
    // collider for a bullet to hit. Tests that need the wolf as a target replace the list after
    // load().
    hunt().tokill = {&m_engine.get<animalHealth>("Sentinel")};
}

GunHanddle& WeaponsTest::holder() { return m_engine.get<GunHanddle>("Player"); }
Gun& WeaponsTest::gun() {
    Gun* g = holder().CurrentGun.get();
    if (!g) ADD_FAILURE() << "no current rifle";
    return *g;
}
// Reaches a rifle by its place in the scene, 0 to 7, whether or not it is the current one.
Gun& WeaponsTest::rifle(int index) {
    return m_engine.get<Gun>("Player/Main Camera/GunCamera/Rifle" + std::to_string(index));
}
FirstPersonController& WeaponsTest::fps() { return m_engine.get<FirstPersonController>("Player"); }
bool WeaponsTest::aiming() { return fps().m_MouseLook.aiming; }
gameHandler& WeaponsTest::hunt() { return m_engine.get<gameHandler>("Player"); }
BulletHit& WeaponsTest::bulletCamera() { return m_engine.get<BulletHit>("Bullet"); }
animalHealth& WeaponsTest::wolf() { return m_engine.get<animalHealth>("Wolf"); }
float WeaponsTest::fov() { return m_engine.get<Camera>("Player/Main Camera").fieldOfView; }
float WeaponsTest::timeScale() { return m_engine.time().timeScale(); }

void WeaponsTest::lookAt(const Vec3& point) { fps().lookTowards(point); }
Vec3 WeaponsTest::wolfHead() { return m_engine.find("Wolf/Head").transform().position(); }
// Adds the height of the capsule's centre to the wolf's origin, giving (0, 0.6, 20) with default
// options. The offset is purely vertical, so it fits a wolf standing upright. Keep it in step with
// the collider's "center" above.
Vec3 WeaponsTest::wolfBody() { return m_engine.find("Wolf").transform().position() + Vec3(0, 0.6f, 0); }

// Call this while zoomed out: Zoom() toggles, so from scope view it would zoom out instead.
bool WeaponsTest::zoomIntoScope() {
    gun().Zoom();
    // Both conditions are needed, because the slider being visible does not by itself say that the
    // rifle accepts zoom control. The result should be asserted, as a timeout shows up in nothing
    // else.
    return stepUntil(
        [this] { return m_engine.find("Player/Scope/Zoom").activeSelf() && gun().cancontrolzoom; }, 600);
}

void WeaponsTest::readyToFire() {
    // The reload is ended first, so what remains to wait for is the cooldown.
    completeReload();
    stepUntil([this] { return gun().cooldowntime <= 0.0f; }, 600);
}

void WeaponsTest::completeReload() {
    // Calls the rifle's completion method directly, so no frames pass and the animation need not
    // play to its end. A rifle without an animator is left as it is.
    if (gun().anm) gun().sniperreloadcomplete();
}

}  // namespace hunt::testing
