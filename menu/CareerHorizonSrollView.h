#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/CONSTS.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/Object.h"
#include "ui/Scroll.h"
#include "ui/ScrollSupport.h"

namespace engine {
class GameObject;
class Texture;
}  // namespace engine

// The level carousel of the career level screen: the twelve cards of the topic, the centred one at
// full size and up to two on each side, with their mode, direction, best grade, points and lock. A
// tap on the unlocked centred card chooses its level.
class CareerHorizonSrollView : public Scroll {
public:
    static constexpr int CARDS = CONSTS::EVERY_PASS_LEVEL_COUNT;
    // The game's nine layers and a tenth, the track's direction.
    static constexpr int LAYERS = 10;
    static constexpr int DIRECTION_LAYER = 10;
    using Layer = std::vector<engine::Ref<engine::GameObject>>;  // one object per card

    // ---- template data: the layers of every card ----
    Layer changeTextureObject1;  // base and tap area; takes the press tint
    Layer changeTextureObject2;  // best grade; takes the press tint
    Layer changeTextureObject3;  // mode icon
    Layer changeTextureObject4;  // decoration of unlocked cards
    Layer changeTextureObject5;  // points earned
    Layer changeTextureObject6;  // decoration
    Layer changeTextureObject7;  // lock mark
    Layer changeTextureObject8;  // mode picture
    Layer changeTextureObject9;  // decoration
    Layer directionObject;       // the track's direction, darkened when locked (may be left out)
    std::vector<std::shared_ptr<engine::Texture>> GameModeTexture;  // by race mode
    std::vector<std::shared_ptr<engine::Texture>> GradeTexture;     // by grade 0..2
    std::vector<std::shared_ptr<engine::Texture>> CpointTexture;    // by points; 0 for no grade
    std::array<std::shared_ptr<engine::Texture>, 2> DirectionTexture;  // forward, reversed
    engine::Ref<engine::GameObject> ReciveMessageObject;            // gets "CareerItemOnClick"

    // ---- own state ----
    std::array<std::shared_ptr<engine::Texture>, 4> GameModeShowTexture;  // "tu1".."tu4", modes 0..3
    std::array<std::array<int, 3>, CONSTS::LEVEL_COUNT> levelCpoints = MakeLevelCpoints();
    engine::Color activatedColor{0.28125f, 0.28125f, 0.28125f, 0.5f};  // locked layers, pressed card
    engine::Color normalColor{0.5f, 0.5f, 0.5f, 0.5f};
    std::array<engine::Rect, 10> allPixelInSet{};  // card 0's layer rectangles at start, by layer
    ScreenPixels insetScreen_;                      // the screen allPixelInSet was taken on
    int previsousIndex = -1;                        // the card a press may turn into a tap
    static inline const std::string kickName = "CareerItemOnClick";

    void Press(bool isPress) override;
    void PressLost() override;
    void InitItem();
    void ShowItem();
    void ActiveScrollViewItem(int index, engine::GameObject* card, float offset, float scale);
    void ChangeTextureScale(int index, float scale);
    // Strictly inside the screen rectangle of the area's image.
    static bool inArea(float x, float y, const engine::GameObject* area);

    // Layer k (1..10) of card i, or nullptr when the template left it out.
    engine::GameObject* LayerObject(int k, int i) const;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    static std::array<std::array<int, 3>, CONSTS::LEVEL_COUNT> MakeLevelCpoints();
    const Layer& LayerArray(int k) const;
    void Tint(int k, int i, const engine::Color& c) const;
    void SetLayerActive(int k, int i, bool on, bool withChildren) const;
};
