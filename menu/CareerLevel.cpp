/*
 * Runs the screen on which a level of the chosen topic is picked: it slides the carousel in, keeps
 * the Go button in step with the selection and starts the race set-up. A card tap and Go both end
 * in CareerItemOnClick(), which checks the card, shows the overlay for a frame and checks again
 * before changing state. The topic is read from GameManager's record through CurrentTopic(), which
 * keeps it in range.
 */
#include "menu/CareerLevel.h"

#include <string>

#include "core/CONSTS.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/WarnOnce.h"
#include "core/Messenger.h"
#include "engine/animation/Animation.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "ui/MySingleTouchPointButton.h"

// The first name must equal the carousel's kickName, or its taps find no handler here.
CareerLevel::CareerLevel() {
    OnMessage("CareerItemOnClick", &CareerLevel::CareerItemOnClick);
    OnMessage("GoButtonUIOnClick", &CareerLevel::GoButtonUIOnClick);
    OnMessage("CareerUIBackButtonUIOnClick", &CareerLevel::CareerUIBackButtonUIOnClick);
}

int CareerLevel::CurrentTopic() {
    const int topic = GameManager::currentPass;
    if (topic >= 0 && topic < CONSTS::PASS_COUNT) return topic;
    // With four topics, 7 becomes 3 and -2 becomes 0.
    const int kept = topic < 0 ? 0 : CONSTS::PASS_COUNT - 1;
    WarnOnce("[menu] career topic " + std::to_string(topic) + " is out of range; using " + std::to_string(kept));
    return kept;
}

// Runs from both OnEnable() and Start(); each run rewinds the slide to its beginning.
void CareerLevel::Open() {
    ease = easeTypeTwo;
    elapsedTime = 0.0f;
    if (BkLoading)
        if (auto* animation = BkLoading->GetComponent<engine::Animation>()) animation->Play();
    SetCareerGoBtnEnable();
}

void CareerLevel::OnEnable() {
    Messenger::AddListener(this);
    Open();
}

void CareerLevel::Start() { Open(); }

void CareerLevel::OnDisable() { Messenger::RemoveListener(this); }

void CareerLevel::Update() {
    if (Messenger::GetCurrentState() != STATE::CAREER_LEVEL_PASS_STATE) return;
    CareerUILevelPassInAnim();
    SetCareerGoBtnEnable();
}

void CareerLevel::EnterState(STATE state) {
    if (state == STATE::CAREER_LEVEL_PASS_STATE) return;
    if (GameManager::isGalaxyY()) engine::Destroy(&gameObject());
    else gameObject().SetActiveRecursively(false);
}

void CareerLevel::SetCareerGoBtnEnable() {
    if (!CareerGoGameBtn) return;
    CareerGoGameBtn->setEnable(GameData::ReadLevelUnlock(CurrentTopic()) >= GameManager::selectLevel);
}

void CareerLevel::CareerItemOnClick(int index) {
    // A card outside the topic would open a level of another topic.
    if (index < 0 || index >= CONSTS::EVERY_PASS_LEVEL_COUNT) {
        engine::Debug::LogWarning("[menu] no career card " + std::to_string(index) + "; ignored");
        return;
    }
    if (!Unlocked(index)) return;
    StartCoroutine(CareerItemOnClickRoutine(index));
}

bool CareerLevel::Unlocked(int index) {
    // The carousel may have moved on between the press and its message: a locked card never races.
    if (index <= GameData::ReadLevelUnlock(CurrentTopic())) return true;
    engine::Debug::Log("[menu] career card " + std::to_string(index) + " is locked; not opened");
    return false;
}

engine::Routine CareerLevel::CareerItemOnClickRoutine(int index) {
    engine::ScreenImage* loading = BkLoading ? BkLoading->GetComponent<engine::ScreenImage>() : nullptr;
    // Kept so that a refused card gives the overlay its colour back.
    const engine::Color before = loading ? loading->color : engine::Color{};
    if (loading) loading->color = {0.5f, 0.5f, 0.5f, 0.5f};
    // Gives the overlay one frame on screen before the state changes. Topic and unlock may change
    // in that frame, hence the second check and the fresh lookup of the image.
    co_await engine::NextFrame{};
    if (!Unlocked(index)) {
        if (BkLoading)
            if (auto* image = BkLoading->GetComponent<engine::ScreenImage>()) image->color = before;
        co_return;
    }
    // Topic 3, card 4 becomes level 4 + 3 * 12 = 40.
    GameManager::CareerGenerateRaceInfo(index + CurrentTopic() * CONSTS::EVERY_PASS_LEVEL_COUNT);
    Messenger::EnterState(STATE::CAREER_LAST_SHOW_STATE);
}

void CareerLevel::CareerUILevelPassInAnim() {
    // Time is advanced after the position is set, so the first frame shows the very start of the
    // slide. Only x changes here; y and z keep their values.
    tempVector3.x = -engine::Ease(ease, -0.7f, 0.7f, elapsedTime, interDuration);
    if (LevelPassHorizonScrollView) LevelPassHorizonScrollView->transform().SetLocalPosition(tempVector3);
    elapsedTime += engine::Time::deltaTime();
}

void CareerLevel::GoButtonUIOnClick() { CareerItemOnClick(GameManager::selectLevel); }

void CareerLevel::CareerUIBackButtonUIOnClick() {
    if (Messenger::GetCurrentState() == STATE::CAREER_TOPIC_PASS_STATE) Messenger::EnterState(STATE::MAIN_MENU_STATE);
    else Messenger::EnterState(STATE::CAREER_TOPIC_PASS_STATE);
}
