// The window as the game sees it: SDL's events turned into the input service's keys, mouse and
// touches (screen pixels, origin bottom left), quitting, and screenshots of the finished frame.

#include "RenderFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

#include <SDL2/SDL.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <filesystem>

namespace hunt::testing {
namespace {

// Feeds made-up events through SDL's real queue, so that the window's own translation is tested
// and not just the input service.
class WindowTest : public RenderTest {
protected:
    // SDL copies the event into its queue, so a local one is enough. It returns 1 when the event
    // was added, 0 when a filter dropped it and a negative number on an error.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Pumping comes before the step, so that the input service has the events when the frame runs.
    void pumpAndStep() {
        renderer().window().pumpEvents(engine().service<Input>());
        test().step();
    }
};

TEST_F(WindowTest, EventsReachTheInputServiceInScreenPixels) {
    Input& input = engine().service<Input>();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LSHIFT;
    push(key);
    SDL_Event motion{};
    // SDL counts y downwards from the top: 20 lies near the top edge, and a yrel of -3 is a move
    // up. Both are turned round in the values expected below.
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 20;
    motion.motion.xrel = 5;
    motion.motion.yrel = -3;
    push(motion);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    // SDL numbers the right button 3, while the input service is asked for button 1.
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.x = 100;
    button.button.y = 20;
    push(button);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window from the top left, so 0.75 down
    // becomes a quarter of the height from the bottom.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;
    push(finger);
    pumpAndStep();

    EXPECT_TRUE(input.getKeyDown("left shift")) << "SDL's key names, lower case";
    EXPECT_EQ(input.mousePosition(), Vec2(100, kHeight - 20)) << "origin at the bottom left";
    EXPECT_EQ(input.mouseDelta(), Vec2(5, 3)) << "moving up is positive";
    EXPECT_TRUE(input.getMouseButtonDown(1));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).fingerId, 7);
    EXPECT_EQ(input.getTouch(0).position, Vec2(0.25f * kWidth, 0.25f * kHeight));
    EXPECT_FALSE(engine().quitRequested());

    // Quit is pushed only after the check that nothing has asked for it yet, so the other events
    // cannot be the cause.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    pumpAndStep();
    EXPECT_TRUE(engine().quitRequested()) << "closing the window quits";
    EXPECT_EQ(engine().quitCode(), 0);
}

TEST_F(WindowTest, ScreenshotIsThePictureTheRightWayUp) {
    SceneObject& cam = addCamera({0, 0, -5});
    cam.getComponent<Camera>()->backgroundColor = Color(0, 0, 1, 1);
    // A red band across the top of the view.
    addBox({0, 4, 5}, {40, 6, 1}, {{"material", "unlit"}, {"color", {1, 0, 0, 1}}});
    render();
    auto path = test().dataDir() / "shot.png";
    ASSERT_TRUE(renderer().saveScreenshot(path.string()));
    int w = 0, h = 0, n = 0;
    // The 4 makes stb_image deliver RGBA whatever the file holds, which the pixel arithmetic below
    // relies on; n receives the file's own channel count.
    unsigned char* png = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(png);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // The middle pixel of the third row from the top, and below it that of the third row from the
    // end. A picture saved upside down would swap red and blue.
    const unsigned char* top = png + (size_t(2) * size_t(w) + size_t(w / 2)) * 4;
    const unsigned char* bottom = png + (size_t(h - 3) * size_t(w) + size_t(w / 2)) * 4;
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[2], 50) << "the file's first row is the top of the screen";
    EXPECT_GT(bottom[2], 200);
    stbi_image_free(png);
}

TEST(Screenshot, HeadlessThereIsNone) {
    TestEngine t;
    t.emptyScene();
    // The event log is shared by the whole process, so its echo is turned on again for the tests
    // that follow.
    EventLog::instance().setEcho(false);
    EXPECT_FALSE(render::saveScreenshot((t.dataDir() / "none.png").string()));
    EventLog::instance().setEcho(true);
    EXPECT_FALSE(std::filesystem::exists(t.dataDir() / "none.png"));
}

}  // namespace
}  // namespace hunt::testing
