/*
 * Turns touch, wheel and elapsed real time into a position measured in items, then places the item
 * objects around it. currentValue is the target, moved by a release or the wheel; smoothValue is
 * what is shown, set straight from a holding finger and otherwise damped toward the target. Init
 * has to come first, as it turns the scene's rectangles into screen pixels and the pitch into
 * partFactor. After that each frame runs Step and then Draw, so the row matches this frame's
 * input.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/TouchHold.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "ui/ExScroll.h"
#include "ui/ImageScale.h"
#include "ui/ScrollSupport.h"

using engine::GameObject;
using engine::Mathf;
using engine::Ref;
using engine::Vector2;

namespace {

constexpr float kDragGive = 0.4f;  // how far the ends give while dragged, items
constexpr float kSmoothTime = 0.2f;

// 1 / pitch, or 0 (the list keeps still under the finger) for a pitch that cannot be divided by.
float ItemsPerPixel(float pitch) { return pitch > 0.0f && std::isfinite(pitch) ? 1.0f / pitch : 0.0f; }

void ScaleChildren(engine::Transform& t, const engine::Vector3& s) {
    for (engine::Transform* child : t.children()) {
        child->SetLocalScale(s);
        ScaleChildren(*child, s);
    }
}

}  // namespace

void ScrollView::Init() {
    const Vector2 scale = StandAloneScrollScale("ScrollView", gameObject().name());
    pixel = {0.0f, 0.0f, imgRect.width * scale.x, imgRect.height * scale.y};
    // activeArea is overwritten in place, reference pixels in and screen pixels out, so Init
    // counts on running once.
    activeArea = ImageScale::ScaleRect(activeArea, scale);
    pxDistBetweenValues = {pixel.width, pixel.height};
    partFactor = {ItemsPerPixel(pixel.width), ItemsPerPixel(pixel.height)};
    if (partFactor.x == 0.0f)
        engine::Debug::LogWarning("[ui] ScrollView on '" + gameObject().name() +
                                  "' has no item width; the list will not follow the finger");
    CheckScrollItemObjects("ScrollView", gameObject().name(), itemsLen, ScrollViewItems.size());
    // The target is static, so this start also resets it for any other ScrollView already running.
    currentValue = startValue;
    smoothValue = {Mathf::Round(currentValue.x), Mathf::Round(currentValue.y)};
    FillArrayWithValue(prevSmoothValueX, 0.0f);
    FillArrayWithValue(prevSmoothValueY, 0.0f);
    realtimeStamp = engine::Time::realtimeSinceStartup();  // the first glide step is one frame long
}

void ScrollView::Update() {
    Step();
    Draw();
}

void ScrollView::LoseHold() {
    if (mouseStartArea == -1) return;
    mouseStartArea = -1;
    touched = false;
    // A lost hold moves no target: the list glides back to the item it rested on.
}

void ScrollView::Step() {
    touched = false;
    if (engine::HoldEnded(mouseStartArea) == engine::HoldEnd::Lost) LoseHold();
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    if (engine::Input::touchCount() > 0) {
        const engine::Touch t = engine::Input::GetTouch(0);
        const bool began = t.phase == engine::TouchPhase::Began;
        // A cancelled hold was lost above; only a lift releases the list here.
        const bool ended = engine::HoldEnded(t) == engine::HoldEnd::Lifted;
        originPos = {t.position.x, h - t.position.y};
        pos = {w - t.position.x, h - t.position.y};  // mirrored: the finger going right raises x
        if (began && activeArea.Contains(originPos)) {
            mouseStartArea = t.fingerId;
            // Filling the history with the present position keeps motion from an earlier touch out
            // of the average when this one is short.
            FillArrayWithValue(prevSmoothValueX, smoothValue.x);
        }
        if (t.fingerId == mouseStartArea) {
            touched = true;
            const Vector2 last{std::max(maxValue.x, 0.0f), std::max(maxValue.y, 0.0f)};
            if (began) {
                // The anchor is the shown position plus the finger's place in items, so the list
                // does not jump when grabbed. With a 200 pixel pitch partFactor is 0.005: a finger
                // 100 pixels further right lowers pos.x by 100 and raises smoothValue.x by 0.5.
                smoothStartPos.x = smoothValue.x + pos.x * partFactor.x;
                pressIndex = Mathf::TruncToInt(currentValue.x);
            }
            smoothValue.x = Mathf::Clamp(smoothStartPos.x - pos.x * partFactor.x, -kDragGive, last.x + kDragGive);
            smoothValue.y = Mathf::Clamp(smoothValue.y, -kDragGive, last.y + kDragGive);
            if (ended) {
                const float avg = GetAvgValue(prevSmoothValueX);
                // The history does not hold this frame yet, so the difference from its mean
                // measures the flick. With avg 1.2 and smoothValue.x 1.4 the projection is 1.6;
                // from target 1 that is 0.6 away, beyond the default 0.1, and the target becomes 2
                // if maxValue.x allows.
                const float projected = smoothValue.x + (smoothValue.x - avg);
                if (std::fabs(currentValue.x - projected) > smoothDragOffset.x) {
                    currentValue.x = Mathf::Clamp(Mathf::Round(projected), 0.0f, last.x);
                    xVelocity = smoothValue.x - avg;
                }
                mouseStartArea = -1;
            }
        }
        std::copy_backward(prevSmoothValueX.begin(), prevSmoothValueX.end() - 1, prevSmoothValueX.end());
        prevSmoothValueX[0] = smoothValue.x;
    }
    if (mouseStartArea == -1) {
        const int items = wheel_.Items(false, activeArea.Contains({engine::Input::mousePosition().x, h - engine::Input::mousePosition().y}));
        // Counting starts from the nearest whole item, so a fractional startValue still ends on an
        // item: target 1.4 and one notch down give 2.
        if (items != 0)
            currentValue.x = Mathf::Clamp(Mathf::Round(currentValue.x) + static_cast<float>(items), 0.0f,
                                          std::max(maxValue.x, 0.0f));
    }
    // The glide runs on real time, so it goes on while the game is paused.
    const float now = engine::Time::realtimeSinceStartup();
    // touched is still true on the frame of the release, so the glide begins on the next one; the
    // stamp is renewed on dragged frames too, which keeps that first step one frame long.
    if (!touched)
        smoothValue.x = CriticalDamp(smoothValue.x, currentValue.x, xVelocity, kSmoothTime, maxSpeed.x, now - realtimeStamp);
    realtimeStamp = now;
}

void ScrollView::Draw() {
    // This is the same rounding as in ShowScrollPlaces, so the table lines up with kScrollPlaces.
    // At 2.3 f is 0.3: item 2 has distance 0.3, item 1 has 1.3 and item 3 has 0.7.
    const float f = smoothValue.x - Mathf::Round(smoothValue.x);
    const float distance[] = {f, f + 1.0f, 1.0f, 1.0f - f, 1.0f};  // from the centre, per place
    ShowScrollPlaces("ScrollView", gameObject().name(), ScrollViewItems, itemsLen, smoothValue.x, warnedPosition_,
                     [&](int k, float offset, int place) {
                         ActiveScrollViewItem(k, ScrollViewItems[k], offset, distance[place]);
                     });
}

void ScrollView::ActiveScrollViewItem(int /*index*/, Ref<GameObject> obj, float offset, float scale) {
    if (!obj) return;
    obj->SetActiveRecursively(true);
    const float w = static_cast<float>(engine::Screen::width());
    obj->transform().SetLocalPosition({w > 0.0f ? pixel.width * offset / w : 0.0f, 0.0f, -4.0f});
    // Distances past one item count as one, so 1.3 gives the full smallScale and 0.7 gives 70
    // percent of its x and y; z is not graded.
    const float c = Mathf::Clamp(std::fabs(scale), 0.0f, 1.0f);
    ScaleChildren(obj->transform(), {smallScale.x * c, smallScale.y * c, smallScale.z});
}

bool ScrollView::inArea(Vector2 position, const GameObject* mArea) { return ExScroll::inArea(position, mArea); }

float ScrollView::GetAvgValue(std::span<const float> arr) { return ScrollAverage(arr); }

void ScrollView::FillArrayWithValue(std::span<float> arr, float val) { std::fill(arr.begin(), arr.end(), val); }
