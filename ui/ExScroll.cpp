#include "ui/ExScroll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/TouchHold.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "ui/ImageScale.h"
#include "ui/ScrollSupport.h"

using engine::Mathf;

namespace {
constexpr float kGlideSpeed = 2.0f;  // at or below this the run-on hands over to the glide, items/s
constexpr float kSmoothTime = 0.3f;
}  // namespace

void ExScroll::Init() {
    // Must be saved before LayOut, which writes the scaled area into activeArea; each later layout
    // starts from this copy, so resizes do not compound.
    referenceArea_ = activeArea;
    LayOut();
    if (itemsLen < 1)
        engine::Debug::LogWarning("[ui] ExScroll on '" + gameObject().name() + "' has " + std::to_string(itemsLen) +
                                  " items; nothing will be selected");
    currentValue = startValue;
    smoothValue = Mathf::Round(startValue);
    realtimeStamp = engine::Time::realtimeSinceStartup();
}

void ExScroll::LoseHold() {
    if (mouseStartArea == -1) return;
    mouseStartArea = -1;
    touched = false;
    // A lost hold chooses nothing: the list glides back to its target, and the item selected
    // before the grab stays selected.
    velocity = 0.0f;
    if (pressIndex != -1) isSelect = true;
}

// Leaves smoothValue, currentValue and the selection to the caller. tempVelocity has to go too,
// because the next glide would otherwise start with the speed of the last one.
void ExScroll::StopMotion() {
    mouseStartArea = -1;
    touched = false;
    velocity = 0.0f;
    tempVelocity = 0.0f;
}

engine::Vector2 ExScroll::ConverPosition(const engine::Touch& touch) {
    return {touch.position.x, static_cast<float>(engine::Screen::height()) - touch.position.y};
}

void ExScroll::LayOut() {
    ApplyScrollLayout(*this, "ExScroll", referenceArea_);
    layoutGeneration_ = engine::Screen::generation();
}

void ExScroll::MyUpdate() {
    // Positions are counted in items, so a new pitch after a resize keeps the list where it was.
    if (layoutGeneration_ != engine::Screen::generation()) LayOut();
    touched = false;
    if (engine::HoldEnded(mouseStartArea) == engine::HoldEnd::Lost) LoseHold();
    if (engine::Input::touchCount() > 0) {
        const engine::Touch t = engine::Input::GetTouch(0);
        const bool began = t.phase == engine::TouchPhase::Began;
        // A cancelled hold was lost above; only a lift releases the list here.
        const bool ended = engine::HoldEnded(t) == engine::HoldEnd::Lifted;
        pos = ConverPosition(t);
        touchStartPos = selectDirection == ScrollDirection::VERTICAL ? pos.y : pos.x;
        if (began && activeArea.Contains(pos)) {
            ScrollForgetSamples(preTime);
            mouseStartArea = t.fingerId;
            isSelect = false;  // grabbing does not deselect; the release does
        }
        if (t.fingerId == mouseStartArea) {
            touched = true;
            if (began) smoothStartPos = smoothValue + touchStartPos * partFactor;
            smoothValue = smoothStartPos - touchStartPos * partFactor;  // no limit: the list wraps
            if (ended) {
                if (pressIndex != -1) {
                    Press(ColumnItem(pressIndex), pressIndex, false);
                    pressIndex = -1;
                }
                velocity = GetCurrentVeloity();
                currentValue = Mathf::Round(smoothValue);
                mouseStartArea = -1;
            }
        }
        // The fling is measured on this hold only: a tap elsewhere just before is no speed of it.
        if (touched) AddTheTouchPoint(t.position.y);
    }
    if (mouseStartArea == -1) {
        // The wheel steps the target by whole items and selects where it will rest, as a release does.
        engine::Touch pointer;
        pointer.position = engine::Input::mousePosition();
        const int items = wheel_.Items(selectDirection == ScrollDirection::VERTICAL, activeArea.Contains(ConverPosition(pointer)));
        if (items != 0) {
            if (pressIndex != -1) {
                Press(ColumnItem(pressIndex), pressIndex, false);
                pressIndex = -1;
            }
            velocity = 0.0f;
            currentValue = Mathf::Round(currentValue) + static_cast<float>(items);
            isSelect = false;
        }
    }
    if (!touched) {
        if (std::fabs(velocity) <= kGlideSpeed) {
            const float dt = engine::Time::deltaTime();
            smoothValue = CriticalDamp(smoothValue, currentValue, tempVelocity, kSmoothTime, maxSpeed, dt);
            if (!isSelect) {
                // Selected in the first frame of the glide, before the list arrives.
                if (itemsLen >= 1) {
                    const int c = WrapIndex(currentValue);
                    pressIndex = c;
                    Press(ColumnItem(c), c, true);
                }
                isSelect = true;
            }
        } else {
            // Run-on: slows harder the faster it goes (16 items/s^2 at the estimate's 10 items/s cap).
            const float dt = ScrollRunOnStep();
            velocity = ScrollSlowDown(velocity, dt * Mathf::Clamp(std::fabs(velocity) / 50.0f, 0.2f, 0.8f) * 80.0f);
            smoothValue += velocity * dt;
            currentValue = Mathf::Round(smoothValue);
        }
    }
    realtimeStamp = engine::Time::realtimeSinceStartup();
}

