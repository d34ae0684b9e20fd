// On a desktop, calls that need a phone's services say so on screen instead of staying silent.
#include <algorithm>

#include "bridge/DesktopHostRules.h"
#include "bridge/NoticeToast.h"
#include "bridge/VideoOnTheWayDialog.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenText.h"
#include "host/DesktopHost.h"
#include "tests/bridge/VideoAdsTestSupport.h"
#include "tests/menu/MainMenuFixture.h"
#include "tests/support/Processes.h"

namespace {

// The texts the cameras draw in this frame.
std::vector<std::string> DrawnTexts() {
    std::vector<std::string> texts;
    for (const auto& item : engine::RenderSystem::Gather().screen)
        if (item.text && item.text->isDrawn()) texts.push_back(item.text->text);
    return texts;
}

// Compares whole texts, so a longer text that merely contains the wanted one does not count.
bool Drawn(const std::string& text) {
    const auto texts = DrawnTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class DesktopNoticeTest : public menutest::MainMenuFixture {
protected:
    void SetUp() override {
        MainMenuFixture::SetUp();
        // The desktop's own Android side, with no room service to reach.
        host::DesktopHost::Options options;
        options.port = testsupport::FreeUdpPort();
        options.game = DesktopHostRules();
        engine::android::Bridge::SetHost(std::make_unique<host::DesktopHost>(options));
    }
    void TearDown() override {
        GameManager::currentActivity = false;
        engine::android::Bridge::Reset();
    }
};

// The desktop offers neither (the menu has no such buttons); a call that comes anyway is answered
// as a phone without them would.
TEST_F(DesktopNoticeTest, MoreGamesAndRateAskedAnywaySayTheyAreNotAvailable) {
    Boot();
    for (auto call : {&GameManager::DirectToMoreGame, &GameManager::DirectToMarket}) {
        ASSERT_FALSE(Drawn(host::DesktopHost::kNotAvailable));
        call();
        world.Step(2);
        EXPECT_TRUE(Drawn(host::DesktopHost::kNotAvailable));
        // It goes by itself after a few seconds.
        world.StepSeconds(NoticeToast::SHOW_SECONDS + 0.5);
        EXPECT_FALSE(Drawn(host::DesktopHost::kNotAvailable));
    }
}

TEST_F(DesktopNoticeTest, APackThatCannotBeBoughtFailsAndSaysSo) {
    Boot();
    const int coins = GameManager::playerConis;
    GameManager::CallBilling(GameManager::GOODS_ID[2]);
    world.Step(2);
    EXPECT_TRUE(Drawn(host::DesktopHost::kNotAvailable));
    EXPECT_EQ(GameManager::playerConis, coins);
}

}  // namespace

using namespace videotest;

TEST_F(VideoFixture, AWaitingDialogThatFindsNoVideoSaysSo) {
    Open(0);
    TapButton();
    ASSERT_NE(Dialog("VideoOnTheWayDialog"), nullptr);
    // While the dialog is still waiting there must be no notice, so the text found at the end can
    // only have come up later.
    EXPECT_EQ(NoticeToast::Current(), "");
    // Limits the wait to ten seconds of game time. A dialog that stays open then fails the text
    // check instead of hanging the run.
    const float opened = Time::time();
    while (Dialog("VideoOnTheWayDialog") && Time::time() - opened < 10.0f) u.Step();
    EXPECT_EQ(NoticeToast::Current(), VideoOnTheWayDialog::NO_VIDEO_TEXT);
}
