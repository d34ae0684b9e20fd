#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

// The race's rating prompt: both answers go to the race controller, which closes the prompt and
// stores the answer.
class FiveStarTips : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> carGameLogic;  // the object tagged "CarGameLogic"

    FiveStarTips();
    void FiveStarRateOnClick();
    void FiveStarLaterOnClick();

protected:
    void Start() override;
    void OnEnable() override { answered_ = false; }

private:
    void Answer(const char* handler);
    bool answered_ = false;
};
