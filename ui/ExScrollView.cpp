#include "ui/ExScrollView.h"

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
#include "ui/ExScroll.h"
#include "ui/ImageScale.h"
#include "ui/ScrollSupport.h"
#include "ui/TouchButton.h"

using engine::GameObject;
using engine::Mathf;
using engine::Ref;
using engine::Vector2;

namespace {

constexpr float kDragGive = 0.4f;       // how far the ends give, items
constexpr float kSmoothTime = 0.2f;
constexpr float kRunOnSpeed = 8.0f;     // above this the list runs on instead of gliding, items/s
constexpr float kRunOnKeep = 0.7f;      // share of the run-on speed kept each frame

// Half an item per pitch of finger travel, or 0 (the list keeps still under the finger) for a
// pitch that cannot be divided by.
float HalfItemsPerPixel(float pitch) { return pitch > 0.0f && std::isfinite(pitch) ? 0.5f / pitch : 0.0f; }

}  // namespace

// Scales activeArea in place, so it must run only once for each object.
void ExScrollView::Init() {
    const Vector2 scale = StandAloneScrollScale("ExScrollView", gameObject().name());
    pixel = {0.0f, 0.0f, imgRect.width * scale.x, imgRect.height * scale.y};
    activeArea = ImageScale::ScaleRect(activeArea, scale);
    pxDistBetweenValues = {pixel.width, pixel.height};
    // With an item height of 100 pixels the factor is 0.005, so a drag of 100 pixels moves the
    // list by half an item.
    partFactor = {HalfItemsPerPixel(pixel.width), HalfItemsPerPixel(pixel.height)};
    if (partFactor.y == 0.0f)
        engine::Debug::LogWarning("[ui] ExScrollView on '" + gameObject().name() +
                                  "' has no item height; the list will not follow the finger");
    CheckScrollItemObjects("ExScrollView", gameObject().name(), itemsLen, ScrollViewItems.size());
    // Shown where the scene put it, then glides to the start.
    smoothValue = {Mathf::Round(currentValue.x), Mathf::Round(currentValue.y)};
    currentValue = startValue;
    FillArrayWithValue(prevSmoothValueX, 0.0f);
    FillArrayWithValue(prevSmoothValueY, 0.0f);
    realtimeStamp = engine::Time::realtimeSinceStartup();  // the first glide step is one frame long
    const engine::ScreenImage* first = !ScrollViewItemColum.empty() && ScrollViewItemColum[0]
                                           ? ScrollViewItemColum[0]->GetComponent<engine::ScreenImage>()
                                           : nullptr;
    if (first) mScale = first->pixelInset;
}

void ExScrollView::Update() {
    Step();
    Draw();
}

// The newest position is at index 0 and the oldest drops off the end. The copy runs backwards
// because the ranges overlap; a forward copy would spread the first value over the whole array.
void ExScrollView::PushHistory() {
    std::copy_backward(prevSmoothValueY.begin(), prevSmoothValueY.end() - 1, prevSmoothValueY.end());
    prevSmoothValueY[0] = smoothValue.y;
}

void ExScrollView::LoseHold() {
    if (mouseStartArea == -1) return;
    mouseStartArea = -1;
    touched = false;
    // A lost hold moves no target: the list glides back to the item it rested on.
    yVelocity = 0.0f;
}

