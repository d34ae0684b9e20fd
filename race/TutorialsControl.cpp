/*
 * Runs the tutorial as a state machine. SetCurrentState enters a step: it hides the tip before,
 * shows the new one and restarts the alpha timer. Update advances that timer, reads the controls
 * and hands Detect the action the tip waits for. Detection is armed once, during the tilt tip, and
 * stays armed, so later tips can pass as soon as their input is seen.
 */
#include "race/TutorialsControl.h"

#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "race/CarGameLogic.h"
#include "race/UserControlInput.h"

using State = TutorialsControl::TutorialState;

TutorialsControl::TutorialsControl() = default;

void TutorialsControl::Start() {
    if (engine::GameObject* input = engine::GameObject::FindWithTag("UserControlInput"))
        UserControlInputScripts = input->GetComponent<UserControlInput>();
    if (!UserControlInputScripts)
        engine::Debug::LogWarning("[race] the tutorial found no player controls; it waits on the tilt alone");
    // All tips are hidden first, because entering a state hides no more than the tip that precedes
    // it.
    for (const auto* tip : {&TiTleObject, &ControlObjectLeft, &ControlObjectRight, &DrifObject, &OptionsObject, &enjoyGo})
        Switch(*tip, false);
    SetCurrentState(State::SHOW_TITL_TIPS);
}

void TutorialsControl::Switch(const engine::Ref<engine::GameObject>& tip, bool on) {
    if (engine::GameObject* g = tip.get()) g->SetActiveRecursively(on);
}

void TutorialsControl::SetCurrentState(TutorialState state) {
    const int value = static_cast<int>(state);
    // Covers each named state but NULL_STATE, which leaves the material's colour alone.
    if (value >= 1 && value <= 8 && materials) materials->SetColor(originColor);
    switch (state) {
        case State::SHOW_ACC_AUTO_TIPS:
            break;
        case State::SHOW_TITL_TIPS:
            Switch(TiTleObject, true);
            break;
        case State::SHOW_CONTROL_TIPS_LEFT:
            // Each step hides its predecessor by name, so the steps must be entered in order;
            // going straight from the tilt tip to the drift tip would leave the tilt tip showing.
            Switch(TiTleObject, false);
            Switch(ControlObjectLeft, true);
            PlayAnim(LeftTouchAnim);
            break;
        case State::SHOW_CONTROL_TIPS_RIGHT:
            Switch(ControlObjectLeft, false);
            Switch(ControlObjectRight, true);
            PlayAnim(RightTouchAnim);
            break;
        case State::SHOW_DRIF_TIPS:
            Switch(ControlObjectRight, false);
            Switch(DrifObject, true);
            break;
        case State::SHOW_OPTIONS_TIPS:
            Switch(DrifObject, false);
            Switch(OptionsObject, true);
            break;
        case State::SHOW_ENJOY_GO:
            Switch(OptionsObject, false);
            Switch(enjoyGo, true);
            break;
        case State::OVER_STATE:
            // The lines after the switch still write members, so the object has to outlive this
            // request until the method returns.
            engine::Destroy(&gameObject());
            break;
        case State::NULL_STATE:
        default:
            break;
    }
    currentState = state;
    alpha = 0.0f;
}

void TutorialsControl::PlayLooping(engine::GameObject* anim) {
    if (!anim) return;
    auto* player = anim->GetComponent<engine::Animation>();
    if (!player) return;
    player->wrapMode = engine::WrapMode::Loop;
    player->Play();
}

void TutorialsControl::PlayAnim(const std::vector<engine::Ref<engine::GameObject>>& TouchAnim) {
    // On the desktop the tips name keys and a touch of the screen's halves does nothing there.
    if (UserControlInput::desktopKeys) {
        // The return after this loop also keeps the delayed starts from being scheduled.
        for (const auto& anim : TouchAnim)
            if (engine::GameObject* g = anim.get()) g->SetActive(false);
        return;
    }
    // A set shorter than three plays what it has.
    if (TouchAnim.size() > 0) PlayLooping(TouchAnim[0].get());
    // The starts lie a third of a second apart, so the three loops run staggered.
    if (TouchAnim.size() > 1) StartCoroutine(Wait(TouchAnim[1], 0.33333334f));
    if (TouchAnim.size() > 2) StartCoroutine(Wait(TouchAnim[2], 0.6666667f));
}

