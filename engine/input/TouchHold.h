#pragma once
#include "engine/input/InputTypes.h"

namespace engine {

/// How a finger's hold on a screen item (a button, a list, a knob) ends. Only a lift can be a tap
/// or a click; every other end loses the hold: the system cancelled the touch (the window lost the
/// focus with the mouse held), the finger is gone without its lift being seen, the same finger has
/// begun a new touch, or the item was switched off.
enum class HoldEnd {
    None,    ///< no hold, or its finger is still down
    Lifted,  ///< the finger left the screen on this frame
    Lost,    ///< the hold is over without a lift
};

/// How the hold of finger `fingerId` (-1: none) ends on this frame, from this frame's touches.
/// Ask before taking a new hold on this frame: a Began of that finger is a new touch.
HoldEnd HoldEnded(int fingerId);
/// What a touch of the holding finger, already in hand, does to the hold.
HoldEnd HoldEnded(const Touch& touch);
/// Lets go of the hold of `fingerId` (its item was switched off or gives up): Lost when there
/// was one, None otherwise; `fingerId` is -1 after.
HoldEnd DropHold(int& fingerId);

}  // namespace engine
