/*
 * Gathers SDL's events and device state into the RawInput of one frame. Poll first drains the
 * event queue into fields that last between frames, telling Application about focus and pause
 * changes on the way, and then fills raw from those fields or hands raw to the inner backend. With
 * an inner backend the window's events are still handled, so closing, resizing and focus keep
 * working while real keys, touches and pads go unreported. Mouse and touch presses share one
 * table, whose flags carry a press from its first report to its end.
 */
#include "engine/input/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"

namespace engine {

namespace {

// The left button's key in fingers_, where touches are stored under SDL's own finger ids.
constexpr long long kMouseKey = -1;

// The range cases need KeyCode to list letters, digits and F1 to F12 without gaps, as SDL does:
// SDLK_c is SDLK_a + 2 and becomes A + 2, which is C. Keys without a match give None, which Poll
// ignores.
KeyCode FromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        // Android's back button arrives as this key and acts like Escape.
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        default: return KeyCode::None;
    }
}

// SDL's window y runs down; ours up from the bottom-left.
Vector2 WindowToScreen(int x, int y) {
    // The extra 1 maps rows onto rows: at height 720, window row 0 becomes 719 and row 719 becomes
    // 0.
    return {static_cast<float>(x), static_cast<float>(Screen::height() - 1 - y)};
}

}  // namespace

SdlInputBackend::SdlInputBackend(std::unique_ptr<InputBackend> inner) : inner_(std::move(inner)) {
    // Pads already plugged in arrive as "added" events on the first poll.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Debug::LogWarning(std::string("[input] no game controller support: ") + SDL_GetError());
    else
        padSubsystem_ = true;
}

SdlInputBackend::~SdlInputBackend() {
    // The pad has to be closed while its subsystem is still running, and the subsystem is only
    // quit if the constructor managed to start it.
    if (pad_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad_));
    if (padSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Gives the smallest free id from 1 up, since 0 belongs to the mouse: with 1 and 3 in use the next
// finger gets 2. Ids come free when their entry leaves fingers_.
int SdlInputBackend::FingerIdFor(long long sdlFinger) {
    if (sdlFinger == kMouseKey) return 0;
    for (int id = 1;; ++id) {
        bool used = std::any_of(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.second.id == id; });
        if (!used) return id;
    }
}

// The ends wait in ended_ until Poll reports them. Losing focus and being minimised can both call
// this in one poll; the second call finds fingers_ empty and adds no duplicates.
void SdlInputBackend::ReleaseAll() {
    keys_.reset();
    // A finger already seen ends (as cancelled unless its lift came first), so buttons and pedals
    // let go and the next click begins a new touch; one never seen is simply dropped.
    for (const auto& [key, f] : fingers_)
        if (f.reported)
            ended_.push_back(RawTouch{f.id, f.position, f.lifted ? RawTouch::State::Lifted : RawTouch::State::Canceled});
    fingers_.clear();
}

