#pragma once
// The card page built from its template on the real loop, with the in-memory store, test fingers
// and a sound recorder.
#include <gtest/gtest.h>

#include <string>

#include "bridge/BuyCoinsTips.h"
#include "content/UiContent.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Scene.h"
#include "engine/store/Prefs.h"
#include "shop/CardItemSrollView.h"
#include "shop/CardUI.h"
#include "tests/support/SceneQuery.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

void RegisterShopPagesContent();

namespace cardtest {

using namespace engine;
using GM = GameManager;

inline int StoredCoins() { return Prefs::GetInt(GameData::PLAYER_CONIS, -12345); }
inline int StoredBet() { return Prefs::GetInt(GameData::BET_COINS, -12345); }
inline int StoredBox(int k) { return Prefs::GetInt(GameData::CAR_BOX + std::to_string(k), -12345); }

using testsupport::Centre;
using testsupport::FindDeep;

// Records the shop root's handlers as the shop controller would receive them.
class ShopStandIn : public Behaviour {
public:
    ShopStandIn() {
        OnMessage("ShopContinueButtonUIOnClick", &ShopStandIn::Continue);
        OnMessage("CoinsTipsBuyOnClick", &ShopStandIn::Buy);
        OnMessage("CoinsTipsNoOnClick", &ShopStandIn::No);
    }
    void Continue() { calls.push_back("ShopContinueButtonUIOnClick"); }
    void Buy() { calls.push_back("CoinsTipsBuyOnClick"); }
    void No() { calls.push_back("CoinsTipsNoOnClick"); }
    std::vector<std::string> calls;
};

class CardPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiContent();
        RegisterShopPagesContent();
        GM::carBox = {-1, -1, -1};
        GM::playerBetNum = 0;
        GM::cardCostAll = 0;
        GM::inShopType = 1;
        // A prompt left open by an earlier test of the same process must not freeze this one.
        BuyCoinsTips::SetShopDialogState(false);
        MySingleTouchPointButton::isDialogState = false;
        CardItemSrollView::isDialogState = false;
        GameData::SaveShowTutorials(1);  // the first-time tips were seen
    }

    // Stores the purse, then opens the page and runs its first frame.
    void Open(int coins) {
        GameData::SaveConis(coins);
        GM::playerConis = coins;
        page = Instantiate("CardUI");
        ASSERT_NE(page, nullptr);
        ui = page->GetComponent<CardUI>();
        list = page->GetComponentInChildren<CardItemSrollView>();
        ASSERT_TRUE(ui && list);
        u.Step();
    }

    void Tap(int card) { SendMessage(page, "CardItemOnClick", card); }

    // A finger down and up on a point, through the real loop.
    void TouchAt(Vector2 p, int frames = 1) {
        u.fingers->Down(0, p);
        u.Step(frames);
        u.fingers->Lift(0, p);
        u.Step();
    }

    std::shared_ptr<Texture> SlotTexture(int slot) const {
        return ui->BoxCardIcon[static_cast<size_t>(slot)]->GetComponent<ScreenImage>()->texture;
    }

    uitest::UiWorld u;
    GameObject* page = nullptr;
    CardUI* ui = nullptr;
    CardItemSrollView* list = nullptr;
};

}  // namespace cardtest
