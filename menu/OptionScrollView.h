#pragma once
#include <vector>

#include "engine/math/EaseCurve.h"
#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "ui/ScrollSupport.h"

// The carousel of the four control-scheme pictures on the options screen: left and right buttons
// and swipes slide the next picture in. A scheme chosen here goes through the options screen
// (OptionsControl on a parent), which shows and stores it; the screen's own scheme buttons show
// their choice here. A low-end device is offered the tilt schemes only.
class OptionScrollView : public engine::Behaviour {
public:
    static constexpr float SLIDE_OFFSET = 1.1f;  // screen widths a picture starts or ends away
    static constexpr float SWIPE_PIXELS = 5.0f;

    // ---- scene data ----
    std::vector<engine::Ref<engine::GameObject>> Items;  // index = control scheme
    int maxLen = 4;
    engine::Ref<engine::GameObject> RectObject;  // the swipe area
    engine::EaseCurve easeType = engine::EaseCurve::EaseOutQuad;

    // ---- state ----
    float duration = 0.6f;
    engine::Vector3 tempPosition{0.0f, 0.0f, -4.0f};
    int currentControlID = 0;
    int prevsControlID = -1;
    bool isRoll = false;
    bool isLeft = false;
    float elapsedTime = 0.0f;
    int touchId = -1;
    engine::Vector2 starPos{0.0f, 0.0f};
    engine::Vector2 pos{0.0f, 0.0f};

    OptionScrollView();
    void LeftButtonUIOnClick();
    void RightButtonUIOnClick();
    // Shows scheme `id` at once (no slide) unless it is already the one shown or sliding in.
    void ShowScheme(int id);
    // Strict containment in the screen rectangle of the image on `area`.
    static bool inArea(const engine::Vector2& position, const engine::GameObject* area);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float ease(float start, float distance, float elapsed, float length) const {
        return engine::Ease(easeType, start, distance, elapsed, length);
    }
    void Slide(int step, bool left);
    void AllOff();
    void ShowOnly(int id, float x);
    void SetX(int id, float x);
    ScrollWheel wheel_;
    bool Valid(int id) const { return id >= 0 && id < static_cast<int>(Items.size()) && Items[id]; }
};
