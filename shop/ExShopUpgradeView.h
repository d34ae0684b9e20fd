#pragma once
#include <functional>
#include <vector>

#include "engine/math/EaseCurve.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "ui/ExScroll.h"

// A wrap-around list of upgrade items on the wrap-around scroll engine: the centre item and its two
// neighbours are shown, the neighbours shrinking as they leave the centre. When switched on, the
// neighbours first slide out from behind the centre item over two seconds. Touches are read
// mirrored on both axes.
class ExShopUpgradeView : public ExScroll {
public:
    std::vector<bool> isActive;      // per item: shown this frame
    float elapsedTime = 0.0f;
    float interDuration = 2.0f;      // seconds of the expansion
    bool isExpand = false;           // the expansion runs
    engine::Vector3 smallScale{-0.05f, -0.05f, -3.0f};
    engine::EaseCurve easeType = engine::EaseCurve::Linear;  // scene data
    std::function<float(float, float, float, float)> ease;   // (start, distance, elapsed, duration)

    void Press(engine::Ref<engine::GameObject> tweenObject, int pressindex, bool isPressed) override {}
    engine::Vector2 ConverPosition(const engine::Touch& touch) override;

    void RollItem();
    void ShowItem() { RollItem(); }
    void ActiveScrollViewItem(int index, engine::GameObject* obj, float offset, float scale);
    void ExpandItemAnimation();
    void DisablePress();
    static engine::Rect Scale(const engine::Rect& dscale, const engine::Rect& sscale);

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    int Wrap(int r) const;
    engine::GameObject* Item(int i) const;
    void HideAll();
};
