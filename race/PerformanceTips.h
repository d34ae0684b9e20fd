#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

// The behaviour of the "Performance" dialog: its two buttons' answers go to the race controller,
// which resumes play (no) or opens the options panel to lower the quality (yes).
class PerformanceTips : public engine::Behaviour {
public:
    // The race controller's object, found by the tag "CarGameLogic" at start.
    engine::Ref<engine::GameObject> carGameLogicScripts;

    // Real seconds the dialog shows before the autopilot (CarGameLogic::autopilot) taps its
    // no-button, as a player who wants the race to go on would; the race stands still meanwhile.
    static constexpr float AUTOPILOT_REACTION = 1.0f;

    PerformanceTips();

    void PerformanceNoOnClick();
    void PerformanceYesOnClick();

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void Forward(const char* handler);
    float shownAt_ = 0.0f;    // real time the dialog came up
    bool autoTapped_ = false;  // the autopilot taps once per showing
};