void SdlInputBackend::Poll(int frame, RawInput& raw) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    focused_ = false;
                    // Releases that happen in another window never reach this one.
                    ReleaseAll();
                    Application::SetFocus(false);
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    focused_ = true;
                    Application::SetFocus(true);
                }
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    minimized_ = true;
                    ReleaseAll();
                }
                if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                    minimized_ = false;
                // An unfocused or minimised window is the desktop's "app in the background".
                if (const bool background = !focused_ || minimized_; background != background_) {
                    background_ = background;
                    Application::SetPaused(background);
                }
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && onResized) onResized(e.window.data1, e.window.data2);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                KeyCode k = FromSdl(e.key.keysym.sym);
                // Key repeat sends further SDL_KEYDOWN events, which just set the same bit again.
                if (k != KeyCode::None) keys_.set(static_cast<std::size_t>(k), e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // SDL can also report a touch as mouse events. Those are skipped, or one finger
                // would count both as itself and as finger 0.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                Vector2 p = WindowToScreen(e.button.x, e.button.y);
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    fingers_[kMouseKey] = Finger{0, p};
                } else if (auto it = fingers_.find(kMouseKey); it != fingers_.end()) {
                    it->second.position = p;
                    it->second.lifted = true;
                }
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // With flipped ("natural") scrolling SDL reports the opposite sign; this turns it
                // back so that positive y keeps its meaning.
                const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                scroll_.x += sign * static_cast<float>(e.wheel.x);
                scroll_.y += sign * static_cast<float>(e.wheel.y);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // After the release the position stays where the button went up, even if the mouse
                // moves on before the lift is reported.
                if (auto it = fingers_.find(kMouseKey); it != fingers_.end() && !it->second.lifted)
                    it->second.position = WindowToScreen(e.motion.x, e.motion.y);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives touch positions as fractions of the window with y running down: y =
                // 0.25 at height 800 becomes 600 from the bottom.
                Vector2 p{e.tfinger.x * static_cast<float>(Screen::width()),
                          (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())};
                long long key = static_cast<long long>(e.tfinger.fingerId);
                // Keeps a touch with this id from being mistaken for the mouse button.
                if (key == kMouseKey) key = -2;
                auto it = fingers_.find(key);
                if (e.type == SDL_FINGERDOWN) {
                    if (it == fingers_.end()) fingers_[key] = Finger{FingerIdFor(key), p};
                } else if (it != fingers_.end()) {
                    it->second.position = p;
                    if (e.type == SDL_FINGERUP) it->second.lifted = true;
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // Only one pad is used at a time; others are passed over while it is open.
                if (!pad_) {
                    pad_ = SDL_GameControllerOpen(e.cdevice.which);
                    if (pad_) {
                        // An "added" event carries a device index but a "removed" event carries an
                        // instance id, so the id is kept to recognise this pad later.
                        padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(pad_)));
                        const char* name = SDL_GameControllerName(static_cast<SDL_GameController*>(pad_));
                        Debug::Log(std::string("[input] game controller '") + (name ? name : "?") + "' connected");
                    }
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (pad_ && e.cdevice.which == padId_) {
                    SDL_GameControllerClose(static_cast<SDL_GameController*>(pad_));
                    pad_ = nullptr;
                    padId_ = -1;
                    Debug::Log("[input] game controller disconnected");
                    // Another pad still plugged in takes over.
                    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
                        if (SDL_IsGameController(i)) {
                            pad_ = SDL_GameControllerOpen(i);
                            if (pad_)
                                padId_ = SDL_JoystickInstanceID(
                                    SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(pad_)));
                        }
                }
                break;
            default: break;
        }
    }
    if (inner_) {
        inner_->Poll(frame, raw);
    } else {
        raw.keys = keys_;
        int mx = 0, my = 0;
        Uint32 buttons = SDL_GetMouseState(&mx, &my);
        raw.mousePosition = WindowToScreen(mx, my);
        raw.mouseButtons = {(buttons & SDL_BUTTON_LMASK) != 0, (buttons & SDL_BUTTON_RMASK) != 0,
                            (buttons & SDL_BUTTON_MMASK) != 0};
        raw.mouseScroll = scroll_;
        // In the background the pad reads as let go: its buttons may belong to another window.
        if (auto* pad = static_cast<SDL_GameController*>(pad_); pad && (!focused_ || minimized_)) {
            raw.pad.connected = true;
        } else if (pad) {
            const auto axis = [pad](SDL_GameControllerAxis a) {
                // SDL's axes run from -32768 to 32767, so the lowest value divides to just under
                // -1 and needs the clamp.
                return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f, -1.0f, 1.0f);
            };
            raw.pad.connected = true;
            raw.pad.leftX = axis(SDL_CONTROLLER_AXIS_LEFTX);
            raw.pad.leftTrigger = std::max(0.0f, axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
            raw.pad.rightTrigger = std::max(0.0f, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
            raw.pad.south = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A) != 0;
            raw.pad.east = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_B) != 0;
            raw.pad.start = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_START) != 0;
        }
        raw.touches.insert(raw.touches.end(), ended_.begin(), ended_.end());
        for (auto it = fingers_.begin(); it != fingers_.end();) {
            Finger& f = it->second;
            // After ReleaseAll a new press in the same poll can get an id that is still waiting in
            // ended_. Reporting both would list that id twice in one frame.
            const bool cancelPending = std::any_of(ended_.begin(), ended_.end(),
                                                   [&](const RawTouch& c) { return c.fingerId == f.id; });
            if (cancelPending) {
                // Its id ends on this frame; the new touch begins on the next.
                ++it;
                continue;
            }
            // A finger that came and went within one frame is seen down first and lifted on the next.
            RawTouch t{f.id, f.position, f.lifted && f.reported ? RawTouch::State::Lifted : RawTouch::State::Down};
            raw.touches.push_back(t);
            // The entry is erased only once its lift has been reported, which also frees its id
            // for a later finger.
            if (f.lifted && f.reported) {
                it = fingers_.erase(it);
            } else {
                f.reported = true;
                ++it;
            }
        }
    }
    // Cleared with an inner backend too, so ends and wheel turns that were not reported do not
    // pile up.
    ended_.clear();
    // Keeps a quit asked for by the inner backend; quit_ itself stays set once the window has been
    // closed.
    raw.quitRequested = raw.quitRequested || quit_;
    scroll_ = {0.0f, 0.0f};
}

}  // namespace engine