void ExScrollView::Step() {
    touched = false;
    if (engine::HoldEnded(mouseStartArea) == engine::HoldEnd::Lost) LoseHold();
    const Vector2 last{std::max(maxValue.x, 0.0f), std::max(maxValue.y, 0.0f)};
    if (engine::Input::touchCount() > 0) {
        isSelect = false;  // any touch, holding or not, asks for a new selection
        const engine::Touch t = engine::Input::GetTouch(0);
        const bool began = t.phase == engine::TouchPhase::Began;
        // A cancelled hold was lost above; only a lift releases the list here.
        const bool ended = engine::HoldEnded(t) == engine::HoldEnd::Lifted;
        pos = {t.position.x, static_cast<float>(engine::Screen::height()) - t.position.y};
        if (began && activeArea.Contains(pos)) {
            ScrollForgetSamples(preTime);
            mouseStartArea = t.fingerId;
            FillArrayWithValue(prevSmoothValueY, smoothValue.y);
        }
        if (t.fingerId == mouseStartArea) {
            touched = true;
            if (began) {
                smoothStartPos.y = smoothValue.y + pos.y * partFactor.y;
                pressIndex = Mathf::TruncToInt(currentValue.y);
            }
            smoothValue.y = smoothStartPos.y - pos.y * partFactor.y;
            smoothValue.x = Mathf::Clamp(smoothValue.x, -kDragGive, last.x + kDragGive);
            smoothValue.y = Mathf::Clamp(smoothValue.y, -kDragGive, last.y + kDragGive);
            if (ended) {
                yVelocity = GetCurrentVeloity();
                const float avg = GetAvgValue(prevSmoothValueY);
                const float projected = smoothValue.y + (smoothValue.y - avg);
                if (std::fabs(currentValue.y - projected) > smoothDragOffset.y)
                    currentValue.y = Mathf::Clamp(Mathf::Round(projected), 0.0f, last.y);
                mouseStartArea = -1;
            }
        }
        PushHistory();
        // The fling is measured on this hold only: a tap elsewhere just before is no speed of it.
        if (touched) AddTheTouchPoint(t.position.y);
    }
    if (mouseStartArea == -1) {
        const Vector2 pointer = engine::Input::mousePosition();
        const int items =
            wheel_.Items(true, activeArea.Contains({pointer.x, static_cast<float>(engine::Screen::height()) - pointer.y}));
        if (items != 0) {
            yVelocity = 0.0f;
            currentValue.y = Mathf::Clamp(Mathf::Round(currentValue.y) + static_cast<float>(items), 0.0f, last.y);
            isSelect = false;
            wheelGlide_ = true;
        }
    } else {
        wheelGlide_ = false;
    }
    const float now = engine::Time::realtimeSinceStartup();
    if (!touched) {
        // A glide the wheel started goes to the wheeled item, however fast: it is no flick.
        if (wheelGlide_ || std::fabs(yVelocity) <= kRunOnSpeed) {
            // The glide runs on real time; its velocity state is yVelocity, so a fast glide runs on.
            smoothValue.y =
                CriticalDamp(smoothValue.y, currentValue.y, yVelocity, kSmoothTime, maxSpeed.y, now - realtimeStamp);
            if (!isSelect) {
                pressIndex = Mathf::TruncToInt(currentValue.y);
                isSelect = true;
            }
            if (smoothValue.y == currentValue.y) wheelGlide_ = false;
        } else {
            yVelocity *= kRunOnKeep;
            smoothValue.y += yVelocity * ScrollRunOnStep();
            const float low = -kDragGive, high = last.y + kDragGive;
            if (smoothValue.y < low || smoothValue.y > high) {
                // Bounces off the end; the new speed (at most 4) ends the run-on.
                smoothValue.y = smoothValue.y < low ? low : high;
                yVelocity = 4.0f * std::sin(yVelocity);
            }
            // Heads for the next item in the direction of travel.
            const float heading = yVelocity > 0.0f ? std::ceil(smoothValue.y) : std::floor(smoothValue.y);
            currentValue.y = Mathf::Clamp(heading, 0.0f, last.y);
            PushHistory();
        }
    }
    realtimeStamp = now;
}

void ExScrollView::Draw() {
    ShowScrollPlaces("ExScrollView", gameObject().name(), ScrollViewItems, itemsLen, smoothValue.y, warnedPosition_,
                     [&](int k, float offset, int) {
                         ActiveScrollViewItem(k, ScrollViewItems[k], offset, 1.0f);
                         index = k;
                     });
}

void ExScrollView::ActiveScrollViewItem(int /*index*/, Ref<GameObject> obj, float offset, float /*alpha*/) {
    if (!obj) return;
    obj->SetActiveRecursively(true);
    // The same measure as the offsets themselves need: one step is the item height divided by 60%
    // of the screen height, or 0 while the screen has no height.
    const float span = static_cast<float>(engine::Screen::height()) * 0.6f;
    obj->transform().SetLocalPosition({0.0f, span > 0.0f ? pixel.height * offset / span : 0.0f, -4.0f});
}

engine::Rect ExScrollView::Scale(const engine::Rect& dscale, const engine::Rect& sscale) {
    return TouchButton::Scale(dscale, sscale);
}

// arrT holds durations that are summed, not time stamps. Positions 3 first and 2 last over a total
// of 0.5 s give 2; a total of zero gives 0 instead of a division.
float ExScrollView::GetVelotiy(std::span<const float> arrP, std::span<const float> arrT) {
    if (arrP.empty()) return 0.0f;
    float time = 0.0f;
    for (float t : arrT) time += t;
    if (time == 0.0f || !std::isfinite(time)) return 0.0f;
    return (arrP.front() - arrP.back()) / time;
}

void ExScrollView::AddTheTouchPoint(float position) { ScrollAddSample(prePosition, preTime, mLastTouch, position); }

float ExScrollView::GetCurrentVeloity() const {
    if (ScrollClockStopped()) return 0.0f;
    const int oldest = ScrollOldestSample(preTime.data(), NUM_PAST, mLastTouch, LONGEST_PAST_TIME);
    if (oldest == mLastTouch) return 0.0f;
    const float dt = preTime[mLastTouch] - preTime[oldest];
    if (!(dt > 0.0f)) return 0.0f;  // samples of one instant carry no speed
    // Divides by the true time span with no lower limit, so short flicks come out fast: 20 pixels
    // in 0.1 s give 20 items per second, and the same distance in 0.05 s gives 40.
    return Mathf::Clamp(prePosition[mLastTouch] - prePosition[oldest], -25.0f, 25.0f) / dt * 0.1f;
}

// Shares the base engine's test, so a point exactly on the edge counts as outside here too.
bool ExScrollView::inArea(Vector2 position, const GameObject* mArea) { return ExScroll::inArea(position, mArea); }

float ExScrollView::GetAvgValue(std::span<const float> arr) { return ScrollAverage(arr); }

void ExScrollView::FillArrayWithValue(std::span<float> arr, float val) { std::fill(arr.begin(), arr.end(), val); }
