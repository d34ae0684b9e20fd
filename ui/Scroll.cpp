/*
 * Tracks where the list is (smoothValue) and the item it heads for (currentValue). Touched frames
 * build a history, a release projects a new target from it, and Settle glides there once the list
 * is let go. StepBegins sets last_, the upper limit for dragging, release and wheel, so it has to
 * run before them.
 */
#include "ui/Scroll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "engine/runtime/Debug.h"

using engine::Mathf;

namespace {
constexpr float kDragGive = 0.4f;     // how far the ends give while dragged, items
constexpr float kSmoothTime = 0.2f;
}  // namespace

void Scroll::PlaceAtStart() {
    if (maxValue < 1)
        engine::Debug::LogWarning("[ui] Scroll on '" + gameObject().name() + "' has " + std::to_string(maxValue) +
                                  " items; it is held at item 0");
    int start = GameManager::selectLevel;
    if (start < 0 || start > ItemCount() - 1) {
        engine::Debug::LogWarning("[ui] Scroll on '" + gameObject().name() + "' starts at item " +
                                  std::to_string(start) + ", outside its list; using the nearest end");
        // In a five-item list, a selection of 7 starts at item 4.
        start = std::clamp(start, 0, ItemCount() - 1);
    }
    currentValue = smoothValue = static_cast<float>(start);
}

// Overwriting the whole history drops motion from before the grab, which would otherwise count
// towards the flick.
void Scroll::Grabbed() { FillArrayWithValue(prevSmoothValue, smoothValue); }

float Scroll::Confined(float dragged) const { return Mathf::Clamp(dragged, -kDragGive, last_ + kDragGive); }

void Scroll::Released() {
    const float avg = GetAvgValue(prevSmoothValue);
    // At 2.4 with an average of 1.9 this projects 2.9, which rounds to item 3; within
    // smoothDragOffset of the old target, that target stays.
    const float projected = smoothValue + (smoothValue - avg);
    if (std::fabs(currentValue - projected) > smoothDragOffset) {
        currentValue = Mathf::Clamp(Mathf::Round(projected), 0.0f, last_);
        velocity = smoothValue - avg;
    }
}

void Scroll::TouchFrame() {
    // The history moves on in every touched frame, whoever holds the list.
    std::copy_backward(prevSmoothValue.begin(), prevSmoothValue.end() - 1, prevSmoothValue.end());
    prevSmoothValue[0] = smoothValue;
}

void Scroll::Wheeled(int items) {
    // The wheel moves the target as a drag and release would; the glide takes the list there.
    currentValue = Mathf::Clamp(Mathf::Round(currentValue) + static_cast<float>(items), 0.0f, last_);
}

void Scroll::Settle(float realDt) {
    GameManager::selectLevel = Mathf::TruncToInt(currentValue);
    if (!touched) smoothValue = CriticalDamp(smoothValue, currentValue, velocity, kSmoothTime, maxSpeed, realDt);
}
