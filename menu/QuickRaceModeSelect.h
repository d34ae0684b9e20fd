#pragma once
#include <array>
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

namespace engine {
class Texture;
}

// The four race-mode choices of the quick-race screen: a tap selects a mode, a roll flicks
// through random modes for a while.
class QuickRaceModeSelect : public engine::Behaviour {
public:
    static constexpr int MODE_COUNT = 4;  // NORMAL_MATCH .. SURVIVAL_MATCH

    // ---- scene data ----
    std::array<engine::Ref<engine::GameObject>, MODE_COUNT> ModeItem;  // item m stands for mode m
    std::shared_ptr<engine::Texture> normalTexture;
    std::shared_ptr<engine::Texture> activeTexture;
    int selectID = 0;

    // ---- state ----
    engine::Ref<engine::GameObject> tempModeObject;
    int index = 0;
    int fingerId = -1;
    bool isRandoming = false;
    float randomEndTime = 0.0f;   // game time
    float lastRandomTime = 0.0f;  // game time
    float speed = 0.1f;           // seconds between two changes during a roll

    void ChangeSelect(int index);
    void RandomSelect(float time);
    int GetSelectIndex() const { return selectID; }

protected:
    void Start() override;
    void Update() override;

private:
    void TouchStep();
};
