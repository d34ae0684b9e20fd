// The free video of the shop on a desktop, whose Android side never has a video: however the
// waiting dialog goes, the player is told so, and the coins stay as they were.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bridge/DesktopHostRules.h"
#include "bridge/NoticeToast.h"
#include "bridge/VideoAdsControl.h"
#include "bridge/VideoOnTheWayDialog.h"
#include "engine/android/Bridge.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenText.h"
#include "host/DesktopHost.h"
#include "tests/shop/ShopFixture.h"
#include "tests/support/Processes.h"

namespace {

using engine::GameObject;

// Plays the shop's free video against the desktop host, which has none to show. A tap on the video
// control opens a waiting dialog, and each case leaves it another way: by its button, by the back
// key or by letting its time run out. The notice must then be on screen, both dialog flags
// cleared, and page and purse unchanged. Drawn finds the notice by its exact text in a freshly
// gathered frame.
bool Drawn(const std::string& text) {
    for (const auto& item : engine::RenderSystem::Gather().screen)
        if (item.text && item.text->isDrawn() && item.text->text == text) return true;
    return false;
}

class ShopVideoOnDesktop : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // The counter is static, so a reward left pending by another test could otherwise be
        // credited here.
        VideoAdsControl::pendingRewards = 0;
        host::DesktopHost::Options options;
        options.port = testsupport::FreeUdpPort();  // no room service there
        options.game = DesktopHostRules();
        engine::android::Bridge::SetHost(std::make_unique<host::DesktopHost>(options));
    }
    // The bridge is global and owns the host, so it is reset before the next test.
    void TearDown() override { engine::android::Bridge::Reset(); }
};

TEST_F(ShopVideoOnDesktop, EveryWayOutOfTheWaitingDialogSaysNoVideoIsAvailable) {
    // Ties the game's notice to the host's own phrase, so a change to only one of them is caught.
    ASSERT_NE(std::string(VideoOnTheWayDialog::NO_VIDEO_TEXT).find(host::DesktopHost::kNotAvailable),
              std::string::npos);
    enum class Way { OkButton, BackKey, Timeout };
    struct Case {
        const char* what;
        Way way;
    };
    const Case cases[] = {
        {"its OK button", Way::OkButton},
        {"the back key", Way::BackKey},
        {"waiting it out", Way::Timeout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty store, so nothing carries over from the one before.
        engine::Prefs::DeleteAll();
        Coins(2000);
        Open(0);
        world.StepSeconds(NoticeToast::SHOW_SECONDS + 0.5);  // nothing left on screen from the case before
        ASSERT_FALSE(Drawn(VideoOnTheWayDialog::NO_VIDEO_TEXT));
        const SHOPSTATE page = State();

        Tap(*shop->VideoAdsControlObject);
        GameObject* dialog = GameObject::Find("VideoOnTheWayDialog");
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(ShopScreenManger::isDialogState);
        // Makes the later check meaningful: the notice has to come from closing the dialog, not
        // from the tap.
        EXPECT_FALSE(Drawn(VideoOnTheWayDialog::NO_VIDEO_TEXT)) << "not before the dialog goes";

        switch (c.way) {
            case Way::OkButton: Tap("VideoOnTheWayOK"); break;
            case Way::BackKey: BackKey(); break;
            case Way::Timeout: world.StepSeconds(VideoOnTheWayDialog::OPEN_SECONDS + 0.5); break;
        }
        // Gives the closed dialog a frame to disappear and the notice a frame to show.
        world.Step();
        EXPECT_EQ(GameObject::Find("VideoOnTheWayDialog"), nullptr);
        EXPECT_TRUE(Drawn(VideoOnTheWayDialog::NO_VIDEO_TEXT));
        EXPECT_FALSE(ShopScreenManger::isDialogState);
        EXPECT_FALSE(MySingleTouchPointButton::isDialogState);
        EXPECT_EQ(State(), page) << "the dialog took the input, not the page under it";
        EXPECT_EQ(GameManager::playerConis, 2000);
        // The purse in memory and the stored one are checked separately, since either could change
        // alone.
        EXPECT_EQ(StoredCoins(), 2000);
    }
}

}  // namespace
