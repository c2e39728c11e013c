#pragma once
// levelselect: the level selection (scene index 2, named "LevelSelection"). It shows the missions
// as one page of buttons per season, opens or locks each button from the saved progress, shows the
// gun-shop hint once, and starts a mission: a button's argument "N,S" saves mission N as
// "currentlevel" and loads hunt scene S in the background behind the loading bar.

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"

#include <memory>
#include <string>
#include <vector>

namespace hunt {

class AsyncLoad;
class AudioSource;
class Image;
class Sprite;

class levelselect : public Component {
public:
    /// The season pages: 0 holds missions 1 to 12, 1 missions 13 to 24.
    std::vector<Ref<SceneObject>> seasons;
    Ref<SceneObject> nextbtn;
    Ref<SceneObject> previousbtn;
    /// Hidden until a mission is opened.
    Ref<SceneObject> loadingbar;
    /// The one-time gun-shop hint, hidden until shown.
    Ref<SceneObject> showweapons;
    std::shared_ptr<Sprite> locked;
    std::shared_ptr<Sprite> unlocked;
    /// The loading bar's fill.
    Ref<Image> loading;
    /// Click sound, the component's own audio source.
    Ref<AudioSource> audiosource;
    /// The page on show.
    int curseason = 0;
    /// The load running, if any.
    std::shared_ptr<AsyncLoad> asy;

    void start() override;

    void menu();
    void opengunshop();
    void nextseason();
    void previousseason();
    void openlevel(const std::string& level);

    /// The running load as a dump shows it.
    Json asyState() const;

private:
    void click();
    Routine loadLevel(int scene);
};

}  // namespace hunt
