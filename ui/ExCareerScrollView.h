#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/object/Object.h"
#include "ui/ExScroll.h"

namespace engine {
class Texture;
}  // namespace engine

// A wrap-around list laid out vertically: five items around the centre, a larger index lower on
// the screen. The item the list rests on gets press feedback chosen by currentState.
class ExCareerScrollView : public ExScroll {
public:
    enum class ActiveState { SCALE = 0, BLACK = 1, CHANGE = 2, SCALE_CHANGE = 3, SCALE_BLACK = 4 };

    ActiveState currentState = ActiveState::SCALE_BLACK;
    std::shared_ptr<engine::Texture> normalTexture;     // scene
    std::shared_ptr<engine::Texture> activatedTexture;  // scene
    engine::Color activatedColor{0.28125f, 0.28125f, 0.28125f, 0.5f};
    engine::Color normalColor{0.5f, 0.5f, 0.5f, 0.5f};
    engine::Rect pressed{1.1f, 1.1f, 1.1f, 1.1f};  // factors on x, y, width, height of the selected item
    float duration = 0.2f;                         // the scale animation, seconds
    engine::Rect mScale;                           // the unpressed rectangle, from ScrollViewItemColum[0] at start

    // Component-wise product of two rectangles.
    static engine::Rect Scale(const engine::Rect& dscale, const engine::Rect& sscale);
    // Switches obj and its children on and puts it `offset` items from the centre.
    void ActiveScrollViewItem(int index, engine::Ref<engine::GameObject> obj, float offset, float alpha);
    void Press(engine::Ref<engine::GameObject> tweenObject, int pressindex, bool isPressed) override;
    // Shows the items at the five positions around smoothValue, wrapped into 0 .. itemsLen - 1.
    void ShowItem();

protected:
    void Start() override;
    void Update() override;

private:
    // ScrollViewItems[k], or an empty handle (logged once) when the scene gave fewer objects.
    engine::Ref<engine::GameObject> Item(int k);
    bool warnedItems_ = false;
    bool warnedPosition_ = false;
};
