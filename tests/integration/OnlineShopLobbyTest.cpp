// The shop's car page as the lobby of an online match: continue asks for a match, back gives it up.
// The real shop scene with a scripted Android side that records the calls.
#include <memory>

#include "engine/android/Bridge.h"
#include "engine/android/ScriptedHost.h"
#include "tests/shop/ShopFixture.h"

namespace {

class OnlineShopLobbyTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        auto owned = std::make_unique<engine::android::ScriptedHost>();
        host = owned.get();
        engine::android::Bridge::SetHost(std::move(owned));
        GameManager::currentActivity = true;
    }
    void TearDown() override {
        GameManager::currentActivity = false;
        engine::android::Bridge::Reset();
    }
    engine::android::ScriptedHost* host = nullptr;
};

TEST_F(OnlineShopLobbyTest, BackAfterContinueLeavesTheMatchItAskedFor) {
    GameMode::SetGameMode(GameMode::Mode::ONLINE_MATCH);
    GameManager::onlineType = 0;
    Open(1);
    ASSERT_TRUE(On(shop->ContinueBtn));
    Tap(*shop->ContinueBtn);
    Tap(*shop->ContinueBtn); // a second, impatient click
    ASSERT_EQ(host->CallsTo("startQuickGame").size(), 2u);
    EXPECT_TRUE(host->CallsTo("leaveRoom").empty());

    // The car page's back button, top left.
    Play("0 touch 0 64 441\n2 lift 0\n");
    world.Step(20);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu") << "the shop was left";
    EXPECT_EQ(host->CallsTo("leaveRoom").size(), 1u) << "a player in the menu must not be put in a room";
}

TEST_F(OnlineShopLobbyTest, BackFromAnOfflineShopVisitLeavesNoRoom) {
    Open(1);
    Play("0 touch 0 64 441\n2 lift 0\n");
    world.Step(20);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu") << "the shop was left";
    EXPECT_TRUE(host->CallsTo("leaveRoom").empty());
}

}  // namespace
