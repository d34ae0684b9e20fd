// The coin-pack page on the real loop: a tap asks the Android side for the pack, the purchase is
// credited when the Android side reports it, and nothing happens without one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/UiContent.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/android/Bridge.h"
#include "engine/android/ScriptedHost.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Scene.h"
#include "engine/store/Prefs.h"
#include "shop/CashItemSrollView.h"
#include "shop/CashUI.h"
#include "tests/ui/UiTestSupport.h"

// Drives the coin-pack page with scripted finger touches and checks both ends of a purchase.
// Open() sets up the scripted host, the stored coins, the game manager and the page, in that
// order, and each test then touches packs by index. Going out, a tap shows up as a callBilling
// call recorded by the host. Coming back, the test sends a callback to the GameManager object and
// looks at the stored coins, the static playerConis and the ConsumeFinished count.
void RegisterShopPagesContent();

namespace {

using namespace engine;
using engine::android::ScriptedHost;
using GM = GameManager;

class CashPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiContent();
        RegisterShopPagesContent();
    }
    void TearDown() override {
        // ConsumeFinished is static and its listener captures this fixture, so it must be emptied
        // before the fixture is destroyed; otherwise a later purchase would call into a dead
        // object.
        GM::ConsumeFinished.Clear();
        android::Bridge::Reset();
    }

    // The game manager (with or without an Android side), then the page.
    void Open(bool withHost, int coins) {
        if (withHost) {
            auto owned = std::make_unique<ScriptedHost>();
            // The raw pointer is taken before the move, because owned is null afterwards and the
            // bridge holds the host from then on.
            host = owned.get();
            android::Bridge::SetHost(std::move(owned));
        }
        GameData::SaveConis(coins);
        // The object's name matters: SendCallback addresses its reports to "GameManager".
        GameObject::Create("GameManager").AddComponent<GameManager>();
        GM::ConsumeFinished.Add(this, [this] { ++credited; });
        page = Instantiate("CashUI");
        ASSERT_NE(page, nullptr);
        list = page->GetComponentInChildren<CashItemSrollView>();
        ASSERT_NE(list, nullptr);
        u.Step();
        // Calls made while the page starts up are dropped, so Purchases() holds only what the
        // test's own touches caused.
        if (host) host->Clear();
    }

    Vector2 PackCentre(int pack) const {
        const Rect r = list->changeTextureObject1[static_cast<size_t>(pack)]->GetComponent<ScreenImage>()->GetScreenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }

    void TapPack(int pack) {
        // The point is worked out once, so press and lift land on the same spot. The step between
        // them puts them in separate frames, and a whole tap takes two.
        const Vector2 p = PackCentre(pack);
        u.fingers->Down(0, p);
        u.Step();
        u.fingers->Lift(0, p);
        u.Step();
    }

    std::vector<std::string> Purchases() const {
        std::vector<std::string> ids;
        if (!host) return ids;
        // The product id is the first argument; a call without one, or with another type there,
        // throws and fails the test.
        for (const auto& call : host->CallsTo("callBilling")) ids.push_back(std::get<std::string>(call.args.at(0)));
        return ids;
    }

    int Clicks() const {
        int n = 0;
        for (AUDIO_NAME a : u.sounds->played) n += a == AUDIO_NAME::ButtonPress;
        return n;
    }

    uitest::UiWorld u;
    // Not owned, and null after Open(false, ...), so helpers check it before use.
    ScriptedHost* host = nullptr;
    GameObject* page = nullptr;
    CashItemSrollView* list = nullptr;
    int credited = 0;
};

}  // namespace

TEST_F(CashPageTest, EachPackAsksTheStoreForItsOwnId) {
    Open(true, 0);
    ASSERT_TRUE(GM::currentActivity);
    EXPECT_EQ(CashUI::GOODS_ID, GM::GOODS_ID);  // a purchase is credited by the manager's list
    // The packs are tapped out of order, so an id chosen by tap count instead of pack index would
    // fail: the first tap, pack 2, must give torvane_999.
    for (int pack : {2, 0, 5, 1, 4, 3}) TapPack(pack);
    EXPECT_EQ(Purchases(), (std::vector<std::string>{"torvane_999", "torvane_199", "torvane_9999", "torvane_499",
                                                     "torvane_4999", "torvane_1999"}));
    EXPECT_EQ(Clicks(), 6);
}

