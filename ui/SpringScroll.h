#pragma once
#include "ui/DragScroll.h"

// Engine of a one-axis touch list that rests anywhere, without snapping, between
// startSpringPosition and endSpringPosition (items), starting at startValue. The finger may pull it
// up to 1.4 items past either limit; a release lets it run on with the finger's speed (velocity),
// slowing by 30 items/s^2; once slow, it springs back inside the limits on real time. maxValue,
// smoothDragOffset and prevSmoothValue are not read.
class SpringScroll : public DragScroll {
public:
    float tempVelocity = 0.0f;         // spring-back velocity state
    float startSpringPosition = 0.0f;  // lower limit of the resting position, items
    float endSpringPosition = 0.0f;    // upper limit; a value below the lower limit counts as the lower limit

    SpringScroll() : DragScroll("SpringScroll") {}

protected:
    void PlaceAtStart() override;
    void StepBegins() override;
    float Confined(float dragged) const override;
    void Released() override;
    void HoldLost() override { velocity = 0.0f; }  // no release was seen: nothing to run on with
    void Wheeled(int items) override;
    void Settle(float realDt) override;

private:
    // The limits of this step.
    float lower_ = 0.0f, upper_ = 0.0f;
    // The upper limit as used: never below the lower one.
    float EndLimit();
    bool warnedLimits_ = false;
};
