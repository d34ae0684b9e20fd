#pragma once
#include "ui/SceneLock.h"
#include "ui/TouchButton.h"

// The race screen's multi-touch button (pause, camera): any finger may press it while others
// steer. It sends "<name>OnClick" 0.2 s after the click and swells to 110 % while held.
class MyButton : public TouchButton {
public:
    // Raised by the race while its own prompts are open; reads false again once a scene starts.
    static inline SceneLock isDialogState;

    MyButton();

protected:
    bool locked() const override { return isDialogState; }
    float sendDelay() const override { return 0.2f; }
};
