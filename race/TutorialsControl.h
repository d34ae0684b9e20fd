#pragma once
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {
class Material;
}
class UserControlInput;

// The first-race tutorial on the root of the "Tutorials" template: one tip at a time, each waiting
// for the player to do what it says (tilt, brake, nitro, drift), then a note on the options. It
// destroys its own object when done.
class TutorialsControl : public engine::Behaviour {
public:
    enum class TutorialState {
        NULL_STATE = 0,
        SHOW_ACC_AUTO_TIPS = 1,       // never entered; would go on to the tilt tip after 2 s
        SHOW_TITL_TIPS = 2,           // left on tilt or steering, once detection is armed (2 s in)
        SHOW_CONTROL_TIPS_LEFT = 3,   // left on the brake
        SHOW_CONTROL_TIPS_RIGHT = 4,  // left on nitro
        SHOW_DRIF_TIPS = 5,           // left on brake and steering in one frame
        SHOW_OPTIONS_TIPS = 6,        // left after 3 s, to the end
        SHOW_ENJOY_GO = 7,            // never entered
        OVER_STATE = 8,               // the overlay is destroyed
    };

    // How long the tip must have shown, armed, before the autopilot (CarGameLogic::autopilot,
    // the --autopilot runs) does what it asks, as a player would.
    static constexpr float AUTOPILOT_REACTION = 1.0f;

    TutorialState currentState = TutorialState::NULL_STATE;
    engine::Ref<engine::GameObject> TiTleObject;          // the tilt tip
    engine::Ref<engine::GameObject> ControlObjectLeft;    // the brake tip
    engine::Ref<engine::GameObject> ControlObjectRight;   // the nitro tip
    engine::Ref<engine::GameObject> DrifObject;           // the drift tip
    engine::Ref<engine::GameObject> OptionsObject;        // the options note
    engine::Ref<engine::GameObject> enjoyGo;              // a closing tip
    std::vector<engine::Ref<engine::GameObject>> LeftTouchAnim;   // three touch animations each
    std::vector<engine::Ref<engine::GameObject>> RightTouchAnim;
    engine::Ref<UserControlInput> UserControlInputScripts;
    std::shared_ptr<engine::Material> materials;          // the tip material
    engine::Color tempColor{1.0f, 1.0f, 1.0f, 0.0f};      // not read
    engine::Color originColor{1.0f, 1.0f, 1.0f, 0.0f};
    float alpha = 0.0f;        // seconds in the current step (or since detection was armed)
    bool startDetect = false;  // input detection armed; set 2 s into the tilt tip, never cleared
    bool isDetectOver = false;
    float t = 0.0f;            // not read

    TutorialsControl();

    void SetCurrentState(TutorialState state);
    void PlayAnim(const std::vector<engine::Ref<engine::GameObject>>& TouchAnim);
    engine::Routine Wait(engine::Ref<engine::GameObject> Anim, float time);
    // Enters `state` once tempalpha passes threshold; nothing calls it.
    void SetMaterialAlpha(float tempalpha, float threshold, TutorialState state);
    // One detection step without a check of its own; nothing calls it.
    void TipsAnim(float tempalpha, TutorialState state);

protected:
    void Start() override;
    void Update() override;

private:
    // Steps 2 to 5: the awaited input passes once armed; otherwise arming comes 2 s in.
    void Detect(bool seen, TutorialState next);
    bool AutopilotAnswers() const;
    static void PlayLooping(engine::GameObject* anim);
    static void Switch(const engine::Ref<engine::GameObject>& tip, bool on);
};
