#include "platform/render/gl/Window.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Screen.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

namespace hunt::render {

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

int mouseButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return int(sdlButton) - 1;
    }
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's software driver leaves a few allocations behind when it is unloaded at exit, which the
    // leak checker then reports without names. Kept loaded, they stay reachable and quiet.
    static const bool kDriverPinned = [] {
        const char* dir = std::getenv("LIBGL_DRIVERS_PATH");
        std::string path = std::string(dir ? dir : "/usr/lib/x86_64-linux-gnu/dri") + "/swrast_dri.so";
        return dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE) != nullptr;
    }();
    (void)kDriverPinned;
#endif
    // llvmpipe allocates and frees large blocks every frame (its binned scenes, the vertices of a
    // big draw, an orphaned stream buffer); glibc would raise its mmap threshold after each such
    // free and keep the blocks in the heap, tens of megabytes that are never given back. Fixed
    // thresholds hand them back, but not so low that the frame's own blocks go to the system and
    // fault back in at every frame: that cost a third of the renderer's time on the main thread.
    mallopt(M_MMAP_THRESHOLD, 2 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
    // Every thread that allocates (llvmpipe's rasterisers, a load's workers) would keep a heap of
    // its own, each holding what it once freed: 10 MB in a hunt. One heap for all costs neither
    // frame nor load a measurable wait.
    mallopt(M_ARENA_MAX, 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::error("RENDER", std::string("SDL video could not start: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Everything is drawn into the renderer's own targets; the window's buffer only receives the
    // finished picture, so it needs no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // Touches arrive as touches; the mouse events SDL would make from them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

    uint32_t flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;

    std::unique_ptr<Window> w(new Window());
    w->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(1, options.width), std::max(1, options.height), flags);
    if (!w->m_window) {
        log::error("RENDER", std::string("the window could not open: ") + SDL_GetError());
        return nullptr;  // the destructor ends the video subsystem again
    }
    w->m_context = SDL_GL_CreateContext(w->m_window);
    if (!w->m_context) {
        log::error("RENDER",
                   std::string("no OpenGL 3.3 core context: ") + SDL_GetError() +
                       " (on a machine without a display, run with SDL_VIDEODRIVER=offscreen or under "
                       "xvfb-run)");
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(w->m_window, w->m_context);
    if (epoxy_gl_version() < 33) {
        log::error("RENDER", "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
                                 std::to_string(epoxy_gl_version() % 10) + " is too old; 3.3 core is needed");
        return nullptr;
    }
    w->setVsync(options.vsync);
    w->updateScreenSize();
    log::info("RENDER", "window " + std::to_string(w->drawableWidth()) + "x" +
                            std::to_string(w->drawableHeight()) + " on " + w->videoDriver() + ", " +
                            w->glDescription());
    return w;
}

Window::~Window() {
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return std::max(1, w);
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return std::max(1, h);
}

float Window::pixelScale() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    return ww > 0 ? float(drawableWidth()) / float(ww) : 1.0f;
}

void Window::updateScreenSize() {
    if (Engine* e = Engine::tryCurrent()) e->service<Screen>().setSize(drawableWidth(), drawableHeight());
}

void Window::swap() { SDL_GL_SwapWindow(m_window); }

bool Window::setVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) return true;
    if (on) log::info("RENDER", "vsync is not available on this display; frames are capped by time instead");
    return false;
}

void Window::setRelativeMouse(bool on) { SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE); }

std::string Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

std::string Window::glDescription() const {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " / " + str(GL_RENDERER);
}

void Window::pumpEvents(Input& input) {
    // Window points to drawable pixels, and SDL's top-left origin to our bottom-left one.
    const float scale = pixelScale();
    const float dh = float(drawableHeight()), dw = float(drawableWidth());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (Engine* engine = Engine::tryCurrent()) engine->quit(0);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    updateScreenSize();
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    m_focused = false;
                    input.releaseAll();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    m_focused = true;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.repeat) break;
                input.key(lower(SDL_GetKeyName(e.key.keysym.sym)), e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.mouseMove(float(e.motion.xrel) * scale, -float(e.motion.yrel) * scale);
                input.mousePosition(float(e.motion.x) * scale, dh - float(e.motion.y) * scale);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                input.mousePosition(float(e.button.x) * scale, dh - float(e.button.y) * scale);
                input.mouseButton(mouseButtonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                input.mouseScroll(e.wheel.preciseY);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                // Finger positions are fractions of the window, origin top-left.
                input.touch(int(e.tfinger.fingerId), phase, e.tfinger.x * dw, (1.0f - e.tfinger.y) * dh);
                break;
            }
            default:
                break;
        }
    }
    const bool capture = input.cursorLocked() && m_focused;
    if (capture != m_relativeMouse) {
        setRelativeMouse(capture);
        m_relativeMouse = capture;
    }
}

float Window::frameSeconds() {
    uint64_t now = SDL_GetPerformanceCounter();
    float seconds =
        m_lastFrame ? float(double(now - m_lastFrame) / double(SDL_GetPerformanceFrequency())) : 1.0f / 60;
    m_lastFrame = now;
    return seconds;
}

void Window::limitFrameRate(int fps) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t now = SDL_GetPerformanceCounter();
    if (fps > 0 && m_lastLimit) {
        const uint64_t period = freq / uint64_t(fps);
        const uint64_t due = m_lastLimit + period;
        if (now < due) {
            // Sleep most of the wait, then spin the last millisecond for an even pace.
            uint64_t ms = (due - now) * 1000 / freq;
            if (ms > 1) SDL_Delay(uint32_t(ms - 1));
            while (SDL_GetPerformanceCounter() < due) {
            }
            now = due;
        }
    }
    m_lastLimit = now;
}

}  // namespace hunt::render
