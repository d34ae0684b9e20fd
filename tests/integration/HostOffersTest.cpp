// The game asks its host once what it serves, and offers only that: the desktop's host serves no
// store, video, rating or other games, so their buttons and the rating prompt are not there and
// the rows they stood in close up; the Android side (the scripted host) keeps every offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "bridge/DesktopHostRules.h"
#include "content/Content.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/RaceCommand.h"
#include "core/SceneNames.h"
#include "core/ShopMessenger.h"
#include "engine/android/Bridge.h"
#include "engine/android/ScriptedHost.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/store/Prefs.h"
#include "host/DesktopHost.h"
#include "race/CarGameLogic.h"
#include "race/GameScenceState.h"
#include "race/RaceReport.h"
#include "shop/ShopScreenManger.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/PlayScript.h"
#include "tests/support/Processes.h"
#include "ui/MySingleTouchPointButton.h"

namespace {

using engine::GameObject;

struct HostKind {
    const char* name;
    bool offers;  // the Android side serves everything; the desktop nothing of the four
};
const HostKind kHosts[] = {{"the Android side", true}, {"the desktop", false}};
void PrintTo(const HostKind& kind, std::ostream* os) { *os << kind.name; }

void Install(const HostKind& kind) {
    if (kind.offers) {
        engine::android::Bridge::SetHost(std::make_unique<engine::android::ScriptedHost>());
    } else {
        host::DesktopHost::Options options;
        options.port = testsupport::FreeUdpPort();  // no room service there: none is needed here
        options.game = DesktopHostRules();
        engine::android::Bridge::SetHost(std::make_unique<host::DesktopHost>(options));
    }
}

// Shown: the object is there and on.
bool Shown(const char* name) {
    const GameObject* g = GameObject::Find(name);
    return g && g->activeInHierarchy();
}

engine::Rect RectOf(const char* name) {
    const GameObject* g = GameObject::Find(name);
    EXPECT_NE(g, nullptr) << name;
    return g ? g->GetComponent<engine::ScreenImage>()->GetScreenRect() : engine::Rect{};
}

class HostOffers : public ::testing::TestWithParam<HostKind> {
protected:
    testsupport::HeadlessWorld world;
    void SetUp() override {
        engine::Screen::SetSize(800, 480);
        GameManager::InitScreenScale(800, 480);
        RegisterContent();
    }
    void TearDown() override {
        engine::android::Bridge::Reset();
        GameManager::currentActivity = false;
    }
    void Boot(const HostKind& kind) {
        Install(kind);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
        world.Step(5);
        ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
        EXPECT_EQ(GameManager::offers.store, kind.offers);
        EXPECT_EQ(GameManager::offers.video, kind.offers);
        EXPECT_EQ(GameManager::offers.rating, kind.offers);
        EXPECT_EQ(GameManager::offers.otherGames, kind.offers);
    }
};

// The main screen's bottom row: MORE GAMES and RATE only where the host has them; what is left
// spreads over the row without overlapping and inside the screen.
TEST_P(HostOffers, TheMainScreenOffersOtherGamesAndRatingOnlyWhereTheHostHasThem) {
    {
        const HostKind& kind = GetParam();
        Boot(kind);
        EXPECT_EQ(Shown("MoreGameButtonUI"), kind.offers);
        EXPECT_EQ(Shown("RateButtonUI"), kind.offers);
        std::vector<engine::Rect> row;
        for (const char* name : {"OptionsButtonUI", "MoreGameButtonUI", "RateButtonUI", "ShopButtonUI"})
            if (Shown(name)) row.push_back(RectOf(name));
        ASSERT_EQ(row.size(), kind.offers ? 4u : 2u);
        std::sort(row.begin(), row.end(), [](const engine::Rect& a, const engine::Rect& b) { return a.x < b.x; });
        for (size_t k = 0; k < row.size(); ++k) {
            EXPECT_GE(row[k].xMin(), 0.0f);
            EXPECT_LE(row[k].xMax(), 800.0f);
            if (k > 0) {
                EXPECT_GT(row[k].xMin(), row[k - 1].xMax()) << "buttons overlap";
            }
        }
    }
}

// The shop: the coin packs (the COINS button, the coin icon and the prompt's BUY), the free video.
TEST_P(HostOffers, TheShopOffersCoinPacksAndTheFreeVideoOnlyWhereTheHostHasThem) {
    {
        const HostKind& kind = GetParam();
        Boot(kind);
        GameManager::inShopType = 0;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kShop));
        world.Step(60);
        auto* shop = GameObject::FindObjectOfType<ShopScreenManger>();
        ASSERT_NE(shop, nullptr);
        ASSERT_EQ(ShopMessenger::GetCurrentState(), SHOPSTATE::SHOP_MAIN_STATE);
        EXPECT_EQ(Shown("ShopCashButtonUI"), kind.offers);
        EXPECT_EQ(Shown("MoneyAddIconUI"), kind.offers);
        EXPECT_EQ(Shown("VideoAdsControl"), kind.offers);
        // Without the coin packs the car and card buttons close up about the middle.
        const float middle = (RectOf("ShopCarButtonUI").center().x + RectOf("ShopCardButtonUI").center().x) * 0.5f;
        EXPECT_NEAR(middle, kind.offers ? 480.0f : 400.0f, 1.0f);
        // The car page and the upgrade page move the video button; it stays away where there is none.
        shop->ShopCarButtonUIOnClick();
        shop->ShopUpgradeButtonUIOnClick();
        world.Step(2);
        EXPECT_EQ(Shown("VideoAdsControl"), kind.offers);

