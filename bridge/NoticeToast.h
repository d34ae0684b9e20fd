#pragma once
#include <string>

#include "engine/object/Behaviour.h"

// A short line of text near the bottom of the screen, where a phone's Android side would show a
// toast: offers the desktop cannot serve say so instead of staying silent. It lives across scenes.
class NoticeToast : public engine::Behaviour {
public:
    static constexpr float SHOW_SECONDS = 3.0f; // real time, so a paused race still clears it
    static constexpr const char* OBJECT_NAME = "NoticeToast";

    // Shows the text for `seconds` (replacing one on screen); creates the notice object on first use.
    static void Show(const std::string& text, float seconds = SHOW_SECONDS);
    // The text on screen now, empty when none (tests and the run report).
    static std::string Current();

    void Update() override;
    // Moves the notice where it covers no button on screen, if there is such a place.
    void Place();
    float hideAt = 0; // real time since start-up at which the text goes
};
