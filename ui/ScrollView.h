#pragma once
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "ui/ScrollSupport.h"

namespace engine {
class Texture;
}  // namespace engine

// A stand-alone horizontal touch list: moving the finger right brings higher items to the centre
// (a larger index sits further left); the ends give by 0.4 of an item while dragged, a release snaps
// to the nearest item or further on after a flick, and the list glides there on real time. At most
// five items around the centre are shown; their children shrink with the distance from the centre.
// Positions are (x, y) in items; only x moves. The target is static: every ScrollView shares it and
// it outlives the scene.
class ScrollView : public engine::Behaviour {
public:
    enum class ActiveState { SCALE = 0, BLACK = 1, CHANGE = 2, SCALE_CHANGE = 3, SCALE_BLACK = 4 };

    static constexpr int MAX_LEVEL = 6;  // not used
    engine::Vector2 pxDistBetweenValues{320.0f, 145.0f};  // item pitch in pixels (set at start)
    engine::Vector2 partFactor{1.0f, 1.0f};               // items per pixel (set at start)
    engine::Vector2 startValue{0.0f, 0.0f};               // start position (scene)
    static inline engine::Vector2 currentValue{0.0f, 0.0f};  // target position, shared
    engine::Vector2 maxValue{0.0f, 5.0f};                 // last item index on each axis (scene)
    engine::Vector2 startActiveAreaPos{0.0f, 0.0f};       // not used
    engine::Vector2 EndActiveAreaPos{1.0f, 1.0f};         // not used
    // Where a touch must begin to grab the list: reference pixels, origin top-left; screen pixels
    // after start.
    engine::Rect activeArea{0.0f, 90.0f, 800.0f, 300.0f};
    engine::Vector2 smoothValue{0.0f, 0.0f};       // displayed position
    engine::Vector2 smoothStartPos{0.0f, 0.0f};    // drag anchor
    engine::Vector2 smoothDragOffset{0.1f, 0.1f};  // a release changes the target only when projected further, items
    std::array<float, 10> prevSmoothValueX{};      // displayed x of the last ten touched frames, newest first
    std::array<float, 10> prevSmoothValueY{};      // not used
    float realtimeStamp = 0.0f;                    // real time of the previous frame
    float xVelocity = 0.0f;                        // glide velocity state, items per second
    engine::Vector2 maxSpeed{20.0f, 20.0f};        // glide speed limit, items per second
    engine::Vector2 pos{0.0f, 0.0f};               // touch, mirrored: (W - x, H - y); x is the drag coordinate
    engine::Vector2 originPos{0.0f, 0.0f};         // touch, origin top-left: (x, H - y); the area test uses it
    int mouseStartArea = -1;                       // finger holding the list, -1 when none
    bool touched = false;
    engine::Rect imgRect;                          // one item's image rectangle, reference pixels (scene)
    float alpha = 0.0f;                            // not used
    engine::Rect pixel;                            // (0, 0, imgRect size in screen pixels)
    engine::Rect ClickRet;                         // not used
    int index = 0;                                 // not used by the list
    std::vector<engine::Ref<engine::GameObject>> ScrollViewItems;  // the items (scene)
    int itemsLen = 0;                              // number of items (scene)
    int pressIndex = -1;                           // currentValue x truncated at a grab
    ActiveState currentState = ActiveState::SCALE_BLACK;  // not used
    std::shared_ptr<engine::Texture> normalTexture;       // not used
    std::shared_ptr<engine::Texture> activatedTexture;    // not used
    engine::Rect pressed{1.1f, 1.1f, 1.1f, 1.1f};         // not used
    float duration = 0.2f;                                // not used
    engine::Vector3 smallScale{-0.1f, -0.1f, -3.0f};      // children's scale one item from the centre

    // Set-up; runs at start.
    void Init();
    // Switches obj and its children on, puts it `offset` items from the centre and scales its
    // children by the distance `scale` (clamped to 0 .. 1).
    void ActiveScrollViewItem(int index, engine::Ref<engine::GameObject> obj, float offset, float scale);
    // position lies strictly inside the screen rectangle of the screen image on mArea (origin bottom-left).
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
    void Step();
    void Draw();
    bool warnedPosition_ = false;
};
