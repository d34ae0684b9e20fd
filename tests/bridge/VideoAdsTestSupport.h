/*
 * Puts the rewarded-video button in a small running world so that tests can tap it and read what
 * it did. InstallHost places a scripted host behind the bridge, and Open stores the coins, builds
 * the game manager and the button and runs one frame. TapButton then feeds a press and a lift
 * through the test fingers. A test that wants a host calls InstallHost before Open, since Open
 * already steps a frame and clears the host afterwards. Without a host the call queries simply
 * come back empty.
 */
#pragma once
// The rewarded-video button on the real loop, with its dialogs from their templates, the test
// fingers, and an optional scripted Android side.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/BuyCoinsTips.h"
#include "bridge/VideoAdsControl.h"
#include "bridge/VideoRewardDialog.h"
#include "content/UiContent.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/android/Bridge.h"
#include "engine/android/ScriptedHost.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/store/Prefs.h"
#include "shop/CashItemSrollView.h"
#include "tests/support/SceneQuery.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/MySingleTouchPointButton.h"

void RegisterShopPagesContent();

namespace videotest {

using namespace engine;
using engine::android::ScriptedHost;
using GM = GameManager;

// The three flags a video dialog raises over the shop.
inline bool ModalFlags() {
    // True when all three flags are up. This is not the opposite of NoModalFlag: with one or two
    // flags raised, both functions return false.
    return BuyCoinsTips::ShopDialogState() && MySingleTouchPointButton::isDialogState && CashItemSrollView::isDialogState;
}
inline bool NoModalFlag() {
    return !BuyCoinsTips::ShopDialogState() && !MySingleTouchPointButton::isDialogState &&
           !CashItemSrollView::isDialogState;
}

using testsupport::Centre;
using testsupport::FindDeep;

class VideoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiContent();
        RegisterShopPagesContent();
        // The count is static and would otherwise carry over from the test before.
        VideoAdsControl::pendingRewards = 0;
    }
    void TearDown() override {
        // Open adds a handler that captures this fixture, so the static event must be emptied
        // before the fixture is destroyed.
        GM::ConsumeFinished.Clear();
        GM::onVideoCompletedA.Clear();
        GM::onFetchCompletedA.Clear();
        GM::onVideoStartedA.Clear();
        android::Bridge::Reset();
    }

    ScriptedHost& InstallHost() {
        auto owned = std::make_unique<ScriptedHost>();
        // The raw pointer is taken before the move, which leaves `owned` empty; from then on the
        // bridge owns the host.
        host = owned.get();
        android::Bridge::SetHost(std::move(owned));
        host->Answer("canShowPlumeAds", false);
        return *host;
    }

    // The game manager, then the video button as the shop scene places it; runs its first frame.
    void Open(int coins) {
        GameData::SaveConis(coins);
        GameObject::Create("GameManager").AddComponent<GameManager>();
        GM::ConsumeFinished.Add(this, [this] { ++refreshed; });
        {
            BuildScope scope;
            GameObject& g = GameObject::Create("VideoAdsControl");
            g.transform().SetLocalPosition({0.88f, 0.92f, 10});
            g.transform().SetLocalScale({0, 0, 1});
            g.AddComponent<ScreenImage>().pixelInset = {-32, -32, 64, 64};
            auto& button = g.AddComponent<MySingleTouchPointButton>();
            // The button reports to its own object, which also carries VideoAdsControl.
            button.ReciveMessage = g;
            video = &g.AddComponent<VideoAdsControl>();
            video->IconTexture = g;
            video->TextureStates = {Textures::TryFind("VideoAdsReady"), Textures::TryFind("VideoAdsWaiting")};
            button_ = &g;
        }
        // The build scope has closed by now, so the first frame sees every field set above.
        u.Step();
        if (host) host->Clear();
    }

    std::shared_ptr<Texture> Icon() const { return button_->GetComponent<ScreenImage>()->texture; }
    void TapButton() {
        const Vector2 p = Centre(button_);
        // Press and lift fall in separate frames.
        u.fingers->Down(0, p);
        u.Step();
        u.fingers->Lift(0, p);
        u.Step(15);  // the button's message follows 0.2 s after the lift
    }
    // Also 0 when no host is installed, so a test expecting no calls needs a host to prove
    // anything.
    int CallsTo(const char* method) const { return host ? static_cast<int>(host->CallsTo(method).size()) : 0; }
    std::vector<std::string> Analytics() const {
        std::vector<std::string> out;
        if (!host) return out;
        // Each entry reads "first/second/third"; std::get throws if one of the three arguments is
        // not a string.
        for (const auto& c : host->CallsTo("flurrySendMap"))
            out.push_back(std::get<std::string>(c.args[0]) + "/" + std::get<std::string>(c.args[1]) + "/" +
                          std::get<std::string>(c.args[2]));
        return out;
    }
    static GameObject* Dialog(const char* name) { return GameObject::Find(name); }

    uitest::UiWorld u;
    ScriptedHost* host = nullptr;
    VideoAdsControl* video = nullptr;
    GameObject* button_ = nullptr;
    int refreshed = 0;
};

}  // namespace videotest
