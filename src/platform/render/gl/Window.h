#pragma once
// Window: the game's SDL2 window with an OpenGL 3.3 core context (through libepoxy), and the
// translation of SDL's events into the input service. With SDL_VIDEODRIVER=offscreen the same
// window renders without a display (SDL's offscreen driver makes an EGL context; Mesa's llvmpipe
// draws), which is how tests and benchmarks read frames back.
//
//   auto window = render::Window::open({.width = 1280, .height = 720});
//   render::installRenderer(engine, *window);
//   while (!engine.quitRequested()) {
//       window->pumpEvents(engine.service<Input>());
//       engine.runFrame(window->frameSeconds());   // the renderer swaps at EndOfFrame
//       window->limitFrameRate(engine.time().targetFrameRate());
//   }
//
// Screen coordinates are drawable pixels with the origin at the bottom left: on a high-DPI screen
// mouse and touch positions are scaled from window points to pixels, and the Screen service holds
// the drawable size.

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace hunt {
class Input;
}

namespace hunt::render {

struct WindowOptions {
    std::string title = "Hunt";
    /// Window size in points; the drawable may be larger on a high-DPI screen.
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    bool highDpi = true;
    /// Shown on the desktop; hidden windows still render (tests with a real display).
    bool visible = true;
};

class Window {
public:
    /// Opens the window and makes its GL context current. Null (with a log line saying why) when
    /// SDL or the GL context cannot be had.
    static std::unique_ptr<Window> open(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Reads SDL's events into `input`: keys by name, mouse movement, position, buttons and wheel,
    /// touches. Closing the window quits the engine (code 0); a resize sets the Screen size. Then
    /// captures the mouse while the game asks for it (Input::cursorLocked) and the window has the
    /// focus; losing the focus lets the cursor go and releases every key and button.
    void pumpEvents(Input& input);

    /// Size of the GL drawable in pixels.
    int drawableWidth() const;
    int drawableHeight() const;
    /// Pixels per window point (1 without high-DPI).
    float pixelScale() const;

    void swap();
    /// Turns vsync on or off; false when the driver refuses (offscreen has none).
    bool setVsync(bool on);
    /// Hides the cursor and reports only relative movement (mouse look).
    void setRelativeMouse(bool on);

    /// Real seconds since the previous call (the first call gives 1/60).
    float frameSeconds();
    /// Sleeps so that frames come no faster than `fps` per second (0 or less: no cap).
    void limitFrameRate(int fps);

    /// "offscreen", "x11", "wayland", ...
    std::string videoDriver() const;
    /// The GL version and renderer strings ("4.5 (Core Profile) Mesa 22.3.6 / llvmpipe ...").
    std::string glDescription() const;

    SDL_Window* sdlWindow() const { return m_window; }

private:
    Window() = default;
    void updateScreenSize();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_focused = true;
    bool m_relativeMouse = false;
    uint64_t m_lastFrame = 0;
    uint64_t m_lastLimit = 0;
};

}  // namespace hunt::render
