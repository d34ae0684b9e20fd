#pragma once
// SDL events pushed onto SDL's queue, as the window system would send them, for tests of the SDL
// input backend (only SDL's event subsystem is needed, no display).
#ifdef TORVANE_WINDOW
#include <SDL.h>

namespace testsupport {

// A window event: focus lost or gained, minimised, restored, closed...
inline void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

// A left mouse button event or a motion, at window pixel (x, y) from the top-left.
inline void PushMouseEvent(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

}  // namespace testsupport
#endif
