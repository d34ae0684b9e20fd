#pragma once
#include <array>

#include "core/CONSTS.h"
#include "core/EventState.h"
#include "engine/math/EaseCurve.h"
#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {
class GameObject;
}
class MySingleTouchPointButton;
class ShowNum;

// The career topic screen: one button per topic with its earned points, or with the points it
// needs and a lock mark; the total of all points. Lives only while the topic state lasts.
class CareerUI : public EventState {
public:
    static constexpr int TOPICS = CONSTS::PASS_COUNT;

    // ---- template data ----
    std::array<engine::Ref<engine::GameObject>, TOPICS> CareerUIPass;  // the panels that slide in
    std::array<engine::Ref<MySingleTouchPointButton>, TOPICS> CareerPassBtn;
    std::array<engine::Ref<ShowNum>, TOPICS> ShowPoint;
    std::array<engine::Ref<engine::GameObject>, TOPICS> ShowPointObject;  // carries ShowPoint[t]
    std::array<engine::Ref<engine::GameObject>, TOPICS> UnlockFlag;       // lock marks
    engine::Ref<ShowNum> ShowAllCpointsNum;
    engine::Ref<engine::GameObject> BkLoading;
    engine::EaseCurve easeTypeOne = engine::EaseCurve::EaseOutCubic;

    // ---- own state ----
    std::array<int, TOPICS> allCpoints{};
    int allCpointSum = 0;
    float interDuration = 1.0f;  // seconds of the slide-in
    float elapsedTime = 0.0f;
    engine::EaseCurve ease = engine::EaseCurve::Linear;
    engine::Vector3 tempVector3{0.0f, 0.0f, 9.0f};
    // Where a topic's number sits, in screen fractions: locked (with the lock mark) and unlocked.
    std::array<engine::Vector3, TOPICS> firstPosition{{{0.3038285f, 0.5454384f, 3.0f},
                                                       {0.6642668f, 0.5494384f, 3.0f},
                                                       {0.2447771f, 0.3022599f, 3.0f},
                                                       {0.6705594f, 0.3022599f, 3.0f}}};
    std::array<engine::Vector3, TOPICS> SecondPosition{{{0.3138285f, 0.5454384f, 3.0f},
                                                        {0.71926683f, 0.5484384f, 3.0f},
                                                        {0.2997771f, 0.3002599f, 3.0f},
                                                        {0.7255594f, 0.3022599f, 3.0f}}};

    CareerUI();

    void EnterState(STATE state) override;
    void EnterCareerTopicPassState();
    void CaluAllCpoints();
    void ActiveCareerUI();
    void CareerUIPassInAnim();

    void CareerUIPass1BtnOnClick();
    void CareerUIPass2BtnOnClick();
    void CareerUIPass3BtnOnClick();
    void CareerUIPass4BtnOnClick();
    void CareerUIBackButtonUIOnClick();
    void MoreGameButtonUIOnClick();
    void RateButtonUIOnClick();

    // The highest unlocked topic as stored, kept to 0..3 (an out-of-range value is logged).
    static int UnlockedTopic();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    // Chooses the topic at once; opens the level screen a frame later, after the overlay is drawn.
    engine::Routine ChooseTopic(int topic);
};
