#pragma once
// Input: keys, mouse, touches and the named axes and buttons the game reads, as one engine service.
// Nothing here touches a device: the window (SDL events translated by the app) and the headless
// runner feed the same queue, and the queue is applied at the frame's Input phase, so "went down"
// and "went up" hold for exactly one frame and a scripted run sees what a player's would.
//
//   Input& input = engine.service<Input>();
//   input.keyDown("w");                    // fed between frames
//   engine.runFrame(dt);                   // applied here
//   input.getKeyDown("w");                 // true during this frame only
//   input.getAxis("Mouse X");              // mouse movement this frame in pixels x sensitivity
//
// Several changes of one thing within a frame: the first change applies, and the events of that
// thing from the reversing one on wait for the next frame. A key pressed and released between two
// frames therefore reads down (and held) in one frame and up in the next; a touch that begins and
// ends at once begins in one frame and ends in the next. Mouse movement and touch movement of one
// frame add up. `frameBreak()` holds every event queued after it for a later frame than those
// before it (the runner uses it to spread a drag over frames).
//
// Key names are lower case and compared without case ("w", "space", "escape", "left shift",
// "right shift", "left ctrl", "return", "tab", "backspace", "up", "down", "left", "right",
// "0".."9", "a".."z", "f1".."f12"), so SDL's key names lower-cased serve as they are. The back key
// of a phone is "escape". Mouse buttons: 0 left, 1 right, 2 middle.
//
// Screen positions are pixels, origin bottom-left, y up. The mouse is also a pointer for the UI
// (id -1, its left button); every touch is a pointer of its own (its finger id).

#include "platform/core/Math.h"
#include "platform/core/SceneSystem.h"

#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace hunt {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    /// Screen pixels, origin bottom-left.
    Vec2 position{0.0f};
    /// Movement since the last frame, pixels.
    Vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

/// One pointer as the UI sees it this frame.
struct PointerState {
    /// -1 for the mouse, else the finger id of a touch.
    int id = -1;
    /// Screen pixels, origin bottom-left.
    Vec2 position{0.0f};
    /// Movement since the last frame, pixels.
    Vec2 delta{0.0f};
    /// Down now (the mouse's left button, or a touch that has not ended).
    bool held = false;
    /// Went down this frame.
    bool pressed = false;
    /// Went up (or was cancelled) this frame.
    bool released = false;
    /// Released because its touch was cancelled (not lifted): no click comes of it.
    bool canceled = false;
};

struct InputConfig {
    /// "Mouse X" and "Mouse Y" are pixels of movement times this (the setting input.mouseSensitivity).
    float mouseSensitivity = 0.1f;
    /// Units per second at which "Horizontal" and "Vertical" move towards the keys' value and back
    /// to 0, snapping to 0 first when the direction reverses. 0 or less: the axes are raw.
    float keyAxisSpeed = 3.0f;
};

class Input : public FrameHook {
public:
    static constexpr int kMousePointerId = -1;
    /// Applies its queue late in the Input phase, so device readers at the default order feed the
    /// same frame.
    static constexpr int kPhaseOrder = 100;

    explicit Input(InputConfig config = {});

    const InputConfig& config() const { return m_config; }
    void setMouseSensitivity(float sensitivity) { m_config.mouseSensitivity = sensitivity; }

    // ---- Feeding: queued, applied at the next frame's Input phase ----
    void keyDown(std::string_view name);
    void keyUp(std::string_view name);
    void key(std::string_view name, bool down) { down ? keyDown(name) : keyUp(name); }
    /// The key names a script may send: those of the list above and the other named keys of a
    /// keyboard, as the window sends them ("left alt", "delete", "pageup", ...). Any case.
    static bool isKeyName(std::string_view name);
    /// Every such name, in a readable order.
    static const std::vector<std::string>& keyNames();
    /// Relative movement in pixels, right and up positive (what "Mouse X/Y" read).
    void mouseMove(float dx, float dy);
    /// The pointer's place in screen pixels, origin bottom-left (what the UI reads).
    void mousePosition(float x, float y);
    void mouseButton(int button, bool down);
    /// Wheel movement, notches; up positive.
    void mouseScroll(float dy);
    /// A touch event; `x`, `y` in screen pixels, origin bottom-left. Stationary events are ignored.
    void touch(int id, TouchPhase phase, float x, float y);
    /// Events queued after this apply at least one frame later than those before it.
    void frameBreak();
    /// Queues the release of every key and button held and the cancelling of every touch (the
    /// window lost focus).
    void releaseAll();
    /// Events waiting for a frame.
    size_t pendingEvents() const { return m_queue.size(); }

