#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/Catalogue.h"
#include "engine/math/Color.h"
#include "ui/ScrollSupport.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/Object.h"
#include "ui/SceneLock.h"
#include "ui/SpringScroll.h"

namespace engine {
class Camera;
class GameObject;
class ScreenImage;
}  // namespace engine
class ShowNum;

// The ten race cards: price in coins and the line that describes each, by card id.
namespace CardTable {
inline constexpr int CARD_COUNT = Catalogue::kCards;
inline constexpr std::array<int, CARD_COUNT> kCoins{1500, 5000, 2500, 5000, 5000, 1500, 2000, 1500, 1500, 2000};
inline const std::array<std::string, CARD_COUNT> kDes{
    "Enhance TIREs temporarily.",
    " Fill the nitrogen bar up at initial.",
    "Put you at the 1st position to start.",
    "Increase TOP SPEED by 5 percent.",
    "Increase ACCELERATION by 10 percent.",
    "Add 1 lap in TIME TRIAL mode.",
    "Add 5 extra seconds at every checkpoint.",
    "Enhance HANDLING temporarily.",
    "Double the money you pick up.",
    "Double the nitrogen you pick up.",
};
inline bool Valid(int id) { return id >= 0 && id < CARD_COUNT; }
}  // namespace CardTable

// The card page's vertical list: at most seven cards show around smoothValue, lower ids above; a
// tap on a card sends "CardItemOnClick" with its id to ReciveMessageObject; a thumb on the right
// follows the position.
class CardItemSrollView : public SpringScroll {
public:
    // While raised the list neither moves nor takes touches (a buy-coins prompt opened by a card).
    static inline SceneLock isDialogState;

    std::vector<engine::Ref<engine::GameObject>> changeTextureObject1;  // per card, its first image
    std::vector<engine::Ref<engine::GameObject>> changeTextureObject2;  // per card, its second image
    std::vector<engine::Ref<engine::GameObject>> CardScrollViewItemSelect;  // per card, the "in a slot" mark
    std::vector<engine::Ref<ShowNum>> CardCoinsScripts;                  // per card, its price
    engine::Ref<engine::GameObject> ReciveMessageObject;
    engine::Ref<engine::GameObject> Slider;  // the thumb (a screen image)
    engine::Rect OrginPixelInset;
    ScreenPixels sliderScreen_;  // the screen OrginPixelInset was taken on
    engine::Ref<engine::Camera> RenderCam;
    int previsousIndex = -1;
    engine::Color activatedColor{0.28125f, 0.28125f, 0.28125f, 0.5f};
    engine::Color normalColor{0.5f, 0.5f, 0.5f, 0.5f};
    const std::string kickName = "CardItemOnClick";
    std::array<int, CardTable::CARD_COUNT> cardcoins = CardTable::kCoins;
    std::array<std::string, CardTable::CARD_COUNT> cardDes = CardTable::kDes;

    void MyInit();
    void ShowItem();
    void ActiveScrollViewItem(int index, engine::GameObject* obj, float offset, float scale);
    void Press(bool isPress) override;
    // A hold that ended unseen leaves no pressed look and no pending card.
    void PressLost() override;
    bool isContainObject();
    // Inside RenderCam's pixel rect, and strictly inside mArea's image as that camera draws it.
    bool inArea(const engine::Vector2& position, const engine::GameObject* mArea) const;
    bool inAreaNormal(const engine::Vector2& position, const engine::GameObject* mArea) const;
    void UpdateSlider();

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    // Items the scene data really provides (itemsLen, bounded by every per-card list).
    int ItemCount() const;
    void Tint(int index, const engine::Color& color);
    bool warnedLimits_ = false;
};
