#pragma once
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "ui/ScrollSupport.h"

namespace engine {
class Texture;
}  // namespace engine

// A stand-alone vertical touch list: dragging up brings higher items to the centre (a larger index
// sits lower) at half the finger's speed. A flick runs on, slowing by 0.7 a frame, and bounces off
// the ends; at 8 items a second or less the list glides to its target on real time and, once after every
// touch, selects it (pressIndex). At most five items around the centre are shown. Positions are
// (x, y) in items; only y moves.
class ExScrollView : public engine::Behaviour {
public:
    enum class ActiveState { SCALE = 0, BLACK = 1, CHANGE = 2, SCALE_CHANGE = 3, SCALE_BLACK = 4 };

    engine::Vector2 pxDistBetweenValues{320.0f, 145.0f};  // item pitch in pixels (set at start)
    engine::Vector2 partFactor{1.0f, 1.0f};               // items per pixel of finger travel (set at start)
    engine::Vector2 startValue{0.0f, 0.0f};               // target from start (scene)
    engine::Vector2 currentValue{0.0f, 0.0f};             // target; a scene value here is where the list is shown first
    engine::Vector2 maxValue{0.0f, 5.0f};                 // last item index on each axis (scene)
    engine::Vector2 startActiveAreaPos{0.0f, 0.0f};       // not used
    engine::Vector2 EndActiveAreaPos{1.0f, 1.0f};         // not used
    // Where a touch must begin to grab the list: reference pixels, origin top-left; screen pixels
    // after start.
    engine::Rect activeArea{570.0f, 90.0f, 230.0f, 300.0f};
    engine::Vector2 smoothValue{0.0f, 0.0f};         // displayed position
    engine::Vector2 smoothStartPos{0.0f, 0.0f};      // drag anchor
    engine::Vector2 smoothDragOffset{0.25f, 0.25f};  // a release changes the target only when projected further, items
    std::array<float, 10> prevSmoothValueX{};        // not used
    std::array<float, 10> prevSmoothValueY{};        // displayed y of the last ten touched frames, newest first
    float realtimeStamp = 0.0f;                      // real time of the previous frame
    float xVelocity = 0.0f;                          // not used
    float yVelocity = 0.0f;                          // run-on speed and glide velocity state, items per second
    engine::Vector2 maxSpeed{20.0f, 20.0f};          // glide speed limit, items per second
    engine::Vector2 pos{0.0f, 0.0f};                 // touch, origin top-left: (x, H - y)
    int mouseStartArea = -1;                         // finger holding the list, -1 when none
    bool touched = false;
    engine::Rect imgRect;                            // one item's image rectangle, reference pixels (scene)
    float alpha = 0.0f;                              // not used
    engine::Rect pixel;                              // (0, 0, imgRect size in screen pixels)
    engine::Rect ClickRet;                           // not used
    int index = 0;                                   // the last item placed
    std::vector<engine::Ref<engine::GameObject>> ScrollViewItems;      // the items (scene)
    std::vector<engine::Ref<engine::GameObject>> ScrollViewItemColum;  // scene; the first gives mScale
    int itemsLen = 0;                                // number of items (scene)
    int pressIndex = -1;                             // the selected item, -1 before the first selection
    static constexpr int NUM_PAST = 5;
    std::array<float, NUM_PAST> prePosition{};       // touch samples: vertical coordinate as reported
    std::array<float, NUM_PAST> preTime{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};  // game time of each sample
    int mLastTouch = 0;                              // newest sample
    static constexpr float LONGEST_PAST_TIME = 0.2f;  // age limit of samples for the release speed
    bool isSelect = false;                           // selected since the last touch
    ActiveState currentState = ActiveState::SCALE_BLACK;  // not used
    std::shared_ptr<engine::Texture> normalTexture;       // not used
    std::shared_ptr<engine::Texture> activatedTexture;    // not used
    engine::Color activatedColor{0.28125f, 0.28125f, 0.28125f, 0.5f};  // not used
    engine::Color normalColor{0.5f, 0.5f, 0.5f, 0.5f};                 // not used
    engine::Rect pressed{1.1f, 1.1f, 1.1f, 1.1f};                      // not used
    float duration = 0.2f;                                             // not used
    engine::Rect mScale;  // the pixel rectangle of ScrollViewItemColum[0], taken at start

    // Set-up; runs at start.
    void Init();
    // Switches obj and its children on and puts it `offset` items from the centre.
    void ActiveScrollViewItem(int index, engine::Ref<engine::GameObject> obj, float offset, float alpha);
    void Press(engine::Ref<engine::GameObject> tweenObject, bool isPressed) {}
    // Component-wise product of two rectangles.
    static engine::Rect Scale(const engine::Rect& dscale, const engine::Rect& sscale);
    // (arrP first - arrP last) / the sum of arrT; 0 for empty arrays or no time.
    static float GetVelotiy(std::span<const float> arrP, std::span<const float> arrT);
    void AddTheTouchPoint(float position);
    // Items per second from the recent touch samples; finger up is positive.
    float GetCurrentVeloity() const;
    static bool inArea(engine::Vector2 position, const engine::GameObject* mArea);
    static float GetAvgValue(std::span<const float> arr);
    static void FillArrayWithValue(std::span<float> arr, float val);

protected:
    void Start() override { Init(); }
    void OnDisable() override { LoseHold(); }
    // A hold that ended without a lift (cancelled, finger gone, list switched off) moves nothing.
    void LoseHold();
    void Update() override;

private:
    ScrollWheel wheel_;
    bool wheelGlide_ = false;  // the glide under way was started by the wheel
    void Step();
    void Draw();
    bool warnedPosition_ = false;
    void PushHistory();
};