TEST_F(CashPageTest, APurchaseIsCreditedOnlyWhenTheAndroidSideReportsIt) {
    Open(true, 300);
    TapPack(2);
    ASSERT_EQ(Purchases().size(), 1u);
    EXPECT_EQ(Prefs::GetInt(GameData::PLAYER_CONIS, -1), 300);  // nothing before the report
    host->SendCallback("GameManager", "purchaseFailed", "");
    u.Step();
    EXPECT_EQ(Prefs::GetInt(GameData::PLAYER_CONIS, -1), 300);
    EXPECT_EQ(credited, 0);
    host->SendCallback("GameManager", "onConsumeFinished", "torvane_999");
    u.Step();
    // 300 + 120000 = 120300, expected both in the store and in the running game's copy.
    EXPECT_EQ(Prefs::GetInt(GameData::PLAYER_CONIS, -1), 300 + 120000);
    EXPECT_EQ(GM::playerConis, 300 + 120000);
    EXPECT_EQ(credited, 1);
}

TEST_F(CashPageTest, WithoutAnAndroidSideATapOnlyClicks) {
    Open(false, 700);
    EXPECT_FALSE(GM::currentActivity);
    TapPack(0);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(Prefs::GetInt(GameData::PLAYER_CONIS, -1), 700);
    EXPECT_EQ(credited, 0);
}

TEST_F(CashPageTest, ADoubleTapBuysOnce) {
    Open(true, 0);
    TapPack(1);
    TapPack(1);  // a few frames later: the same purchase
    EXPECT_EQ(Purchases().size(), 1u);
    TapPack(3);  // another pack is its own purchase
    EXPECT_EQ(Purchases().size(), 2u);
    // At 60 frames a second, 70 frames last about 1.17 s.
    u.Step(70);  // more than a second later the same pack may be bought again
    TapPack(1);
    EXPECT_EQ(Purchases(), (std::vector<std::string>{"torvane_499", "torvane_1999", "torvane_499"}));
}

TEST_F(CashPageTest, ADragThatStartsOnAPackBuysNothing) {
    Open(true, 0);
    const Vector2 from = PackCentre(4);
    u.fingers->Down(0, from);
    u.Step();
    // Eight moves of 12 pixels end 96 pixels to the right, exactly where the finger then lifts.
    for (int i = 1; i <= 8; ++i) {
        u.fingers->Move(0, {from.x + 12.0f * i, from.y});
        u.Step();
    }
    u.fingers->Lift(0, {from.x + 96.0f, from.y});
    u.Step();
    EXPECT_TRUE(Purchases().empty());
    EXPECT_EQ(Clicks(), 0);
    // The pack must not keep its pressed colour once the touch has turned into a drag.
    EXPECT_EQ(list->changeTextureObject1[4]->GetComponent<ScreenImage>()->color, list->normalColor);
}

// The window lost the focus with the mouse held on a pack: the cancelled touch asks the store for
// nothing; the next tap buys as usual.
TEST_F(CashPageTest, ACancelledTouchOnAPackBuysNothing) {
    Open(true, 0);
    const Vector2 p = PackCentre(2);
    u.fingers->Down(0, p);
    u.Step(3);
    u.fingers->Cancel(0, p);
    u.Step(3);
    EXPECT_TRUE(Purchases().empty());
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(list->changeTextureObject1[2]->GetComponent<ScreenImage>()->color, list->normalColor);
    TapPack(2);
    EXPECT_EQ(Purchases(), (std::vector<std::string>{"torvane_999"}));
}

TEST_F(CashPageTest, PackTapsAreIgnoredWhileAVideoDialogIsOpen) {
    Open(true, 0);
    CashItemSrollView::isDialogState = true;
    TapPack(2);
    EXPECT_TRUE(Purchases().empty());
    // The flag is static and would outlive this test. The checks above are EXPECTs, which carry on
    // after a failure, so this reset is still reached.
    CashItemSrollView::isDialogState = false;
    TapPack(2);
    EXPECT_EQ(Purchases().size(), 1u);
}

TEST_F(CashPageTest, UnknownPackIdsAreIgnored) {
    Open(true, 0);
    // The message goes straight to the page, since no touch can produce these ids: valid packs are
    // 0 to 5, so -1 and 6 sit just outside either end.
    for (int id : {-1, 6, 99}) SendMessage(page, "CashItemOnClick", id);
    EXPECT_TRUE(Purchases().empty());
}
