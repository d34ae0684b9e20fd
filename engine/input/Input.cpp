/*
 * NewFrame takes one RawInput from the backend, cleans it and derives the state that the getters
 * read until the next NewFrame. That state is a single object reached through S(). Down and up
 * edges come from comparing this frame's keys and buttons with a copy of the previous frame's, so
 * a second NewFrame within one frame would lose them. Pad triggers and buttons are merged into the
 * key set before the axes are computed, so game code sees them as ordinary keys.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"

namespace engine {

InputBackend::~InputBackend() = default;

namespace {

constexpr float kAxisSpeed = 3.0f;  // units per second, both towards the keys and back to rest
constexpr float kMaxWheelNotches = 10.0f;  // per frame
constexpr float kTriggerPressed = 0.25f;
constexpr float kStickDeadZone = 0.2f;  // worn sticks rest a little off centre

// raw is the direction asked for and value the ramped reading that follows it. Each direction has
// two keys, and either one is enough.
struct Axis {
    std::string_view name;
    KeyCode negative, negativeAlt, positive, positiveAlt;
    float raw = 0.0f;
    float value = 0.0f;
};

struct State {
    std::unique_ptr<InputBackend> backend;
    std::vector<Touch> touches;
    std::bitset<kKeyCodeCount> keys, previousKeys;
    std::array<bool, 3> mouse{}, previousMouse{};
    Vector2 mousePosition{0.0f, 0.0f};
    Vector2 mouseScroll{0.0f, 0.0f};
    Vector3 acceleration{0.0f, 0.0f, 0.0f};
    bool quit = false;
    std::array<Axis, 2> axes{{
        {"Horizontal", KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D},
        {"Vertical", KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W},
    }};
    // Each kind of complaint is logged once, so a bad caller in Update does not flood the log.
    bool warnedTouchIndex = false;
    bool warnedDuplicateFinger = false;
    bool warnedBadPosition = false;
    bool padConnected = false;
    std::set<std::string, std::less<>> warnedAxes;
};

// Built on first use, so it is ready even for a call made during static initialisation.
State& S() {
    static State state;
    return state;
}

bool Held(const std::bitset<kKeyCodeCount>& keys, KeyCode key) {
    return keys.test(static_cast<std::size_t>(key));
}

Axis* FindAxis(std::string_view name) {
    for (Axis& axis : S().axes)
        if (axis.name == name) return &axis;
    // insert reports true only for a name not yet in the set, which limits the warning to one per
    // name.
    if (S().warnedAxes.insert(std::string(name)).second)
        Debug::LogWarning("[input] unknown axis '" + std::string(name) + "'");
    return nullptr;
}

// Moves toward the keys' direction; pressing the opposite way first drops to rest, so steering flips at once.
float StepAxis(float value, float target, float dt) {
    // With value 0.6, target -1 and dt 0.1, the value drops to 0 and then steps to -0.3. A target
    // of 0 skips the drop, so released keys ease back to rest. The min and max below stop a step
    // from passing the target: 0.9 goes to 1, not 1.2.
    if (target != 0.0f && value != 0.0f && (target > 0.0f) != (value > 0.0f)) value = 0.0f;
    const float step = kAxisSpeed * dt;
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

const RawTouch* FindRaw(const RawInput& raw, int fingerId) {
    for (const RawTouch& t : raw.touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// Matches this frame's raw touches to the last frame's list by finger id. The first pass moves on
// the fingers already listed, and the second appends new ones as Began, which keeps the list in
// landing order. State::touches is replaced only at the end, since the first pass reads it.
void DeriveTouches(const RawInput& raw, float dt) {
    State& s = S();
    std::vector<Touch> next;
    next.reserve(raw.touches.size() + s.touches.size());
    // Fingers already down keep their place in the list.
    for (const Touch& old : s.touches) {
        // A touch that ended has been shown for its one frame. If the same finger is down again
        // now, the second pass reports it as a new touch.
        if (old.phase == TouchPhase::Ended || old.phase == TouchPhase::Canceled) continue;
        Touch t = old;
        t.deltaTime = dt;
        t.deltaPosition = {0.0f, 0.0f};
        const RawTouch* r = FindRaw(raw, old.fingerId);
        if (!r) {
            t.phase = TouchPhase::Ended;  // gone without a lift event: ends where it was last seen
        } else {
            t.deltaPosition = r->position - old.position;
            t.position = r->position;
            switch (r->state) {
                case RawTouch::State::Down:
                    t.phase = r->position != old.position ? TouchPhase::Moved : TouchPhase::Stationary;
                    break;
                case RawTouch::State::Lifted: t.phase = TouchPhase::Ended; break;
                case RawTouch::State::Canceled: t.phase = TouchPhase::Canceled; break;
            }
        }
        next.push_back(t);
    }
    // Entries before this index came from the first pass and are finished. A match after it means
    // the finger was already added in this pass, so the report is a duplicate.
    const std::size_t known = next.size();
    for (const RawTouch& r : raw.touches) {
        const auto same = [&](const Touch& t) { return t.fingerId == r.fingerId; };
        if (std::any_of(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(known), same)) continue;
        if (std::any_of(next.begin() + static_cast<std::ptrdiff_t>(known), next.end(), same)) {
            if (!s.warnedDuplicateFinger) {
                s.warnedDuplicateFinger = true;
                Debug::LogWarning("[input] finger " + std::to_string(r.fingerId) +
                                  " reported twice in one frame; the first report counts");
            }
            continue;
        }
        // A lift or cancel of a finger never seen down has nothing to end.
        if (r.state != RawTouch::State::Down) continue;
        Touch t;
        t.fingerId = r.fingerId;
        t.position = r.position;
        t.phase = TouchPhase::Began;
        next.push_back(t);
    }
    s.touches = std::move(next);
}

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    State& s = S();
    if (index >= 0 && index < static_cast<int>(s.touches.size())) return s.touches[static_cast<std::size_t>(index)];
    if (!s.warnedTouchIndex) {
        s.warnedTouchIndex = true;
        Debug::LogWarning("[input] touch index " + std::to_string(index) + " out of range (" +
                          std::to_string(s.touches.size()) + " touches)");
    }
    return Touch{};
}

const std::vector<Touch>& Input::touches() { return S().touches; }
Vector3 Input::acceleration() { return S().acceleration; }

bool Input::GetKey(KeyCode key) {
    // None never counts as held, and Count is turned away before the lookup because bitset::test
    // throws for a position outside the set.
    return key != KeyCode::None && key != KeyCode::Count && Held(S().keys, key);
}
// GetKey comes first, so its check on the key also covers the second lookup.
bool Input::GetKeyDown(KeyCode key) { return GetKey(key) && !Held(S().previousKeys, key); }
bool Input::GetKeyUp(KeyCode key) {
    return key != KeyCode::None && key != KeyCode::Count && !Held(S().keys, key) && Held(S().previousKeys, key);
}
bool Input::anyKeyDown() {
    const State& s = S();
    // Keeps the bits that are set now and were not set in the previous frame.
    if ((s.keys & ~s.previousKeys).any()) return true;
    for (std::size_t i = 0; i < s.mouse.size(); ++i)
        if (s.mouse[i] && !s.previousMouse[i]) return true;
    return false;
}

float Input::GetAxis(std::string_view axisName) {
    const Axis* axis = FindAxis(axisName);
    return axis ? axis->value : 0.0f;
}
float Input::GetAxisRaw(std::string_view axisName) {
    const Axis* axis = FindAxis(axisName);
    return axis ? axis->raw : 0.0f;
}

Vector2 Input::mousePosition() { return S().mousePosition; }
bool Input::GetMouseButton(int button) {
    return button >= 0 && button < 3 && S().mouse[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
    // The range check inside GetMouseButton must pass before the index is used here.
    return GetMouseButton(button) && !S().previousMouse[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < 3 && !S().mouse[static_cast<std::size_t>(button)] &&
           S().previousMouse[static_cast<std::size_t>(button)];
}

Vector2 Input::mouseScrollDelta() { return S().mouseScroll; }

bool Input::quitRequested() { return S().quit; }

// Takes effect at the next NewFrame; until then the getters keep the state of the last poll.
void Input::SetBackend(std::unique_ptr<InputBackend> backend) { S().backend = std::move(backend); }

void Input::NewFrame(int frame, float unscaledDeltaTime) {
    State& s = S();
    // A negative, infinite or NaN frame time becomes 0, which leaves ramped axes where they are
    // instead of spoiling their values.
    const float dt = std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0.0f ? unscaledDeltaTime : 0.0f;
    RawInput raw;
    if (s.backend) s.backend->Poll(frame, raw);

    // Mouse0 is the left button whichever way the backend reports it.
    raw.mouseButtons[0] = raw.mouseButtons[0] || Held(raw.keys, KeyCode::Mouse0);
    raw.SetKey(KeyCode::Mouse0, raw.mouseButtons[0]);
    // anyKeyDown looks at the whole key set, so a backend that reports an unmapped key as None
    // would otherwise trigger it.
    raw.SetKey(KeyCode::None, false);
    // A NaN position would give NaN deltas and count as moved in each frame, since NaN differs
    // from itself. Dropping the report of a finger already down makes DeriveTouches end that touch
    // at its last good position.
    const auto bad = [](const RawTouch& t) { return !std::isfinite(t.position.x) || !std::isfinite(t.position.y); };
    if (std::erase_if(raw.touches, bad) > 0 && !s.warnedBadPosition) {
        s.warnedBadPosition = true;
        Debug::LogWarning("[input] touch with a non-finite position dropped");
    }

    // Saved before the new keys arrive. Pad presses are added to s.keys below and so are part of
    // next frame's copy, which gives triggers and buttons the same down and up edges as keys.
    s.previousKeys = s.keys;
    s.keys = raw.keys;
    // The pad plays the race's keys: right trigger throttle, left trigger brake, south nitro,
    // east or start the back key.
    s.padConnected = raw.pad.connected;
    if (raw.pad.connected) {
        // A trigger at exactly 0.25 is not pressed, and neither is one reading NaN.
        const auto pressed = [](float v) { return std::isfinite(v) && v > kTriggerPressed; };
        if (pressed(raw.pad.rightTrigger)) s.keys.set(static_cast<std::size_t>(KeyCode::UpArrow));
        if (pressed(raw.pad.leftTrigger)) s.keys.set(static_cast<std::size_t>(KeyCode::DownArrow));
        if (raw.pad.south) s.keys.set(static_cast<std::size_t>(KeyCode::Space));
        if (raw.pad.east || raw.pad.start) s.keys.set(static_cast<std::size_t>(KeyCode::Escape));
    }
    s.previousMouse = s.mouse;
    s.mouse = raw.mouseButtons;
    // A bad reading leaves the mouse at its last good position.
    if (std::isfinite(raw.mousePosition.x) && std::isfinite(raw.mousePosition.y)) s.mousePosition = raw.mousePosition;
    // A wild reading (a driver's bogus delta) must not throw a list to its end.
    const auto notches = [](float v) { return std::isfinite(v) ? std::clamp(v, -kMaxWheelNotches, kMaxWheelNotches) : 0.0f; };
    s.mouseScroll = {notches(raw.mouseScroll.x), notches(raw.mouseScroll.y)};
    const Vector3& a = raw.acceleration;
    // One bad component discards the whole reading, so tilt never mixes good and bad values.
    s.acceleration = std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z) ? a : Vector3{0.0f};
    s.quit = s.quit || raw.quitRequested;

    // The first source that applies wins: a finite override, then the stick for Horizontal, then
    // the keys.
    for (Axis& axis : s.axes) {
        const auto over = raw.axisOverrides.find(axis.name);
        if (over != raw.axisOverrides.end() && std::isfinite(over->second)) {
            // A held override is exact; releasing it ramps on from there.
            axis.raw = axis.value = std::clamp(over->second, -1.0f, 1.0f);
            continue;
        }
        // A stick out of its dead zone steers directly, as far as it is pushed.
        const float stick = raw.pad.leftX;
        if (axis.name == "Horizontal" && raw.pad.connected && std::isfinite(stick) && std::abs(stick) > kStickDeadZone) {
            // Rescales the travel past the dead zone to 0..1, so steering starts from 0 at its
            // edge instead of jumping to 0.2. A stick at 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and a
            // full push gives 1.
            const float beyond = (std::min(std::abs(stick), 1.0f) - kStickDeadZone) / (1.0f - kStickDeadZone);
            axis.raw = axis.value = stick < 0.0f ? -beyond : beyond;
            continue;
        }
        const bool neg = Held(s.keys, axis.negative) || Held(s.keys, axis.negativeAlt);
        const bool pos = Held(s.keys, axis.positive) || Held(s.keys, axis.positiveAlt);
        // Opposite keys held together cancel to 0, and the value then ramps back to rest.
        axis.raw = static_cast<float>(pos) - static_cast<float>(neg);
        axis.value = StepAxis(axis.value, axis.raw, dt);
    }

    DeriveTouches(raw, dt);

    // Runs once the frame's state is complete, so a handler that reads input sees this frame's
    // values.
    if (Held(s.keys, KeyCode::F11) && !Held(s.previousKeys, KeyCode::F11) && onFullscreenKey) onFullscreenKey();
    if (raw.resizeWidth > 0 && raw.resizeHeight > 0) {
        if (onResizeRequest)
            onResizeRequest(raw.resizeWidth, raw.resizeHeight);
        else
            Screen::Resize(raw.resizeWidth, raw.resizeHeight);
    }
}

bool Input::padConnected() { return S().padConnected; }

// Destroys the backend and re-arms the log-once warnings. onFullscreenKey and onResizeRequest are
// not part of State, so they stay set.
void Input::Reset() { S() = State{}; }

}  // namespace engine
