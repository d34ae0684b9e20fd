#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/input/InputTypes.h"

namespace engine {

/// The game's view of touches, tilt, keys, axes and mouse for the current frame.
class Input {
public:
    /// Number of touches this frame, ended and cancelled ones included.
    static int touchCount();
    /// Touch i of this frame; out of range gives a cancelled touch of finger -1 and logs once.
    static Touch GetTouch(int index);
    /// All touches of this frame, in the order their fingers first landed.
    static const std::vector<Touch>& touches();
    /// Accelerometer reading in units of gravity.
    static Vector3 acceleration();

    /// True while the key is held.
    static bool GetKey(KeyCode key);
    /// True on the frame the key went down.
    static bool GetKeyDown(KeyCode key);
    /// True on the frame the key came up.
    static bool GetKeyUp(KeyCode key);
    /// True when any key or mouse button went down this frame.
    static bool anyKeyDown();

    /// "Horizontal" or "Vertical", -1..1, ramped at 3 units/s; an unknown name gives 0 and logs once.
    static float GetAxis(std::string_view axisName);
    /// The same axis without ramping: -1, 0 or 1 from the keys, or a script's override.
    static float GetAxisRaw(std::string_view axisName);

    /// Mouse position in pixels from the bottom-left corner.
    static Vector2 mousePosition();
    /// True while mouse button 0 (left), 1 (right) or 2 (middle) is held; false for any other number.
    static bool GetMouseButton(int button);
    /// True on the frame the mouse button went down.
    static bool GetMouseButtonDown(int button);
    /// True on the frame the mouse button came up.
    static bool GetMouseButtonUp(int button);
    /// Wheel notches turned this frame: y > 0 away from the user (scroll up), x > 0 tilted right; zero otherwise.
    static Vector2 mouseScrollDelta();

    /// True from the frame the window or script asked to quit; stays true.
    static bool quitRequested();

    /// Replaces the device source; nullptr means nothing is ever pressed.
    static void SetBackend(std::unique_ptr<InputBackend> backend);
    /// Polls the backend and derives this frame's state; the main loop calls it once per frame.
    static void NewFrame(int frame, float unscaledDeltaTime);
    /// Drops the backend and clears all state (tests).
    static void Reset();

    /// Whether a game controller is plugged in (as of this frame).
    static bool padConnected();
    /// Called on the frame F11 goes down (the window's full-screen switch); none by default.
    static inline std::function<void()> onFullscreenKey;
    /// Carries out a scripted resize; without one the screen takes the size directly.
    static inline std::function<void(int, int)> onResizeRequest;
};

}  // namespace engine
