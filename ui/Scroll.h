#pragma once
#include "ui/DragScroll.h"

// Engine of a one-axis touch list whose items sit at whole positions 0 .. maxValue - 1. The finger
// drags the list (the ends give by 0.4 of an item); a release snaps the target (currentValue) to
// the nearest item, or further on after a flick projected past smoothDragOffset from the last ten
// touched frames (prevSmoothValue), and the list glides there on real time (velocity is the glide
// state). The target is the career level selection: every step writes it to
// GameManager::selectLevel, and the list starts from it (startValue is not read).
class Scroll : public DragScroll {
public:
    Scroll() : DragScroll("Scroll") {}

protected:
    void PlaceAtStart() override;
    void StepBegins() override { last_ = static_cast<float>(ItemCount() - 1); }
    void Grabbed() override;
    float Confined(float dragged) const override;
    void Released() override;
    void TouchFrame() override;
    void Wheeled(int items) override;
    void Settle(float realDt) override;

private:
    float last_ = 0.0f;  // the last item's position, this step
    // maxValue, or 1 for a list declared without items.
    int ItemCount() const { return maxValue < 1 ? 1 : maxValue; }
};
