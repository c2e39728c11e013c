/*
 * Turns a stream of key, mouse and touch events into a steady picture of input for each frame. The
 * feeding calls only queue events; the Input phase clears last frame's changes, applies what it
 * can from the queue and then moves the keyboard axes. A key, button or touch changes state at
 * most once a frame, and an event that would reverse a change waits for a later frame, so a quick
 * tap is still seen as a press and then a release. The getters read the state left by that phase
 * and do not alter it, so answers stay the same until the next one.
 */
#include "platform/input/Input.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>

namespace hunt {

namespace {

// Names are compared in lower case throughout, when fed and when read. The cast to unsigned char
// matters because tolower is undefined for negative values.
std::string lowerCase(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// An index outside 0 to 31 gives 0, so masking with it reads as not held, and the shift never
// exceeds the width of the mask.
unsigned bit(int button) { return (button >= 0 && button < 32) ? (1u << button) : 0u; }

/// What a named button reads: a key or a mouse button.
struct ButtonBinding {
    const char* name;
    const char* key;  // null: the mouse button below
    int mouseButton;
};

// Names and keys must be lower case here: the search lowers only the caller's text, and the keys
// must match the names that are fed in.
constexpr ButtonBinding kButtons[] = {
    {"fire1", nullptr, 0}, {"fire2", nullptr, 1},    {"fire3", nullptr, 2},
    {"jump", "space", -1}, {"submit", "return", -1}, {"cancel", "escape", -1},
};

const ButtonBinding* findButton(std::string_view name) {
    const std::string lower = lowerCase(name);
    for (const ButtonBinding& b : kButtons)
        if (lower == b.name) return &b;
    return nullptr;
}

/// The keys of one keyboard axis: each side is held when either of its keys is.
struct KeyAxis {
    const char* name;
    const char* negative[2];
    const char* positive[2];
};

// The order matters: the position in this table is also the index into m_keyAxes.
constexpr KeyAxis kKeyAxes[2] = {
    {"horizontal", {"a", "left"}, {"d", "right"}},
    {"vertical", {"s", "down"}, {"w", "up"}},
};

int findKeyAxis(const std::string& lower) {
    for (int i = 0; i < 2; ++i)
        if (lower == kKeyAxes[i].name) return i;
    return -1;
}

// The prefix keeps the key "m" ("k:m") apart from the mouse, whose channel is plain "m".
std::string channelOf(const std::string& key) { return "k:" + key; }

}  // namespace

Input::Input(InputConfig config) : m_config(config) {}

// ---- Feeding ------------------------------------------------------------------------------------

void Input::push(Event event) { m_queue.push_back(std::move(event)); }

// Built once, on the first call, and shared afterwards; the returned reference stays valid for the
// rest of the run.
const std::vector<std::string>& Input::keyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (char c = 'a'; c <= 'z'; ++c) out.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) out.emplace_back(1, c);
        for (int f = 1; f <= 12; ++f) out.push_back("f" + std::to_string(f));
        for (const char* name :
             {"space", "escape",     "return",      "tab",       "backspace",  "delete",   "insert",
              "home",  "end",        "pageup",      "pagedown",  "up",         "down",     "left",
              "right", "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt"}) {
            out.emplace_back(name);
        }
        return out;
    }();
    return names;
}

// A check for callers that take key names from outside. keyDown and keyUp do not consult it and
// queue whatever name they get.
bool Input::isKeyName(std::string_view name) {
    const std::string lower = lowerCase(name);
    const std::vector<std::string>& names = keyNames();
    return std::find(names.begin(), names.end(), lower) != names.end();
}

void Input::keyDown(std::string_view name) {
    Event e;
    e.kind = Event::Kind::Key;
    e.key = lowerCase(name);
    e.down = true;
    push(std::move(e));
}

void Input::keyUp(std::string_view name) {
    Event e;
    e.kind = Event::Kind::Key;
    e.key = lowerCase(name);
    e.down = false;
    push(std::move(e));
}

void Input::mouseMove(float dx, float dy) {
    Event e;
    e.kind = Event::Kind::MouseMove;
    e.value = Vec2(dx, dy);
    push(std::move(e));
}

void Input::mousePosition(float x, float y) {
    Event e;
    e.kind = Event::Kind::MousePosition;
    e.value = Vec2(x, y);
    push(std::move(e));
}

void Input::mouseButton(int button, bool down) {
    // Such a button has no bit in the masks, so it could be neither held nor released.
    if (!bit(button)) {
        log::warn("INPUT", "mouse button " + std::to_string(button) + " ignored; buttons are 0 to 31");
        return;
    }
    Event e;
    e.kind = Event::Kind::MouseButton;
    e.id = button;
    e.down = down;
    push(std::move(e));
}

