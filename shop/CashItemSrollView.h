#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "ui/SceneLock.h"
#include "ui/SpringScroll.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

// The coin-pack page's tap detector: the packs stay where the page puts them; a tap on one sends
// "CashItemOnClick" with its index to ReciveMessageObject.
class CashItemSrollView : public SpringScroll {
public:
    // While raised (a rewarded-video dialog is open) taps on the packs are ignored.
    static inline SceneLock isDialogState;

    std::vector<engine::Ref<engine::GameObject>> changeTextureObject1;  // one image per pack
    engine::Ref<engine::GameObject> ReciveMessageObject;
    engine::Ref<engine::Camera> RenderCam;
    int previsousIndex = -1;
    engine::Color activatedColor{0.28125f, 0.28125f, 0.28125f, 0.5f};
    engine::Color normalColor{0.5f, 0.5f, 0.5f, 0.5f};
    const std::string kickName = "CashItemOnClick";

    void Press(bool isPress) override;
    // A hold that ended unseen leaves no pressed look and no pending card.
    void PressLost() override;
    bool isContainObject();
    // Strictly inside mArea's image as RenderCam draws it.
    bool inArea(const engine::Vector2& position, const engine::GameObject* mArea) const;
    void ActiveScrollViewItem(int index, engine::GameObject* obj, float offset, float scale);

protected:
    void OnEnable() override;
    void Update() override { MyUpdate(); }

private:
    void Tint(int index, const engine::Color& color);
};
