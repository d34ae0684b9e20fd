#pragma once
#include <string>

#include "engine/object/Behaviour.h"

// A short line of text near the bottom of the screen, where a phone's Android side would show a
// toast: offers the desktop cannot serve say so instead of staying silent. It lives across scenes,
// and stands clear of the buttons on the screen.
class NoticeToast : public engine::Behaviour {
public:
    static constexpr float SHOW_SECONDS = 3.0f; // real time, so a paused race still clears it
    static constexpr const char* OBJECT_NAME = "NoticeToast";

    // Shows the text for `seconds` (replacing one on screen); creates the notice object on first use.
    static void Show(const std::string& text, float seconds = SHOW_SECONDS);
    // Takes the notice down now if it shows this text (a wait it told of is over).
    static void Clear(const std::string& text);
    // The text on screen now, empty when none (tests and the run report).
    static std::string Current();

    static constexpr float PLACE_SECONDS = 0.25f;  // how often a notice on screen looks for buttons under it

    void Update() override;
    // Moves the notice where it covers no button on screen, or where it covers least.
    void Place();
    float hideAt = 0; // real time since start-up at which the text goes
    float placedAt = 0;  // real time it last moved clear of the buttons

private:
    static void Hide(engine::GameObject& object);
};
