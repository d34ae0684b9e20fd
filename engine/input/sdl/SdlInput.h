#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/input/InputBackend.h"

namespace engine {

/// Reads the SDL event queue once per frame: keys, the mouse (its left button is touch finger 0),
/// SDL fingers (ids from 1 up, kept while the finger stays down), the window's close button
/// (a quit), size changes, game controllers plugged in and out (the first one plays) and focus
/// changes (losing the focus saves the store; losing it or minimising the window sends the
/// application pause, getting both back its end, and releases every key, the pad and the fingers,
/// which end as cancelled). Escape is an ordinary key: the
/// Android back key. With an inner backend (an input script), the device state comes from it and
/// only the window's events are taken from SDL.
class SdlInputBackend final : public InputBackend {
public:
    explicit SdlInputBackend(std::unique_ptr<InputBackend> inner = nullptr);
    ~SdlInputBackend() override;
    void Poll(int frame, RawInput& raw) override;
    /// The window took a new size in pixels.
    std::function<void(int, int)> onResized;

private:
    struct Finger {
        int id = 0;
        Vector2 position{0.0f};
        bool reported = false;  // its Down has been seen by one frame
        bool lifted = false;
    };
    int FingerIdFor(long long sdlFinger);
    // Lets go of every key and finger: the window no longer hears their releases.
    void ReleaseAll();
    std::unique_ptr<InputBackend> inner_;
    std::map<long long, Finger> fingers_;  // by SDL finger id; the mouse uses key -1
    std::bitset<kKeyCodeCount> keys_;
    std::vector<RawTouch> ended_;  // fingers ended by a focus loss since the last poll
    bool quit_ = false;
    // The window's state for the background pause: sent once per change.
    bool focused_ = true, minimized_ = false, background_ = false;
    Vector2 scroll_{0.0f, 0.0f};  // wheel notches since the last poll
    void* pad_ = nullptr;         // the game controller in use (SDL_GameController)
    int padId_ = -1;              // its joystick instance id
    bool padSubsystem_ = false;
};

}  // namespace engine
