#pragma once
// Gun: one rifle model carried by the player, below the gun camera. The weapon holder shows
// exactly one of them and forwards the fire, zoom and zoom-slider inputs to it. The active rifle
//   - rests, sways with the look input, and moves to its aim position while zooming;
//   - zooms: narrows the main camera's view and switches from rifle view (the gun camera draws the
//     rifle, a crosshair) to scope view (the scope mask and the zoom slider), and back;
//   - fires: one ray per shot, an impact effect chosen by the surface's tag, damage to animals
//     (doubled on the head), the bullet camera on a lethal head shot, the recoil kick, and a
//     reload when the magazine runs dry;
//   - ejects cases and plays the reload sounds when its reload clip calls it.
//
// Views: rifle view = the gun camera on and the crosshair shown; scope view = the gun camera off
// and the scope mask and slider shown. The gun camera is the camera of the nearest object at or
// above the rifle that carries a LensFlareLayer.
//
// Every rifle model carries its own settings in the scene (damage, range, zoom limits,
// magazine, sounds); the saved `guns` records are display figures of the shop only.

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"

#include <memory>
#include <vector>

namespace hunt {

class Animator;
class AudioClip;
class AudioSource;
class Bloom;
class Camera;
class FirstPersonController;
class FixedTouchField;
class Image;
class Slider;
class Sprite;
class ToneMapping;
class animalHealth;
class gameHandler;
struct RaycastHit;

class Gun : public Component {
public:
    // ---- Set in the scene, per rifle model ----
    /// Where the muzzle flash starts in rifle view.
    Ref<SceneObject> muzzlepoint;
    /// Origin of the shot ray, which runs along its forward; its object carries the audio source
    /// of the zoom sounds.
    Ref<SceneObject> shootpoint;
    /// Where the muzzle flash starts while zooming.
    Ref<SceneObject> muzzlepointaim;
    /// Layers the shot ray passes through.
    LayerMask ignorelayers = 0;
    /// The picture put on the scope mask when the rifle is first shown.
    std::shared_ptr<Sprite> aimsprite;
    /// Template spawned at every shot.
    Ref<SceneObject> muzzleflash;
    /// Carries the zoom slider; shown only in scope view.
    Ref<SceneObject> zoomslider;
    /// Scope overlays, shown from zoom-in to zoom-out.
    Ref<SceneObject> aim1, aim2;
    /// The bullet camera object (BulletHit), hidden until a lethal head shot.
    Ref<SceneObject> bullet;
    /// The bullet camera's camera object; the hunt controller takes its night vision.
    Ref<SceneObject> slomocam;
    /// Impact effect templates, one per surface kind.
    Ref<SceneObject> rock, wood, leaves, metal, blood, dirt, water;
    /// The night-vision button; shown only while zooming with a rifle that has night vision.
    Ref<SceneObject> nightbtn;
    /// The scope mask; fades in and out.
    Ref<Image> aimmask;
    /// The rifle's local position while zooming.
    Vec3 aimpos{0.0f};
    /// The crosshair's animator; its object is the crosshair shown and hidden.
    Ref<Animator> crossairanm;
    /// Sway follows the touch-look field; false: the mouse axes.
    bool mobile = true;
    /// The touch-look field (its `TouchDist`: the pressing finger's movement this frame, pixels).
    Ref<FixedTouchField> touchField;
    /// Template of the ejected case; carries a rigid body.
    Ref<SceneObject> Shell;
    /// Where the case is spawned.
    Ref<SceneObject> ShellSpawn;
    /// Seconds between two shots.
    float FireRate = 0.2f;
    /// Length of the shot ray, metres.
    float shootrange = 400.0f;
    /// Sway offset per unit of look input.
    float swayrate = 1.0f;
    /// Sway smoothing, per second.
    float smoothamt = 1.0f;
    /// Largest sway offset per axis.
    float max = 1.0f;
    /// Bounds of the random recoil per axis, degrees.
    float MaxRecoilX = 1.0f, MaxRecoilY = 1.0f;
    /// Widest field of view the zoom slider allows, degrees.
    float minzoom = 60.0f;
    /// Narrowest field of view; a zoom-in goes here first.
    float maxzoom = 40.0f;
    /// The rifle has night vision.
    bool night = false;
    std::shared_ptr<AudioClip> SoundGunFire;
    std::shared_ptr<AudioClip> zoomout, zoomin;
    /// Damage of a body hit; a head hit does twice this.
    int damage = 80;
    /// Cartridges left; the scene's value is the magazine's size.
    int bullets = 5;