    // ---- The cursor ----
    /// The game asks for the mouse to be captured (mouse look): the cursor hidden and held, only
    /// relative movement reported; its button presses reach no UI element. The window applies it
    /// while it has the focus and lets the cursor go while it has not; asking again is free.
    void setCursorLocked(bool locked) { m_cursorLocked = locked; }
    bool cursorLocked() const { return m_cursorLocked; }

    // ---- Keys ----
    bool getKey(std::string_view name) const;
    bool getKeyDown(std::string_view name) const;
    bool getKeyUp(std::string_view name) const;
    bool anyKey() const { return !m_keysHeld.empty() || m_mouseHeld != 0; }
    bool anyKeyDown() const { return !m_keysDown.empty() || m_mouseDown != 0; }
    /// The phone's back key (Escape) went down this frame.
    bool backKeyDown() const { return getKeyDown("escape"); }

    // ---- Mouse ----
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    /// Screen pixels, origin bottom-left.
    Vec2 mousePosition() const { return m_mousePosition; }
    /// Relative movement this frame, pixels.
    Vec2 mouseDelta() const { return m_mouseDelta; }
    float mouseScrollDelta() const { return m_scroll; }

    // ---- Touches, in the order they began ----
    int touchCount() const { return int(m_touches.size()); }
    /// `index` from 0 to touchCount() - 1.
    const Touch& getTouch(int index) const;
    const std::vector<Touch>& touches() const { return m_touches; }

    // ---- Named axes and buttons ----
    /// "Mouse X", "Mouse Y" (pixels x sensitivity, right and up positive), "Mouse ScrollWheel",
    /// "Horizontal" (a/d, left/right arrows), "Vertical" (s/w, down/up arrows), both in [-1, 1] and
    /// smoothed (see InputConfig). An unknown name logs once and reads 0.
    float getAxis(std::string_view name) const;
    /// As getAxis, without smoothing: the keyboard axes read -1, 0 or 1.
    float getAxisRaw(std::string_view name) const;
    /// "Fire1" (left mouse), "Fire2" (right mouse), "Fire3" (middle mouse), "Jump" (space),
    /// "Submit" (return), "Cancel" (escape). An unknown name logs once and reads false.
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;

    /// The mouse (always first) and every touch, as UI pointers. While the cursor is locked the mouse
    /// presses nothing (a release still ends a press begun before).
    std::vector<PointerState> pointers() const;

    /// Applies the queue at the Input phase.
    void onPhase(FramePhase phase, float deltaTime) override;
    int order() const override { return kPhaseOrder; }

private:
    struct Event {
        enum class Kind { Key, MouseMove, MousePosition, MouseButton, MouseScroll, Touch, Break };
        Kind kind = Kind::Key;
        std::string key;
        bool down = false;
        int id = 0;
        TouchPhase phase = TouchPhase::Began;
        Vec2 value{0.0f};
    };
    /// Reverses: the event undoes a change its channel made this frame, so it waits a frame.
    enum class Applied { Done, Reverses };

    void push(Event event);
    void beginFrame();
    void applyQueue();
    Applied apply(const Event& event);
    Applied applyKey(const Event& event);
    Applied applyMouse(const Event& event);
    Applied applyTouch(const Event& event);
    void updateKeyAxes(float deltaTime);
    float keyAxisRaw(int axis) const;
    Touch* findTouch(int id);
    void warnUnknown(std::string_view what, std::string_view name) const;

    InputConfig m_config;
    std::deque<Event> m_queue;

    std::set<std::string> m_keysHeld;
    std::set<std::string> m_keysDown;
    std::set<std::string> m_keysUp;
    std::set<std::string> m_keysChanged;

    /// Bit per mouse button.
    unsigned m_mouseHeld = 0;
    unsigned m_mouseDown = 0;
    unsigned m_mouseUp = 0;
    Vec2 m_mousePosition{0.0f};
    Vec2 m_mousePositionLastFrame{0.0f};
    Vec2 m_mouseDelta{0.0f};
    float m_scroll = 0.0f;

    std::vector<Touch> m_touches;

    /// Smoothed "Horizontal" and "Vertical".
    float m_keyAxes[2] = {0.0f, 0.0f};

    bool m_cursorLocked = false;

    mutable std::set<std::string> m_warned;
};

}  // namespace hunt
