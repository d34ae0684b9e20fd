#pragma once
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/object/Object.h"
#include "ui/ExScroll.h"

namespace engine {
class Texture;
}  // namespace engine

// A wrap-around list laid out vertically: five items around the centre, a larger index lower on
// the screen, no press feedback. RandomRollItem spins it for a while (touches are ignored
// meanwhile) and stops it on a random item.
class ExQuickModeScrollView : public ExScroll {
public:
    enum class ActiveState { SCALE = 0, BLACK = 1, CHANGE = 2, SCALE_CHANGE = 3, SCALE_BLACK = 4 };

    static constexpr float ROLL_SPEED = 8.0f;  // items a second while rolling

    bool isRollState = false;
    std::vector<bool> isActive;  // per item: placed in the current frame (itemsLen entries from start)
    ActiveState currentState = ActiveState::SCALE_BLACK;
    std::shared_ptr<engine::Texture> normalTexture;
    std::shared_ptr<engine::Texture> activatedTexture;
    engine::Color activatedColor{0.28125f, 0.28125f, 0.28125f, 0.5f};
    engine::Color normalColor{0.5f, 0.5f, 0.5f, 0.5f};
    engine::Rect pressed{1.1f, 1.1f, 1.1f, 1.1f};
    float duration = 0.2f;
    float rollTime = 0.0f;       // length of the running roll, game seconds
    float startRollTime = 0.0f;  // game time at which the roll started
    engine::Rect mScale;         // the pixel rectangle of ScrollViewItemColum[0], taken at start

    // Component-wise product of two rectangles.
    static engine::Rect Scale(const engine::Rect& dscale, const engine::Rect& sscale);
    // Switches obj and its children on and puts it `offset` items from the centre.
    void ActiveScrollViewItem(int index, engine::Ref<engine::GameObject> obj, float offset, float alpha);
    void Press(engine::Ref<engine::GameObject> tweenObject, int pressindex, bool isPressed) override {}
    // Spins the list for `time` game seconds, then stops it on a random item.
    void RandomRollItem(float time);
    // Deselects the selected item, if any.
    void DisablePress();
    // Shows the five items around smoothValue (wrapped); items that stay shown are not switched off.
    void RollItem();
    // The start-up drawing: only the in-range neighbours of the centre.
    void ShowItem();

protected:
    void Start() override;
    void Update() override;

private:
    void RollStep();
    engine::Ref<engine::GameObject> Item(int k);
    engine::Ref<engine::GameObject> Column(int k) const;
    bool warnedItems_ = false;
    bool warnedPosition_ = false;
};
