#pragma once
#include "core/EventState.h"
#include "engine/math/EaseCurve.h"
#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {
class GameObject;
}
class MySingleTouchPointButton;

// The level screen of the chosen career topic: the level carousel, Go and back. Kept switched off
// between visits (destroyed in low-end mode) and reused.
class CareerLevel : public EventState {
public:
    // ---- template data ----
    engine::Ref<engine::GameObject> LevelPassHorizonScrollView;  // slid in when the screen opens
    engine::Ref<MySingleTouchPointButton> CareerGoGameBtn;
    engine::Ref<engine::GameObject> BkLoading;  // loading overlay with an animation clip
    engine::EaseCurve easeTypeTwo = engine::EaseCurve::EaseOutCubic;

    // ---- own state ----
    engine::EaseCurve ease = engine::EaseCurve::Linear;
    float elapsedTime = 0.0f;
    float interDuration = 1.0f;  // seconds of the slide-in
    engine::Vector3 tempVector3{0.0f, 0.0f, 9.0f};

    CareerLevel();

    void EnterState(STATE state) override;
    // Go is enabled exactly when the level under the centre of the carousel is unlocked.
    void SetCareerGoBtnEnable();
    // Starts the choice of card `index` of the topic (the carousel's tap message and Go).
    void CareerItemOnClick(int index);
    engine::Routine CareerItemOnClickRoutine(int index);
    void CareerUILevelPassInAnim();

    void GoButtonUIOnClick();
    void CareerUIBackButtonUIOnClick();

    // The topic of the cross-scene record, kept to 0..3 (an out-of-range value is logged): a quick
    // race can leave a larger one behind.
    static int CurrentTopic();
    // Whether card `index` of the current topic may be raced.
    static bool Unlocked(int index);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void Open();
};
