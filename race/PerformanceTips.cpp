#include "race/PerformanceTips.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Message.h"

PerformanceTips::PerformanceTips() {
    OnMessage("PerformanceNoOnClick", &PerformanceTips::PerformanceNoOnClick);
    OnMessage("PerformanceYesOnClick", &PerformanceTips::PerformanceYesOnClick);
}

void PerformanceTips::Start() {
    carGameLogicScripts = engine::GameObject::FindWithTag("CarGameLogic");
    if (!carGameLogicScripts)
        engine::Debug::LogWarning("[race] the performance dialog found no race controller; its buttons do nothing");
}

void PerformanceTips::PerformanceNoOnClick() { Forward("PerformanceNoOnClick"); }

void PerformanceTips::PerformanceYesOnClick() { Forward("PerformanceYesOnClick"); }

void PerformanceTips::Forward(const char* handler) {
    // The race controller handles the answer by the same name as the button's message.
    if (engine::GameObject* logic = carGameLogicScripts.get()) engine::SendMessage(logic, handler);
}
