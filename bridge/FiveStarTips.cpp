#include "bridge/FiveStarTips.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Message.h"

FiveStarTips::FiveStarTips() {
    OnMessage("FiveStarRateOnClick", &FiveStarTips::FiveStarRateOnClick);
    OnMessage("FiveStarLaterOnClick", &FiveStarTips::FiveStarLaterOnClick);
}

void FiveStarTips::Start() { carGameLogic = engine::GameObject::FindWithTag("CarGameLogic"); }

void FiveStarTips::FiveStarRateOnClick() { Answer("FiveStarRateOnClick"); }
void FiveStarTips::FiveStarLaterOnClick() { Answer("FiveStarLaterOnClick"); }

void FiveStarTips::Answer(const char* handler) {
    // One answer per showing: a second tap before the race removes the prompt would open the store twice.
    if (answered_) return;
    if (!carGameLogic) carGameLogic = engine::GameObject::FindWithTag("CarGameLogic");
    engine::GameObject* logic = carGameLogic.get();
    if (!logic) return;
    answered_ = true;
    engine::SendMessage(logic, handler);
}
