/*
 * Runs the topic screen: entering its state adds up the points, sets the look of each topic and
 * starts the slide of the panels, which Update then carries on frame by frame. Button messages
 * arrive by the names bound in the constructor. A topic button writes the choice into GameManager,
 * then changes the state, and EnterState answers any state but its own by destroying the screen.
 */
#include "menu/CareerUI.h"

#include <string>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "ui/AudioController.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

using Align = ShowNum::NumberAlignment;

CareerUI::CareerUI() {
    OnMessage("CareerUIPass1BtnOnClick", &CareerUI::CareerUIPass1BtnOnClick);
    OnMessage("CareerUIPass2BtnOnClick", &CareerUI::CareerUIPass2BtnOnClick);
    OnMessage("CareerUIPass3BtnOnClick", &CareerUI::CareerUIPass3BtnOnClick);
    OnMessage("CareerUIPass4BtnOnClick", &CareerUI::CareerUIPass4BtnOnClick);
    OnMessage("CareerUIBackButtonUIOnClick", &CareerUI::CareerUIBackButtonUIOnClick);
    OnMessage("MoreGameButtonUIOnClick", &CareerUI::MoreGameButtonUIOnClick);
    OnMessage("RateButtonUIOnClick", &CareerUI::RateButtonUIOnClick);
}

void CareerUI::OnEnable() { Messenger::AddListener(this); }
void CareerUI::OnDisable() { Messenger::RemoveListener(this); }

void CareerUI::Start() {
    // Created during the change to the topic state, the entry has run once already; running it
    // again restarts the slide-in on the first frame the screen is drawn.
    if (Messenger::GetCurrentState() == STATE::CAREER_TOPIC_PASS_STATE) EnterCareerTopicPassState();
    // ChooseTopic shows the overlay and does not hide it; a later visit has a new object, whose
    // Start does this.
    if (BkLoading) BkLoading->SetActive(false);
}

void CareerUI::Update() {
    if (Messenger::GetCurrentState() == STATE::CAREER_TOPIC_PASS_STATE) CareerUIPassInAnim();
}

void CareerUI::EnterState(STATE state) {
    if (state == STATE::CAREER_TOPIC_PASS_STATE) EnterCareerTopicPassState();
    else engine::Destroy(&gameObject());
}

void CareerUI::EnterCareerTopicPassState() {
    // The sums come first because ActiveCareerUI prints them.
    CaluAllCpoints();
    ActiveCareerUI();
    elapsedTime = 0.0f;
    ease = easeTypeOne;
    AudioController::playSound(AUDIO_NAME::Slide_In);
}

void CareerUI::CaluAllCpoints() {
    // The sums restart from zero because Start can run the entry a second time, which would
    // otherwise double them.
    allCpointSum = 0;
    for (int t = 0; t < TOPICS; ++t) {
        allCpoints[t] = 0;
        for (int i = 0; i < CONSTS::EVERY_PASS_LEVEL_COUNT; ++i) {
            const int level = t * CONSTS::EVERY_PASS_LEVEL_COUNT + i;
            const int g = GameData::ReadLevelGetGrade(level);
            // Grade 3 is "not graded yet"; the read keeps every grade to its 2-bit field.
            if (g >= 0 && g < CONSTS::GRADE_LEVEL) allCpoints[t] += GameManager::levelCpoints[level][g];
        }
        allCpointSum += allCpoints[t];
    }
}

int CareerUI::UnlockedTopic() { return GameData::ReadTopicUnlock(); }

void CareerUI::ActiveCareerUI() {
    const int u = UnlockedTopic();
    for (int t = 0; t < TOPICS; ++t) {
        // With u 1, topics 0 and 1 show a colon and their points at SecondPosition, while 2 and 3
        // show the points they need at firstPosition beside the lock mark.
        const bool unlocked = t <= u;
        if (UnlockFlag[t]) UnlockFlag[t]->SetActive(!unlocked);
        if (ShowPointObject[t])
            ShowPointObject[t]->transform().SetLocalPosition(unlocked ? SecondPosition[t] : firstPosition[t]);
        if (ShowPoint[t]) {
            if (unlocked) ShowPoint[t]->show(":" + std::to_string(allCpoints[t]), 6, Align::Left);
            else ShowPoint[t]->show(GameManager::needCpoints[t], 6, Align::Right);
        }
        if (CareerPassBtn[t]) CareerPassBtn[t]->setChangeTextureEnable(unlocked);
    }
    if (ShowAllCpointsNum) ShowAllCpointsNum->show(allCpointSum, 6, Align::Left);
}

void CareerUI::CareerUIPassInAnim() {
    const float v = engine::Ease(ease, -0.5f, 0.5f, elapsedTime, interDuration);
    for (int t = 0; t < TOPICS; ++t) {
        if (!CareerUIPass[t]) continue;
        // The first two panels take v and the others its mirror image, so the pairs slide in from
        // opposite sides.
        tempVector3.x = t < 2 ? v : -v;
        CareerUIPass[t]->transform().SetLocalPosition(tempVector3);
    }
    // Time is added after placing, so the first frame after the entry shows the starting position.
    elapsedTime += engine::Time::deltaTime();
}

engine::Routine CareerUI::ChooseTopic(int topic) {
    // Both records must be written before the state changes: the level carousel opens on
    // selectLevel, and 0 is the topic's first card.
    GameManager::currentPass = topic;
    GameManager::selectLevel = 0;
    if (BkLoading) BkLoading->SetActive(true);
    co_await engine::NextFrame{};
    // This ends in the destruction of the screen, so it has to stay the last step.
    Messenger::EnterState(STATE::CAREER_LEVEL_PASS_STATE);
}

void CareerUI::CareerUIPass1BtnOnClick() { StartCoroutine(ChooseTopic(0)); }
void CareerUI::CareerUIPass2BtnOnClick() { StartCoroutine(ChooseTopic(1)); }
void CareerUI::CareerUIPass3BtnOnClick() { StartCoroutine(ChooseTopic(2)); }
void CareerUI::CareerUIPass4BtnOnClick() { StartCoroutine(ChooseTopic(3)); }

void CareerUI::CareerUIBackButtonUIOnClick() {
    if (Messenger::GetCurrentState() == STATE::CAREER_TOPIC_PASS_STATE) Messenger::EnterState(STATE::MAIN_MENU_STATE);
    else Messenger::EnterState(STATE::CAREER_TOPIC_PASS_STATE);
}

void CareerUI::MoreGameButtonUIOnClick() { GameManager::DirectToMoreGame(); }
void CareerUI::RateButtonUIOnClick() { GameManager::DirectToMarket(); }