void Input::mouseScroll(float dy) {
    Event e;
    e.kind = Event::Kind::MouseScroll;
    e.value = Vec2(0.0f, dy);
    push(std::move(e));
}

void Input::touch(int id, TouchPhase phase, float x, float y) {
    // Standing still is not an event: beginFrame gives that phase to every touch that has not
    // moved.
    if (phase == TouchPhase::Stationary) return;
    // pointers() reports the mouse under this id, so a finger using it could not be told apart
    // from the mouse.
    if (id == kMousePointerId) {
        log::warn("INPUT", "touch id -1 is the mouse pointer's; map finger ids to other numbers");
        return;
    }
    Event e;
    e.kind = Event::Kind::Touch;
    e.id = id;
    e.phase = phase;
    e.value = Vec2(x, y);
    push(std::move(e));
}

// Whatever is pushed after this call is applied in a later frame than what came before it.
void Input::frameBreak() {
    Event e;
    e.kind = Event::Kind::Break;
    push(std::move(e));
}

// Queues a release for everything held at the moment of the call. The changes take effect in the
// next Input phase, through the usual rules, so readers see the normal release rather than a state
// that vanishes.
void Input::releaseAll() {
    // keyUp only adds to the queue, so m_keysHeld does not change under this loop.
    for (const std::string& key : m_keysHeld) keyUp(key);
    for (int b = 0; b < 32; ++b)
        if (m_mouseHeld & bit(b)) mouseButton(b, false);
    for (const Touch& t : m_touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            touch(t.fingerId, TouchPhase::Canceled, t.position.x, t.position.y);
}

// ---- The frame ----------------------------------------------------------------------------------

void Input::onPhase(FramePhase phase, float deltaTime) {
    if (phase != FramePhase::Input) return;
    // The order is fixed: last frame's edges must be gone before new ones are recorded, and the
    // axes must see the keys as this frame leaves them.
    beginFrame();
    applyQueue();
    updateKeyAxes(deltaTime);
}

void Input::beginFrame() {
    m_keysDown.clear();
    m_keysUp.clear();
    m_keysChanged.clear();
    m_mouseDown = 0;
    m_mouseUp = 0;
    m_mouseDelta = Vec2(0.0f);
    // Taken before the queue moves the pointer, so that pointers() can give the frame's whole
    // movement as a difference.
    m_mousePositionLastFrame = m_mousePosition;
    m_scroll = 0.0f;
    // Ended touches were reported for one frame; the rest stand still until they move.
    std::erase_if(m_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
}

// Applies the waiting events in order and puts back those that must wait. Channels are
// independent: a key that has to wait does not hold up the mouse or another key. Example: A down,
// A up, break, B down. Frame 1 applies A down and keeps the rest; frame 2 applies A up and stops
// at the break; frame 3 applies B down.
void Input::applyQueue() {
    std::deque<Event> waiting;
    // Empties m_queue first, so that it can collect the events held back during this pass. Those
    // pushed later then line up behind them.
    waiting.swap(m_queue);
    std::set<std::string> blocked;
    bool broken = false;
    for (Event& e : waiting) {
        if (broken) {
            m_queue.push_back(std::move(e));
            continue;
        }
        if (e.kind == Event::Kind::Break) {
            // Events held back before the break must still come before what follows it.
            if (!m_queue.empty()) m_queue.push_back(std::move(e));
            // With nothing held back the break is used up here, since the end of this frame is the
            // separation it asks for.
            broken = true;
            continue;
        }
        std::string channel = e.kind == Event::Kind::Key     ? channelOf(e.key)
                              : e.kind == Event::Kind::Touch ? "t:" + std::to_string(e.id)
                                                             : std::string("m");
        // Once a channel waits, its later events wait behind it so their order holds.
        if (blocked.count(channel) || apply(e) == Applied::Reverses) {
            // Also reached by events whose channel is already blocked; inserting it again changes
            // nothing.
            blocked.insert(channel);
            m_queue.push_back(std::move(e));
        }
    }
}

Input::Applied Input::apply(const Event& e) {
    switch (e.kind) {
        case Event::Kind::Key:
            return applyKey(e);
        case Event::Kind::Touch:
            return applyTouch(e);
        case Event::Kind::Break:
            return Applied::Done;
        default:
            return applyMouse(e);
    }
}

// A key may change once per frame. Down, up, down of one key in a single batch takes three frames:
// the first down now, the up in the next frame, the second down in the one after.
Input::Applied Input::applyKey(const Event& e) {
    const bool held = m_keysHeld.count(e.key) != 0;
    if (held == e.down) return Applied::Done;  // a repeat, or a release of a key never pressed
    // Tested after the repeat check, so a repeated key-down from a held key is dropped and does
    // not block the key's channel.
    if (m_keysChanged.count(e.key)) return Applied::Reverses;
    m_keysChanged.insert(e.key);
    if (e.down) {
        m_keysHeld.insert(e.key);
        m_keysDown.insert(e.key);
    } else {
        m_keysHeld.erase(e.key);
        m_keysUp.insert(e.key);
    }
    return Applied::Done;
}

Input::Applied Input::applyMouse(const Event& e) {
    // Buttons that went down or up earlier in this frame. A button is held back only by its own
    // bit, movement and scrolling by any bit.
    const unsigned changed = m_mouseDown | m_mouseUp;
    switch (e.kind) {
        case Event::Kind::MouseButton: {
            const unsigned b = bit(e.id);
            const bool held = (m_mouseHeld & b) != 0;
            if (held == e.down) return Applied::Done;
            // This keeps a button from being reported as pressed and released in the same frame.
            if (changed & b) return Applied::Reverses;
            if (e.down) {
                m_mouseHeld |= b;
                m_mouseDown |= b;
            } else {
                m_mouseHeld &= ~b;
                m_mouseUp |= b;
            }
            return Applied::Done;
        }
        case Event::Kind::MousePosition:
            // A press belongs to the place it happened at: later moves wait for the next frame.
            if (changed) return Applied::Reverses;
            // Example: position (10, 10), press, position (50, 50). The first two apply now and
            // the press is seen at (10, 10); the last waits a frame.
            m_mousePosition = e.value;
            return Applied::Done;
        case Event::Kind::MouseMove:
            if (changed) return Applied::Reverses;
            // Adds up, since several moves can arrive within one frame.
            m_mouseDelta += e.value;
            return Applied::Done;
        case Event::Kind::MouseScroll:
            if (changed) return Applied::Reverses;
            m_scroll += e.value.y;
            return Applied::Done;
        default:
            return Applied::Done;
    }
}

// The pointer leads into m_touches and is good only until a touch is added or removed.
Touch* Input::findTouch(int id) {
    for (Touch& t : m_touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

// A quick tap takes three frames: the first reports Began, the second Ended, and in the third
// beginFrame has removed the touch. Several moves in one frame are merged into one.
Input::Applied Input::applyTouch(const Event& e) {
    Touch* t = findTouch(e.id);
    const bool ended = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
    if (e.phase == TouchPhase::Began && !t) {
        m_touches.push_back(Touch{e.id, e.value, Vec2(0.0f), TouchPhase::Began});
        return Applied::Done;
    }
    if (!t) return Applied::Done;  // moved or ended without beginning: nothing to follow
    // A touch reports its beginning and its end in frames of their own; an id reused after an end
    // waits until the ended touch is gone.
    if (t->phase == TouchPhase::Began || ended) return Applied::Reverses;
    // Must come before the position is overwritten. Moves from x = 0 to 3 and then to 5 add 3 and
    // 2, giving the frame's total of 5.
    t->deltaPosition += e.value - t->position;
    t->position = e.value;
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
        t->phase = e.phase;
    else
        t->phase = TouchPhase::Moved;  // a second Began of a held touch counts as a move
    return Applied::Done;
}

void Input::updateKeyAxes(float deltaTime) {
    for (int axis = 0; axis < 2; ++axis) {
        const float target = keyAxisRaw(axis);
        float& v = m_keyAxes[axis];
        // A speed of zero or less turns smoothing off, and the axis jumps straight to -1, 0 or 1.
        if (m_config.keyAxisSpeed <= 0.0f) {
            v = target;
            continue;
        }
        // Changing direction starts from the centre instead of first working off the old side. At
        // 0.4 with the opposite key now held, the value drops to 0 before the step; at speed 3 and
        // 0.1 s that step is 0.3.
        if (target != 0.0f && v != 0.0f && (target > 0.0f) != (v > 0.0f)) v = 0.0f;
        v = moveTowards(v, target, m_config.keyAxisSpeed * deltaTime);
    }
}

float Input::keyAxisRaw(int axis) const {
    const KeyAxis& a = kKeyAxes[axis];
    auto held = [&](const char* const(&keys)[2]) {
        return m_keysHeld.count(keys[0]) != 0 || m_keysHeld.count(keys[1]) != 0;
    };
    // Opposite sides cancel out to 0, while holding both keys of one side still counts as 1.
    return (held(a.positive) ? 1.0f : 0.0f) - (held(a.negative) ? 1.0f : 0.0f);
}

// ---- Reading ------------------------------------------------------------------------------------

bool Input::getKey(std::string_view name) const { return m_keysHeld.count(lowerCase(name)) != 0; }
// True for the one frame in which the key went down; getKey stays true until the release is
// applied.
bool Input::getKeyDown(std::string_view name) const { return m_keysDown.count(lowerCase(name)) != 0; }
bool Input::getKeyUp(std::string_view name) const { return m_keysUp.count(lowerCase(name)) != 0; }

bool Input::getMouseButton(int button) const { return (m_mouseHeld & bit(button)) != 0; }
bool Input::getMouseButtonDown(int button) const { return (m_mouseDown & bit(button)) != 0; }
bool Input::getMouseButtonUp(int button) const { return (m_mouseUp & bit(button)) != 0; }

// The reference leads into m_touches, which the next Input phase may change, so copy the touch to
// keep it longer.
const Touch& Input::getTouch(int index) const {
    static const Touch kNone{};
    assert(index >= 0 && index < touchCount() &&
           "Input::getTouch: index out of range; test touchCount() first");
    // With asserts compiled out, a bad index gets a default touch instead of reading outside the
    // vector.
    if (index < 0 || index >= touchCount()) return kNone;
    return m_touches[size_t(index)];
}

void Input::warnUnknown(std::string_view what, std::string_view name) const {
    std::string key = std::string(what) + ":" + std::string(name);
    // Warns once for each kind and spelling, because callers tend to ask every frame. The name is
    // kept as written, so two spellings differing only in case are each logged.
    if (!m_warned.insert(key).second) return;
    log::warn("INPUT", "unknown " + std::string(what) + " '" + std::string(name) + "'; it reads as idle");
}

float Input::getAxis(std::string_view name) const {
    const int axis = findKeyAxis(lowerCase(name));
    // Only the two keyboard axes are smoothed; mouse and scroll axes have the same value here as
    // in getAxisRaw, which also reports unknown names.
    if (axis >= 0) return m_keyAxes[axis];
    return getAxisRaw(name);
}

float Input::getAxisRaw(std::string_view name) const {
    const std::string lower = lowerCase(name);
    // Mouse movement is scaled by the configured sensitivity, the scroll value is not.
    if (lower == "mouse x") return m_mouseDelta.x * m_config.mouseSensitivity;
    if (lower == "mouse y") return m_mouseDelta.y * m_config.mouseSensitivity;
    if (lower == "mouse scrollwheel") return m_scroll;
    const int axis = findKeyAxis(lower);
    if (axis >= 0) return keyAxisRaw(axis);
    warnUnknown("axis", name);
    return 0.0f;
}

bool Input::getButton(std::string_view name) const {
    const ButtonBinding* b = findButton(name);
    if (!b) {
        warnUnknown("button", name);
        return false;
    }
    // A binding with a key ignores its mouse button, which is -1 in those rows.
    return b->key ? getKey(b->key) : getMouseButton(b->mouseButton);
}

bool Input::getButtonDown(std::string_view name) const {
    const ButtonBinding* b = findButton(name);
    if (!b) {
        warnUnknown("button", name);
        return false;
    }
    return b->key ? getKeyDown(b->key) : getMouseButtonDown(b->mouseButton);
}

bool Input::getButtonUp(std::string_view name) const {
    const ButtonBinding* b = findButton(name);
    if (!b) {
        warnUnknown("button", name);
        return false;
    }
    return b->key ? getKeyUp(b->key) : getMouseButtonUp(b->mouseButton);
}

// Gives mouse and touches in one form. The mouse comes first and is always present, even when
// nothing is pressed; ended touches are included for the one frame in which they report their end.
std::vector<PointerState> Input::pointers() const {
    std::vector<PointerState> out;
    out.reserve(m_touches.size() + 1);
    PointerState mouse;
    mouse.id = kMousePointerId;
    mouse.position = m_mousePosition;
    mouse.delta = m_mousePosition - m_mousePositionLastFrame;
    // A captured cursor points at nothing: its clicks are the game's (a shot), not the UI's.
    mouse.held = getMouseButton(0) && !m_cursorLocked;
    mouse.pressed = getMouseButtonDown(0) && !m_cursorLocked;
    // Not masked by the cursor lock, unlike the two above, so a press made before the cursor was
    // locked still gets its release.
    mouse.released = getMouseButtonUp(0);
    out.push_back(mouse);
    for (const Touch& t : m_touches) {
        PointerState p;
        p.id = t.fingerId;
        p.position = t.position;
        p.delta = t.deltaPosition;
        // A cancelled touch counts as released as well; test `canceled` to tell it from a finger
        // that was lifted.
        p.released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        p.canceled = t.phase == TouchPhase::Canceled;
        p.pressed = t.phase == TouchPhase::Began;
        // Already true in the frame the touch begins, together with `pressed`, and false in the
        // frame it ends.
        p.held = !p.released;
        out.push_back(p);
    }
    return out;
}

}  // namespace hunt
