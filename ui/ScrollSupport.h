#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "ui/ImageScale.h"

// What the touch-scroll engines (Scroll, ExScroll, SpringScroll, ScrollView, ExScrollView) and their lists share.

// The glide of every scroll list: a critically damped step of `current` toward `target` that moves
// at most `maxSpeed` items per second; `velocity` is the caller's state between steps.
inline float CriticalDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                          float deltaTime) {
    return engine::Mathf::SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

// How far the list may stand from its target, in items, for a release to be a tap: a drag that
// takes it further reports Press(false) as it goes, and its release is no tap.
inline constexpr float kScrollTapTolerance = 0.14f;

// Whether a release with the list shown at `smooth` and its target at `current` is a tap.
inline bool ScrollReleaseIsTap(float current, float smooth) { return std::fabs(current - smooth) < kScrollTapTolerance; }

// Screen-pixel rectangles a list took from its images on one screen size, kept in step with a
// resize of the window (stretched by the ratio of the sizes).
class ScreenPixels {
public:
    void Take() { size_ = Now(); }
    template <class Range>
    void Follow(Range& rects) {
        const engine::Vector2 now = Now();
        if (size_.x <= 0.0f || size_.y <= 0.0f || now == size_) return;
        const float fx = now.x / size_.x, fy = now.y / size_.y;
        for (engine::Rect& r : rects) r = {r.x * fx, r.y * fy, r.width * fx, r.height * fy};
        size_ = now;
    }

private:
    static engine::Vector2 Now() {
        return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    }
    engine::Vector2 size_{0.0f, 0.0f};
};

// (screen width / 800, screen height / 480).
inline engine::Vector2 ScrollScreenScale() { return ImageScale::ScreenFactors(engine::ScreenFit::Stretch); }

// The oldest touch sample still young enough for a velocity estimate: from `newest`, steps back
// through the ring (wrapping) while the next older sample is not `newest` again and is at most
// `maxAge` seconds older than it. Returns `newest` itself when no older sample qualifies.
inline int ScrollOldestSample(const float* times, int count, int newest, float maxAge) {
    const float limit = times[newest] - maxAge;
    int oldest = newest;
    for (;;) {
        const int older = (oldest + count - 1) % count;
        if (older == newest || times[older] < limit) return oldest;
        oldest = older;
    }
}

// The mean of `values`; 0 for none.
inline float ScrollAverage(std::span<const float> values) {
    if (values.empty()) return 0.0f;
    float sum = 0.0f;
    for (float v : values) sum += v;
    return sum / static_cast<float>(values.size());
}

// Records a touch position as the ring's newest sample. Stamped with unscaled time: a flick made
// while the game runs slowed (a pause) measures the finger's real speed.
template <class T, size_t N>
void ScrollAddSample(std::array<T, N>& positions, std::array<float, N>& times, int& newest, const T& position) {
    newest = (newest + 1) % static_cast<int>(N);
    positions[static_cast<size_t>(newest)] = position;
    times[static_cast<size_t>(newest)] = engine::Time::unscaledTime();
}

// Forgets every touch sample: a new hold's fling is measured on its own touch alone.
template <size_t N>
void ScrollForgetSamples(std::array<float, N>& times) {
    times.fill(std::numeric_limits<float>::lowest());
}

// While the game's clock stands still a release carries no speed: the list stays where it is let go.
inline bool ScrollClockStopped() { return !(engine::Time::timeScale() > 0.0f); }

// The frame time of the run-ons: unscaled, so a list thrown while the game is slowed still settles.
inline float ScrollRunOnStep() { return engine::Time::unscaledDeltaTime(); }

// A run-on speed slowed by `by` toward 0 and stopping there: crossing it would swing the list back
// and forth for ever once a frame's slowing outweighs the speed (low frame rates).
inline float ScrollSlowDown(float speed, float by) {
    return speed > 0.0f ? std::max(0.0f, speed - by) : std::min(0.0f, speed + by);
}

// The release speed of the snapping and spring lists, in items per second, from the samples of the
// last `maxAge` seconds.
template <size_t N>
float ScrollSampleVelocity(const std::array<float, N>& positions, const std::array<float, N>& times, int newest,
                           float maxAge) {
    if (ScrollClockStopped()) return 0.0f;
    const int oldest = ScrollOldestSample(times.data(), static_cast<int>(N), newest, maxAge);
    if (oldest == newest) return 0.0f;
    const float dt = times[static_cast<size_t>(newest)] - times[static_cast<size_t>(oldest)];
    if (!(dt > 0.0f)) return 0.0f;  // samples of one instant (game time stopped) carry no speed
    const float moved = positions[static_cast<size_t>(newest)] - positions[static_cast<size_t>(oldest)];
    return engine::Mathf::Clamp(moved, -25.0f, 25.0f) / dt * 0.1f * 0.5f;
}

// A list's layout at the present screen size: the item rectangle in pixels, the touch area scaled
// from the 800 x 480 reference, and the item pitch along the list's axis. With no pitch to divide by
// the list keeps still under the finger (taps still work): `partFactor` is 0 and a line is logged.
struct ScrollLayout {
    engine::Vector2 screenScale;
    engine::Rect pixel;
    engine::Rect activeArea;
    float pxDistBetweenValues = 0.0f;
    float partFactor = 0.0f;
};

inline ScrollLayout LayOutScroll(std::string_view kind, std::string_view owner, const engine::Rect& imgRect,
                                 const engine::Rect& referenceArea, bool vertical) {
    ScrollLayout l;
    l.screenScale = ScrollScreenScale();
    l.pixel = {0.0f, 0.0f, imgRect.width * l.screenScale.x, imgRect.height * l.screenScale.y};
    l.activeArea = ImageScale::ScaleRect(referenceArea, l.screenScale);
    l.pxDistBetweenValues = vertical ? l.pixel.height : l.pixel.width;
    if (l.pxDistBetweenValues > 0.0f && std::isfinite(l.pxDistBetweenValues))
        l.partFactor = 1.0f / l.pxDistBetweenValues;
    else
        engine::Debug::LogWarning("[ui] " + std::string(kind) + " on '" + std::string(owner) +
                                  "' has no item size; the list will not follow the finger");
    return l;
}

// Lays a scroll engine out for the screen as it is now; every engine keeps the same fields.
template <class Engine>
void ApplyScrollLayout(Engine& e, std::string_view kind, const engine::Rect& referenceArea) {
    const ScrollLayout l = LayOutScroll(kind, e.gameObject().name(), e.imgRect, referenceArea,
                                        e.selectDirection == Engine::ScrollDirection::VERTICAL);
    e.screenScale = l.screenScale;
    e.pixel = l.pixel;
    e.activeArea = l.activeArea;
    e.pxDistBetweenValues = l.pxDistBetweenValues;
    e.partFactor = l.partFactor;
}

// The mouse wheel on a list: one notch is one item, as a drag of one pitch would be. Turning the
// wheel towards the user (down) goes on to the next item; a horizontal list also takes the wheel's
// sideways tilt (right: next). Parts of a notch (touchpads) add up until they make an item.
class ScrollWheel {
public:
    // Whole items to move this frame while the pointer is over the list, else 0.
    int Items(bool vertical, bool overList) {
        const engine::Vector2 turned = engine::Input::mouseScrollDelta();
        const float notches = -turned.y + (vertical ? 0.0f : turned.x);
        if (!overList || notches == 0.0f) {
            if (!overList) rest_ = 0.0f;
            return 0;
        }
        rest_ += notches;
        const float whole = std::trunc(rest_);
        rest_ -= whole;
        return static_cast<int>(whole);
    }

private:
    float rest_ = 0.0f;
};

// The five places of a wrap-around list's items around the centre r, in the order they are
// placed: r, r - 1, r - 2, r + 1, r + 2.
inline constexpr int kScrollPlaces[] = {0, -1, -2, 1, 2};

// Shows a stand-alone list's items around `position` (items): switches each of the first `itemsLen`
// items off, then calls show(k, offset, place) for every one of the five places that holds an item,
// in the order of kScrollPlaces: k the item, offset its distance from the centre in items, place
// the index into kScrollPlaces. A position that is not a number shows no item (said once).
template <class Show>
void ShowScrollPlaces(std::string_view kind, std::string_view owner,
                      const std::vector<engine::Ref<engine::GameObject>>& items, int itemsLen, float position,
                      bool& warned, Show&& show) {
    const int len = std::min(itemsLen, static_cast<int>(items.size()));
    for (int k = 0; k < len; ++k)
        if (items[static_cast<size_t>(k)]) items[static_cast<size_t>(k)]->SetActiveRecursively(false);
    if (!std::isfinite(position)) {
        if (!warned) {
            warned = true;
            engine::Debug::LogWarning("[ui] " + std::string(kind) + " on '" + std::string(owner) +
                                      "' is at a position that is not a number; showing no item");
        }
        return;
    }
    const float r = engine::Mathf::Round(position);
    const float f = position - r;
    for (int place = 0; place < static_cast<int>(std::size(kScrollPlaces)); ++place) {
        const float p = r + static_cast<float>(kScrollPlaces[place]);
        if (p < 0.0f || p > static_cast<float>(len - 1)) continue;
        show(static_cast<int>(p), f - static_cast<float>(kScrollPlaces[place]), place);
    }
}

// A position wrapped into 0 .. len - 1 (len >= 1); exact for whole positions of any size.
inline int ScrollWrap(double position, int len) {
    double v = std::fmod(position, static_cast<double>(len));
    if (v < 0.0) v += len;
    const int k = static_cast<int>(v);
    return k < 0 ? 0 : (k > len - 1 ? len - 1 : k);
}

// The screen scale of the stand-alone lists: the screen adaptation's, set up first when it has not
// run yet (with a line, as the scene should have run it).
inline engine::Vector2 StandAloneScrollScale(std::string_view kind, std::string_view owner) {
    if (!ImageScale::isInit) {
        engine::Debug::LogWarning("[ui] " + std::string(kind) + " on '" + std::string(owner) +
                                  "' started before the screen scale was set; setting it now");
        ImageScale::init();
    }
    return ImageScale::screenScale;
}

// A line when a list declares more items than it was given objects for: only those are shown.
inline void CheckScrollItemObjects(std::string_view kind, std::string_view owner, int itemsLen, size_t objects) {
    if (itemsLen > static_cast<int>(objects))
        engine::Debug::LogWarning("[ui] " + std::string(kind) + " on '" + std::string(owner) + "' has " +
                                  std::to_string(itemsLen) + " items but " + std::to_string(objects) +
                                  " item objects; only those are shown");
}
