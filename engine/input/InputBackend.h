#pragma once
#include <array>
#include <bitset>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/input/InputTypes.h"

namespace engine {

/// One finger as a device reports it; Input derives phases and deltas from successive frames.
struct RawTouch {
    /// Down: on the screen. Lifted: left the screen at this position. Canceled: the system took it away.
    enum class State { Down, Lifted, Canceled };
    int fingerId = 0;
    Vector2 position{0.0f, 0.0f};  ///< Pixels from the bottom-left corner.
    State state = State::Down;
};

/// A game controller in the standard layout (SDL's game controller), as one frame reads it.
struct RawPad {
    bool connected = false;
    float leftX = 0.0f;         ///< The left stick, -1 (left) to 1 (right).
    float leftTrigger = 0.0f;   ///< 0 (released) to 1.
    float rightTrigger = 0.0f;
    bool south = false;         ///< The bottom face button.
    bool east = false;          ///< The right face button.
    bool start = false;
};

/// The device state of one frame. The left mouse button is touch finger 0 (SDL fingers keep their own ids).
struct RawInput {
    std::bitset<kKeyCodeCount> keys;        ///< Keys held, indexed by KeyCode.
    std::vector<RawTouch> touches;          ///< One entry per finger id; a finger no longer listed has lifted.
    Vector3 acceleration{0.0f, 0.0f, 0.0f};  ///< In units of gravity.
    Vector2 mousePosition{0.0f, 0.0f};       ///< Pixels from the bottom-left corner.
    std::array<bool, 3> mouseButtons{};      ///< Left, right, middle held.
    Vector2 mouseScroll{0.0f, 0.0f};         ///< Wheel notches turned since the last poll (y > 0: away from the user).
    /// Axis values that replace the keys' axis while present (scripted runs).
    std::map<std::string, float, std::less<>> axisOverrides;
    bool quitRequested = false;              ///< The window or the script asked the program to end.
    RawPad pad;
    /// A new window size asked for on this frame (scripted runs); 0 x 0 for none.
    int resizeWidth = 0;
    int resizeHeight = 0;

    /// Holds or releases a key.
    void SetKey(KeyCode key, bool held) { keys.set(static_cast<std::size_t>(key), held); }
};

/// A source of raw device state, polled once per frame by Input::NewFrame.
class InputBackend {
public:
    virtual ~InputBackend();
    /// Fills raw (which arrives cleared) with the state of this frame.
    virtual void Poll(int frame, RawInput& raw) = 0;
};

}  // namespace engine
