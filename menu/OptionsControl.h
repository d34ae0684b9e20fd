#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/input/InputTypes.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

namespace engine {
class Texture;
class ScreenImage;
}  // namespace engine

// The options screen: four sliders (sound, music, steering sensitivity, quality) and four buttons
// (tilt, wheel, automatic throttle, tutorials), driven by its own touch handling. Every change is
// stored at once; the scheme and sensitivity reach the race through GameManager.
class OptionsControl : public engine::Behaviour {
public:
    static constexpr int CONTROL_COUNT = 4;
    static constexpr int ITEM_COUNT = 8;
    static constexpr int NO_SLIDER = 9;
    // Items 0..3 are slider knobs, 4..7 buttons.
    static constexpr int SOUND_KNOB = 0, MUSIC_KNOB = 1, SENSITIVE_KNOB = 2, QUALITY_KNOB = 3;
    static constexpr int TILT_BUTTON = 4, WHEEL_BUTTON = 5, AUTO_ACC_BUTTON = 6, TUTORIAL_BUTTON = 7;

    // ---- scene data ----
    std::array<engine::Ref<engine::GameObject>, ITEM_COUNT> UIbtton;
    std::vector<engine::Ref<engine::GameObject>> SliderValue;  // tracks; [0]'s pixel width is the travel
    engine::Ref<engine::GameObject> TipsSteerUI;
    std::array<std::shared_ptr<engine::Texture>, 2> TipsSteerTexture;  // [0] tilt, [1] wheel
    engine::Ref<engine::GameObject> TipsBrakeUI;
    std::array<std::shared_ptr<engine::Texture>, 2> TipsBrakeTexture;
    engine::Ref<engine::GameObject> AutoAccFlagUI;
    engine::Ref<engine::GameObject> TurtorialAccFlagUI;
    std::shared_ptr<engine::Texture> AutoAccFlagTexture;
    engine::Ref<engine::GameObject> SelectUI;
    std::array<engine::Vector3, 2> SelectPosition{engine::Vector3{0.521295f, 0.4988726f, 0.0f},
                                                  engine::Vector3{0.7253408f, 0.4988726f, 0.0f}};
    engine::Color activeColor{0.7529412f, 0.7529412f, 0.7529412f, 0.5019608f};
    engine::Color normalColor{0.5019608f, 0.5019608f, 0.5019608f, 0.5019608f};

    // ---- state ----
    int largestLen = 0;     // knob travel in pixels: x 0 is value 0, largestLen is 255
    int sensitiveType = 0;  // byte of the stored sensitivity the slider edits: 0 tilt, 1 wheel
    int optionItemCount = 7;
    int fingerId = -1;
    engine::Ref<engine::GameObject> touchObject;
    int sliderID = NO_SLIDER;
    engine::Vector2 startPosition{0.0f, 0.0f};
    engine::Rect rect;
    engine::Rect tempRect;
    engine::Vector2 screenScaleRec{1.0f, 1.0f};  // kept; nothing reads it

    void InitMusic();
    void InitQulitySet();
    void InitTurtorial();
    void ChangeControl();
    void OnClickUIBtton(int id);
    void SaveAdjust(int id);
    // The items' hit test: a rectangle narrower or lower than 50 px grows by 10 px on every side;
    // the point must lie strictly inside.
    static bool inArea(const engine::Touch& touch, const engine::GameObject* area);
    static bool inArea(const engine::Vector2& point, engine::Rect screenRect);
    void InitScale();

    // The stored value of a knob at x on a travel of `len` pixels: the first 10 pixels are 0.
    static int KnobValue(float x, int len);
    // Where a stored value 0..255 puts the knob.
    static float KnobX(int value, int len);
    // A knob's place on its track in pixels: its centre's distance from the track's left end
    // (0 .. largestLen).
    float KnobXOf(int item) const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Ends a hold whose release the screen will not see (its finger is gone, another finger took
    // part, or the screen was hidden): the knob keeps what was stored, a button is not pressed.
    void DropHold();
    int TrackLength() const;  // the slider track's width in pixels as laid out now
    int StoredValue(int id) const;
    int pressValue_ = -1;  // the held slider's stored value at the press
    void Open();
    void PlaceKnob(int item, float x);
    // The slider track of a knob (its own, else the first).
    const engine::ScreenImage* TrackOf(int item) const;
    // The chosen steering kind's frame onto its button, or to `fallback` without one beside it.
    void PlaceSelectFrame(int button, const engine::Vector3& fallback);
    void Tint(const engine::Ref<engine::GameObject>& item, const engine::Color& c);
    void SetTexture(const engine::Ref<engine::GameObject>& item, std::shared_ptr<engine::Texture> texture);
    void ShowItem(int item, bool on);
    void MoveKnob(const engine::Touch& touch);
};