// The Ref is taken by value because the coroutine resumes after its caller has returned, when a
// reference parameter could dangle.
engine::Routine TutorialsControl::Wait(engine::Ref<engine::GameObject> Anim, float time) {
    co_await engine::WaitForSeconds{time};
    PlayLooping(Anim.get());
}

void TutorialsControl::SetMaterialAlpha(float tempalpha, float threshold, TutorialState state) {
    if (tempalpha > threshold) SetCurrentState(state);
}

void TutorialsControl::TipsAnim(float tempalpha, TutorialState state) {
    if (isDetectOver) {
        SetCurrentState(state);
        isDetectOver = false;
    } else if (tempalpha > 2.0f) {
        startDetect = true;
        alpha = 0.0f;
    }
}

// Arming and entering a step both restart alpha, so the autopilot answers the tilt tip about 3 s
// after it appears (2 s to arm, 1 s to react) and later tips after about 1 s.
bool TutorialsControl::AutopilotAnswers() const { return CarGameLogic::autopilot && startDetect && alpha >= AUTOPILOT_REACTION; }

void TutorialsControl::Detect(bool seen, TutorialState next) {
    // Input seen before arming is not remembered; it counts only if it is still there on a later
    // frame.
    if (startDetect && (seen || AutopilotAnswers())) {
        isDetectOver = true;
        SetCurrentState(next);
        isDetectOver = false;
    } else if (alpha > 2.0f) {
        // While armed with no input this branch runs again every 2 s, which then does no more than
        // restart alpha.
        startDetect = true;
        alpha = 0.0f;
    }
}

void TutorialsControl::Update() {
    // Without player controls, steer is 0 and both flags are false: the tilt tip can still pass on
    // the device's tilt, the next three only through the autopilot.
    const UserControlInput* input = UserControlInputScripts.get();
    const float steer = input ? std::fabs(input->carSteer) : 0.0f;
    const bool brake = input && input->brakeKey;
    const bool nitro = input && input->carNitro;
    switch (currentState) {
        case State::SHOW_ACC_AUTO_TIPS:
            alpha += engine::Time::deltaTime();
            if (alpha > 2.0f) SetCurrentState(State::SHOW_TITL_TIPS);
            break;
        case State::SHOW_TITL_TIPS:
            alpha += engine::Time::deltaTime();
            t += engine::Time::deltaTime();
            // The absolute values make left and right count alike, so a tilt of -0.25 passes as
            // 0.25 does.
            Detect(std::fabs(engine::Input::acceleration().x) > 0.2f || steer > 0.3f, State::SHOW_CONTROL_TIPS_LEFT);
            break;
        case State::SHOW_CONTROL_TIPS_LEFT:
            alpha += engine::Time::deltaTime();
            Detect(brake, State::SHOW_CONTROL_TIPS_RIGHT);
            break;
        case State::SHOW_CONTROL_TIPS_RIGHT:
            alpha += engine::Time::deltaTime();
            Detect(nitro, State::SHOW_DRIF_TIPS);
            break;
        case State::SHOW_DRIF_TIPS:
            alpha += engine::Time::deltaTime();
            Detect(brake && steer > 0.3f, State::SHOW_OPTIONS_TIPS);
            break;
        case State::SHOW_OPTIONS_TIPS:
            alpha += engine::Time::deltaTime();
            if (alpha > 3.0f) SetCurrentState(State::OVER_STATE);
            break;
        // Update never leaves these states; NULL_STATE lasts until Start enters the tilt tip.
        case State::NULL_STATE:
        case State::SHOW_ENJOY_GO:
        case State::OVER_STATE:
        default:
            break;
    }
}
