#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

// The behaviour of the "Performance" dialog: its two buttons' answers go to the race controller,
// which resumes play (no) or opens the options panel to lower the quality (yes).
class PerformanceTips : public engine::Behaviour {
public:
    // The race controller's object, found by the tag "CarGameLogic" at start.
    engine::Ref<engine::GameObject> carGameLogicScripts;

    PerformanceTips();

    void PerformanceNoOnClick();
    void PerformanceYesOnClick();

protected:
    void Start() override;

private:
    void Forward(const char* handler);
};