        // Short of coins: the prompt offers coin packs only where a store sells them.
        shop->BuyCoinsTips();
        world.Step(2);
        ASSERT_TRUE(Shown("BuyCoinsTips"));
        EXPECT_EQ(Shown("CoinsTipsBuy"), kind.offers);
        ASSERT_TRUE(Shown("CoinsTipsNo"));
        // Its one button (NO, or OK without a store) closes it and gives the shop back.
        const engine::Vector2 no = RectOf("CoinsTipsNo").center();
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1,
                                    "0 touch 0 " + std::to_string(no.x) + " " + std::to_string(no.y) + "\n2 lift 0\n");
        world.Step(30);
        EXPECT_FALSE(Shown("BuyCoinsTips"));
        EXPECT_FALSE(ShopScreenManger::isDialogState);
        EXPECT_FALSE(MySingleTouchPointButton::isDialogState);
        EXPECT_EQ(ShopMessenger::GetCurrentState(), SHOPSTATE::CAR_UPGRADE_STATE);
    }
}

// A graded career race after the first level: the rating prompt and the results' RATE button
// come only where the host has a store page to rate the game on.
TEST_P(HostOffers, TheRatingPromptAndRateButtonComeOnlyWhereTheHostHasAStorePage) {
    using State = GameScenceState::GameState;
    struct AutopilotOff {
        ~AutopilotOff() { CarGameLogic::autopilot = false; }
    } off;
    {
        const HostKind& kind = GetParam();
        engine::Prefs::DeleteAll();
        CarGameLogic::autopilot = true;
        engine::Random::InitState(7);
        Boot(kind);
        GameData::SaveFpsTips();
        GameData::SaveLevelUnlock(0, 1);  // the first level passed: graded races may ask
        GameData::SaveOwnCar(0xFF);
        GameData::SaveSelectCar(7);  // the fastest car, for a grade
        PrepareRace(*ParseRaceSpec("career:0"));
        engine::SceneManager::LoadScene(Scenes::kLoader);
        RaceReport::Begin();
        for (int i = 0; i < 60 * 60 * 10 && GameScenceState::GetCurrentState() != State::GAME_SHOW_FINISH_RESULT_STATE;
             ++i)
            world.Step(1);
        ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_SHOW_FINISH_RESULT_STATE);
        GameObject* g = GameObject::FindWithTag("CarGameLogic");
        ASSERT_NE(g, nullptr);
        auto* logic = g->GetComponent<CarGameLogic>();
        ASSERT_LE(logic->finishGetGradeLevel, 2) << "a graded race";
        EXPECT_EQ(Shown("RateButtonUI"), kind.offers);
        world.StepSeconds(4.0);  // past the prompt's 1 to 3 s
        EXPECT_EQ(static_cast<bool>(logic->PopDialog), kind.offers);
        EXPECT_EQ(Shown("FiveStarTips"), kind.offers);
        EXPECT_EQ(MySingleTouchPointButton::isDialogState, kind.offers) << "the results take input";
        MySingleTouchPointButton::isDialogState = false;
    }
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostOffers, ::testing::ValuesIn(kHosts),
                         [](const ::testing::TestParamInfo<HostKind>& info) {
                             return std::string(info.param.offers ? "Android" : "Desktop");
                         });

}  // namespace