    // ---- Found or computed while it runs ----
    /// This rifle is the selected one; slider changes apply only then.
    bool Active = true;
    bool Zooming = false;
    /// The zoom-in has reached `maxzoom`; from then on the slider sets the field of view.
    bool cancontrolzoom = false;
    /// The rifle's own audio source: shot sound and reload sounds (may be empty).
    Ref<AudioSource> audiosource;
    /// The audio source of the shoot point: zoom sounds.
    Ref<AudioSource> audioSource2;
    /// The unzoomed field of view: the main camera's when the rifle was first shown.
    float fovTemp = 80.0f;
    /// Seconds until the next shot is allowed (scaled time).
    float cooldowntime = 0.0f;
    /// Rest position: the rifle's local position when first shown.
    Vec3 positionTemp{0.0f};
    Ref<Slider> zoomsliderr;
    /// The player's movement controller.
    Ref<FirstPersonController> fps;
    /// Sway runs; false from zoom-in until the rifle is back at rest.
    bool cansway = true;
    /// Graphics level 3: zooming moves the bloom between the cameras.
    bool blom = false;
    Ref<Animator> anm;
    /// The gun camera, and the main camera.
    Ref<Camera> fpscam, maincam;
    int bulletsmax = 0;
    /// Progress of the move between rest and aim position.
    float temptime = 0.0f;
    /// The effect pool: the latest impact effects, graphics level + 2 slots.
    std::vector<Ref<SceneObject>> shooteffs;
    Ref<ToneMapping> camtonemap;
    Ref<Bloom> bloomcam, bloomgun;
    /// The saved graphics level.
    int graphic = 0;

    /// Creation-time set-up, when the weapon holder first shows the rifle.
    void awake() override;
    /// Aim, zoom and sway; the cooldown.
    void update() override;

    /// Selects or deselects the rifle: shows or hides it and ends any zoom.
    void SetActive(bool active);
    /// Toggles between zooming in and zooming out.
    void Zoom();
    /// The zoom slider moved: its value becomes the field of view, when this rifle is active.
    void ZoomDelta();
    /// One shot, unless the cooldown or a reload holds it back.
    void Shoot();
    /// Does nothing: a shot that empties the magazine starts the reload by itself.
    void Reload();
    // Called by the reload clip.
    void playsound(std::shared_ptr<AudioClip> clip);
    void shellout();
    void sniperreload();
    void sniperreloadcomplete();

    /// What the shot ray would hit now: {"object", "tag", "distance", "point"}, or null.
    Json sight() const;

private:
    /// The scope threshold: the field of view below which scope view begins.
    float scopeThreshold() const;
    void zoomingStep(float dt);
    void restingStep(float dt);
    void sway(float dt);
    Vec2 lookInput() const;
    float fieldOfView() const;
    void setFieldOfView(float fov);
    bool crosshairShown() const;
    /// The slot of the effect pool the next impact goes into.
    size_t poolSlot();
    void impact(const RaycastHit& hit, size_t slot);
    void spawnEffect(const Ref<SceneObject>& effect, const Vec3& point, const Quat& rotation, size_t slot);
    void bodyHit(const RaycastHit& hit, animalHealth& health);
    void headHit(const RaycastHit& hit, animalHealth& health, size_t slot);
    void startBulletCamera(const RaycastHit& hit);
    gameHandler* huntController() const;
    bool bulletCameraRunning() const;
    /// Names, in one log line, the parts the scene left out; the rifle works on without them.
    void checkParts() const;
};

}  // namespace hunt