float ExScroll::MOD(float value) const {
    if (itemsLen < 1 || !std::isfinite(value)) return 0.0f;
    // Whole turns at once (the same result as adding or taking away itemsLen one turn at a time).
    const float n = static_cast<float>(itemsLen);
    float v = std::fmod(value, n);
    if (v < 0.0f) v += n;
    if (v > n - 1.0f) v -= n;
    return v;
}

int ExScroll::WrapIndex(float value) const {
    if (itemsLen < 1) return 0;
    // Rounding can give -1, which means the last item: with 10 items, 9.3 wraps to -0.7, rounds to
    // -1 and ends as 9.
    int r = Mathf::RoundToInt(MOD(value));
    if (r < 0) r += itemsLen;
    if (r > itemsLen - 1) r -= itemsLen;
    return r;
}

int ExScroll::GetSelectIndex() const { return WrapIndex(currentValue); }

// Jumps without a glide and stores the index unwrapped. Velocity, pressIndex and isSelect stay as
// they are, and no Press is made.
void ExScroll::SetSelectIndex(int index) { currentValue = smoothValue = static_cast<float>(index); }

engine::Ref<engine::GameObject> ExScroll::ColumnItem(int item) {
    if (item >= 0 && item < static_cast<int>(ScrollViewItemColum.size())) return ScrollViewItemColum[item];
    if (!warnedColumn_) {
        warnedColumn_ = true;
        engine::Debug::LogWarning("[ui] ExScroll on '" + gameObject().name() + "' has no item object for index " +
                                  std::to_string(item) + "; pressing it without one");
    }
    return {};
}

bool ExScroll::inArea(engine::Vector2 position, const engine::GameObject* mArea) {
    if (!mArea) return false;
    const auto* img = mArea->GetComponent<engine::ScreenImage>();
    if (!img) return false;
    const engine::Rect r = img->GetScreenRect();
    return position.x > r.xMin() && position.x < r.xMax() && position.y > r.yMin() && position.y < r.yMax();
}

void ExScroll::InitScreenScale() { screenScale = ScrollScreenScale(); }

float ExScroll::GetAvgValue(std::span<const float> arr) { return ScrollAverage(arr); }

void ExScroll::FillArrayWithValue(std::span<float> arr, float val) { std::fill(arr.begin(), arr.end(), val); }

void ExScroll::AddTheTouchPoint(float position) { ScrollAddSample(prePosition, preTime, mLastTouch, position); }

float ExScroll::GetCurrentVeloity() const {
    if (ScrollClockStopped()) return 0.0f;
    // Samples older than LONGEST_PAST_TIME are left out, so a finger that rested before the
    // release is not measured by its earlier movement. A single usable sample gives no speed.
    const int oldest = ScrollOldestSample(preTime.data(), NUM_PAST, mLastTouch, LONGEST_PAST_TIME);
    if (oldest == mLastTouch) return 0.0f;
    // A move of 20 pixels in 0.1 s gives 10 / 0.1 * 0.05 = 5 items per second. The lower time
    // limit of 0.1 s rules out a division by zero and, with the distance limit, caps the result at
    // 20 / 0.1 * 0.05 = 10.
    const float d = Mathf::Clamp((prePosition[mLastTouch] - prePosition[oldest]) * 0.5f, -20.0f, 20.0f);
    const float t = Mathf::Clamp(preTime[mLastTouch] - preTime[oldest], 0.1f, 0.8f);
    return d / t * 0.1f * 0.5f;
}
