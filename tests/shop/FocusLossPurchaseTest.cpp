// The mouse held on a purchase while the window loses the focus (alt-tab): the SDL backend cancels
// the held touch, and a cancelled touch buys nothing. The real shop, the real SDL event queue.
#include <gtest/gtest.h>

#ifdef TORVANE_WINDOW
#include <SDL.h>

#include "engine/input/sdl/SdlInput.h"
#include "shop/CardItemSrollView.h"
#include "shop/CardUI.h"
#include "tests/shop/ShopFixture.h"
#include "tests/support/SdlEvents.h"

namespace {

using S = SHOPSTATE;

class FocusLossPurchase : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    void TearDown() override {
        engine::Input::Reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    void UseSdl() { engine::Input::SetBackend(std::make_unique<engine::SdlInputBackend>()); }

    // The mouse at a screen point (pixels from the bottom-left), in SDL's window coordinates.
    static void Mouse(Uint32 type, engine::Vector2 p) {
        testsupport::PushMouseEvent(type, static_cast<int>(p.x), engine::Screen::height() - 1 - static_cast<int>(p.y));
    }
    static void Window(Uint8 what) { testsupport::PushWindowEvent(what); }
    // Presses the mouse on the object, switches to another window, comes back and waits.
    void AltTabWhileHeld(const engine::GameObject& g) {
        Mouse(SDL_MOUSEBUTTONDOWN, Centre(g));
        world.Step(5);
        Window(SDL_WINDOWEVENT_FOCUS_LOST);
        world.Step(10);
        Window(SDL_WINDOWEVENT_FOCUS_GAINED);
        world.Step(30);
    }
    void Click(const engine::GameObject& g) {
        Mouse(SDL_MOUSEBUTTONDOWN, Centre(g));
        world.Step(2);
        Mouse(SDL_MOUSEBUTTONUP, Centre(g));
        world.Step(30);
    }
};

TEST_F(FocusLossPurchase, AltTabWithTheMouseHeldOnAPurchaseBuysNothing) {
    enum class What { Car, Upgrade, Card };
    const struct {
        const char* name;
        What what;
        int price;
    } cases[] = {
        {"a car", What::Car, ShopScreenManger::CarTypePrice[1]},
        {"an upgrade", What::Upgrade, ShopScreenManger::carTypeUpdateNeedMoneyLevel[0][0][0]},
        {"a card", What::Card, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Prefs::DeleteAll();
        GameData::SaveShowTutorials(1);
        Coins(100000);
        GameManager::carBox = {-1, -1, -1};
        OpenOn(1, c.what == What::Car ? 1 : 0);
        world.Step(60);
        engine::GameObject* buy = nullptr;
        switch (c.what) {
            case What::Car: buy = shop->BuyBtn.get(); break;
            case What::Upgrade:
                Tap("ShopUpgradeButtonUI");
                buy = engine::GameObject::Find("UpdateBtn");
                break;
            case What::Card: {
                Tap("ShopContinueButtonUI");
                world.Step(5);
                auto* list = shop->CardUI ? shop->CardUI->GetComponentInChildren<CardItemSrollView>() : nullptr;
                ASSERT_NE(list, nullptr);
                buy = list->changeTextureObject1[3].get();
                break;
            }
        }
        const S page = State();
        ASSERT_NE(buy, nullptr);
        ASSERT_TRUE(buy->activeInHierarchy());
        UseSdl();
        AltTabWhileHeld(*buy);
        EXPECT_EQ(StoredCoins(), 100000) << "alt-tab with the mouse held bought it";
        EXPECT_EQ(GameManager::playerConis, 100000);
        EXPECT_EQ(State(), page);
        // Back in the window, a plain click buys it.
        Click(*buy);
        EXPECT_EQ(StoredCoins(), 100000 - c.price);
        engine::Input::Reset();
    }
}

}  // namespace
#endif
