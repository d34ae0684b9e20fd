/*
 * Passes the dialog's two answers on to the race controller and, under autopilot, presses the
 * no-button itself. The constructor binds the button messages, Start finds the controller that
 * Forward sends to, and OnEnable restarts the clock that Update checks.
 */
#include "race/PerformanceTips.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Message.h"
#include "engine/runtime/Time.h"
#include "race/CarGameLogic.h"
#include "ui/DailogButton.h"

PerformanceTips::PerformanceTips() {
    OnMessage("PerformanceNoOnClick", &PerformanceTips::PerformanceNoOnClick);
    OnMessage("PerformanceYesOnClick", &PerformanceTips::PerformanceYesOnClick);
}

void PerformanceTips::Start() {
    carGameLogicScripts = engine::GameObject::FindWithTag("CarGameLogic");
    if (!carGameLogicScripts)
        engine::Debug::LogWarning("[race] the performance dialog found no race controller; its buttons do nothing");
}

// Resetting here rather than in Start gives each new showing its own wait and its own tap.
void PerformanceTips::OnEnable() {
    shownAt_ = engine::Time::realtimeSinceStartup();
    autoTapped_ = false;
}

void PerformanceTips::Update() {
    if (!CarGameLogic::autopilot || autoTapped_) return;
    // The race runs at a crawl under the dialog: the reaction is counted in real time.
    if (engine::Time::realtimeSinceStartup() - shownAt_ < AUTOPILOT_REACTION) return;
    engine::Transform* no = transform().Find("PerformanceNo");
    auto* button = no ? no->gameObject().GetComponent<DailogButton>() : nullptr;
    // Leaves autoTapped_ false, so the search is repeated next frame until the button is found.
    if (!button) return;
    // Set before the click, so that if handling it enables the dialog again, the reset in OnEnable
    // is not overwritten.
    autoTapped_ = true;
    button->Click();
}

void PerformanceTips::PerformanceNoOnClick() { Forward("PerformanceNoOnClick"); }

void PerformanceTips::PerformanceYesOnClick() { Forward("PerformanceYesOnClick"); }

// Without a controller the answer is dropped.
void PerformanceTips::Forward(const char* handler) {
    // The race controller handles the answer by the same name as the button's message.
    if (engine::GameObject* logic = carGameLogicScripts.get()) engine::SendMessage(logic, handler);
}
