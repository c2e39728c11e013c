#pragma once
// intro: the start-up scene's one component (scene index 0). When its object is created it
// configures the save store every later scene uses; before the first frame it starts the splash and,
// as soon as the store has its file open (at once, unless the start-up's read is still under way),
// initialises the ad services (both on a first start, both when "showad" is saved true, neither
// when it is saved false) and loads the next scene in the background, held back: the language choice
// on a first start (no "showad" saved), the main menu otherwise. The splash flickers the game's
// name for 46 steps on real time and then lets the held scene in, 0.2 s after its last step.

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/services/VideoAds.h"

#include <memory>

namespace hunt {

class AsyncLoad;
class AudioClip;
class Graphic;
class Image;

class intro : public Component, public VideoAdListener {
public:
    /// The bright overlay of the name; its object also carries the splash's audio source.
    Ref<Image> brighttext;
    /// The name (an image or a label), tinted white or grey with the overlay.
    Ref<Graphic> nam;
    /// Played once when the flicker begins.
    std::shared_ptr<AudioClip> add;
    /// The background load of the next scene, held until the splash ends.
    std::shared_ptr<AsyncLoad> opr;

    void awake() override;
    void start() override;

    /// The splash: 46 steps of lit and dark with real-time waits between them.
    Routine zerons();
    /// Lets the held scene in 0.2 s (real time) after the splash.
    Routine nextlvl();
    /// Reads the store and starts the held load, once the store can be read without waiting.
    Routine chooseOnceSettled();

    /// The splash step running now (0 to 45), -1 before the first.
    int step() const { return m_step; }
    /// The held load as a dump shows it.
    Json oprState() const;

private:
    void lit();
    void dark();
    /// The ad services and the held load, by the saved "showad".
    void chooseNext();
    int m_step = -1;
    /// The splash is over: a load started now comes in as soon as it is done.
    bool m_letIn = false;
};

}  // namespace hunt
