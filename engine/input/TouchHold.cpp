#include "engine/input/TouchHold.h"

#include "engine/input/Input.h"

namespace engine {

HoldEnd HoldEnded(const Touch& touch) {
    switch (touch.phase) {
        case TouchPhase::Ended: return HoldEnd::Lifted;
        case TouchPhase::Canceled: return HoldEnd::Lost;
        default: return HoldEnd::None;
    }
}

HoldEnd HoldEnded(int fingerId) {
    if (fingerId < 0) return HoldEnd::None;
    for (const Touch& t : Input::touches()) {
        if (t.fingerId != fingerId) continue;
        // The same finger down again: its lift came on a frame the holder did not look at.
        if (t.phase == TouchPhase::Began) return HoldEnd::Lost;
        return HoldEnded(t);
    }
    return HoldEnd::Lost;  // gone without a lift seen
}

HoldEnd DropHold(int& fingerId) {
    const bool held = fingerId >= 0;
    fingerId = -1;
    return held ? HoldEnd::Lost : HoldEnd::None;
}

}  // namespace engine
