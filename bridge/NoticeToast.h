#pragma once
#include <string>

#include "engine/object/Behaviour.h"

// A short line of text near the bottom of the screen, where a phone's Android side would show a
// toast: offers the desktop cannot serve say so instead of staying silent. It lives across scenes.
class NoticeToast : public engine::Behaviour {
public:
    static constexpr float SHOW_SECONDS = 3.0f; // real time, so a paused race still clears it
    static constexpr const char* OBJECT_NAME = "NoticeToast";

    // Shows the text (replacing one on screen); creates the notice object on first use.
    static void Show(const std::string& text);
    // Takes the notice down now if it shows this text (a wait it told of is over).
    static void Clear(const std::string& text);
    // The text on screen now, empty when none (tests and the run report).
    static std::string Current();

    void Update() override;
    float hideAt = 0; // real time since start-up at which the text goes

private:
    static void Hide(engine::GameObject& object);
};
