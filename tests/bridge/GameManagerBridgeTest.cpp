// The game manager's calls to the Android side and its callbacks, on the real loop with a scripted host.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/SceneNames.h"
#include "engine/store/Prefs.h"
#include "tests/bridge/BridgeFixture.h"

using namespace bridgetest;
using engine::android::Arg;
using engine::Prefs;

namespace {

class GameManagerBridgeTest : public BridgeFixture {
protected:
    // How often the preferences were flushed so far. The static_cast checks nothing, so the active
    // backend must be a MemoryPrefsBackend.
    static int saves() { return static_cast<engine::MemoryPrefsBackend*>(Prefs::backend())->saves; }
};

// Every call without a result, with the Android method it must reach and the arguments it passes.
struct CallCase {
    // Labels the failing entry through SCOPED_TRACE.
    const char* name;
    // Kept as a function so that the call runs inside the test, after the host and the boot scene
    // are set up, and not while the table is built.
    std::function<void()> call;
    const char* method;
    // Compared whole, so number, order, type and value must all match. Strings are wrapped in
    // std::string to store that alternative of the variant.
    std::vector<Arg> args;
};

// Built once at first use and shared by the test with an activity and the one without, so a new
// entry is checked both ways.
const std::vector<CallCase>& CallCases() {
    static const std::vector<CallCase> cases = {
        {"CreateBilling", [] { GM::CreateBilling(); }, "creatBilling", {}},
        {"CallBilling", [] { GM::CallBilling("torvane_999"); }, "callBilling", {std::string("torvane_999")}},
        {"DirectToMoreGame", [] { GM::DirectToMoreGame(); }, "internalDirectToMoreGame", {}},
        {"DirectToMarket", [] { GM::DirectToMarket(); }, "internalDirectToMarket", {}},
        {"UnbindService", [] { GM::UnbindService(); }, "dispose", {}},
        {"CallToatst", [] { GM::CallToatst("Sorry!, This option is not supported on this device"); },
         "internalShowTotal", {std::string("Sorry!, This option is not supported on this device")}},
        {"FlurySend", [] { GM::FlurySend("Video", "Click", "Yes"); }, "flurrySendMap",
         {std::string("Video"), std::string("Click"), std::string("Yes")}},
        {"StopWaitView", [] { GM::StopWaitView(); }, "internalHideFakeLoading", {}},
        {"showFeatureIconView", [] { GM::showFeatureIconView(); }, "internalShowFeatureIconView", {}},
        {"DisableFeatureIconView", [] { GM::DisableFeatureIconView(); }, "internalHideFeatureIconView", {}},
        {"SignInOut", [] { GM::SignInOut(); }, "SignInOut", {}},
        {"StartQuickName", [] { GM::StartQuickName(); }, "startQuickGame", {}},
        {"InvitePlayer", [] { GM::InvitePlayer(); }, "invitePlayers", {}},
        {"OpenInviteBox", [] { GM::OpenInviteBox(); }, "showInvitations", {}},
        {"LeaveRoom", [] { GM::LeaveRoom(); }, "leaveRoom", {}},
        {"DismissDialog", [] { GM::DismissDialog(); }, "dismissDialog", {}},
        {"ShowPlumeAds", [] { GM::ShowPlumeAds(); }, "internalShowPlumeAds", {}},
    };
    return cases;
}

}  // namespace

// Loads the scene by hand because Boot() clears the host's record after the first frame, which
// would lose the billing call counted here.
TEST_F(GameManagerBridgeTest, StartUpFindsTheActivityAndSetsUpBillingOnce) {
    ScriptedHost& android = InstallHost();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
    // Several frames, so that a set-up repeated on each frame would show up as more than one call.
    world->Step(3);
    EXPECT_TRUE(GM::currentActivity);
    EXPECT_TRUE(GM::jc);
    EXPECT_EQ(android.CallsTo("creatBilling").size(), 1u);
}

TEST_F(GameManagerBridgeTest, EveryCallReachesItsAndroidMethodWithItsArguments) {
    ScriptedHost& android = InstallHost();
    Boot();
    for (const CallCase& c : CallCases()) {
        SCOPED_TRACE(c.name);
        // Drops the calls of the previous entry, so the count of one below covers this entry alone
        // and also catches an extra call.
        android.Clear();
        c.call();
        // Has to be an ASSERT: the next lines index the first call.
        ASSERT_EQ(android.calls().size(), 1u);
        EXPECT_EQ(android.calls()[0].method, c.method);
        EXPECT_EQ(android.calls()[0].args, c.args);
    }
}

TEST_F(GameManagerBridgeTest, QueriesTakeTheAndroidSidesAnswers) {
    ScriptedHost& android = InstallHost();
    Boot();
    // Asked before any answer is set, which pins false as the result when the host has none.
    EXPECT_FALSE(GM::IsSignIn()); // unanswered
    EXPECT_FALSE(GM::CanShowPlumeAds());
    android.Answer("isSignIn", true);
    android.Answer("canShowPlumeAds", true);
    EXPECT_TRUE(GM::IsSignIn());
    EXPECT_TRUE(GM::CanShowPlumeAds());
}

TEST_F(GameManagerBridgeTest, WithoutAnActivityEveryCallIsSkippedAndQueriesAreFalse) {
    // A host that appears after start-up is never looked up: the run behaves as a debug build.
    Boot();
    // Boot() ran with no host installed, so start-up left the flag at the false set by
    // ResetBridgeRecord.
    ASSERT_FALSE(GM::currentActivity);
    ScriptedHost& android = InstallHost();
    // Both answers are true on purpose: a false result below can then only mean that the host was
    // not asked.
    android.Answer("isSignIn", true);
    android.Answer("canShowPlumeAds", true);
    testing::internal::CaptureStderr();
    for (const CallCase& c : CallCases()) c.call();
    EXPECT_FALSE(GM::IsSignIn());
    EXPECT_FALSE(GM::CanShowPlumeAds());
    const std::string log = testing::internal::GetCapturedStderr();
    // Covers the two queries as well as the table's calls.
    EXPECT_TRUE(android.calls().empty());
    // CallBilling gives up before its log line too; the next test shows the line is there when an
    // activity exists.
    EXPECT_EQ(log.find("QZCallBilling"), std::string::npos);
}

TEST_F(GameManagerBridgeTest, BillingWritesItsLogLineBeforeTheCall) {
    InstallHost();
    Boot();
    // Capture starts after Boot(), so output from start-up cannot satisfy the check.
    testing::internal::CaptureStderr();
    GM::CallBilling("torvane_199");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("QZCallBilling"), std::string::npos);
}

// Runs all packs in one session, so the credits add up: 1000, 21000, 71000, 191000, 441000,
// 1141000 and finally 2741000.
TEST_F(GameManagerBridgeTest, EveryCoinPackCreditsItsCoinsAndStoresThemAtOnce) {
    InstallHost();
    const std::vector<std::pair<std::string, int>> packs = {
        {"torvane_199", 20000},   {"torvane_499", 50000},   {"torvane_999", 120000},
        {"torvane_1999", 250000}, {"torvane_4999", 700000}, {"torvane_9999", 1600000}};
    // Must come before Boot(), since start-up is what loads the stored coins into playerConis.
    Prefs::SetInt("player_conis", 1000);
    Boot();
    ASSERT_EQ(GM::playerConis, 1000);
    int raised = 0;
    // The lambda refers to a local of this test. It stays subscribed at the end, and
    // ResetBridgeRecord clears the event in the next SetUp.
    GM::ConsumeFinished.Add(this, [&] { ++raised; });
    int expected = 1000;
    for (const auto& [sku, coins] : packs) {
        SCOPED_TRACE(sku);
        // Taken anew for each pack because the counter keeps growing; otherwise the first flush
        // would satisfy every later check.
        const int savesBefore = saves();
        Callback("GameManager", "onConsumeFinished", sku);
        expected += coins;
        EXPECT_EQ(GM::playerConis, expected);
        EXPECT_EQ(Prefs::GetInt("player_conis", -1), expected);
        EXPECT_GT(saves(), savesBefore); // flushed, not left for the next save
    }
    EXPECT_EQ(raised, 6);
}

TEST_F(GameManagerBridgeTest, TheBiggestButOnePackGivesSevenHundredThousand) {
    InstallHost();
    Boot();
    // Set in memory after start-up, so the stored 700500 shows that the credit writes the whole
    // new balance, not just the pack's coins.
    GM::playerConis = 500;
    Callback("GameManager", "onConsumeFinished", "torvane_4999");
    EXPECT_EQ(GM::playerConis, 700500);
    EXPECT_EQ(Prefs::GetInt("player_conis", -1), 700500);
}

TEST_F(GameManagerBridgeTest, AnUnknownStoreIdCreditsNothingButStillRaisesTheEvent) {
    InstallHost();
    Boot();
    GM::playerConis = 300;
    int raised = 0;
    GM::ConsumeFinished.Add(this, [&] { ++raised; });
    // Near misses of real ids: another case, a trailing space, a trailing newline. An id has to
    // match exactly to earn coins.
    for (const char* sku : {"torvane_5", "TORVANE_199", "torvane_199 ", "", "torvane_4999\n"}) {
        SCOPED_TRACE(sku);
        Callback("GameManager", "onConsumeFinished", sku);
        EXPECT_EQ(GM::playerConis, 300);
    }
    // One event for each of the five ids, although no coins moved.
    EXPECT_EQ(raised, 5);
}

TEST_F(GameManagerBridgeTest, CoinsStopAtTheStoresLimitInsteadOfWrappingAround) {
    InstallHost();
    Boot();
    // Leaves room for 10 coins while the pack brings 1600000. A plain int addition would overflow;
    // the balance has to stop at the largest int, in memory and in the store.
    GM::playerConis = std::numeric_limits<int>::max() - 10;
    Callback("GameManager", "onConsumeFinished", "torvane_9999");
    EXPECT_EQ(GM::playerConis, std::numeric_limits<int>::max());
    EXPECT_EQ(Prefs::GetInt("player_conis", 0), std::numeric_limits<int>::max());
}

TEST_F(GameManagerBridgeTest, AFailedPurchaseChangesNothing) {
    InstallHost();
    Boot();
    GM::playerConis = 77;
    int raised = 0;
    GM::ConsumeFinished.Add(this, [&] { ++raised; });
    // Carries the id of a real pack, so the unchanged coins show that the callback's name decides
    // and not its argument.
    Callback("GameManager", "purchaseFailed", "torvane_199");
    Callback("GameManager", "billingSupported", "yes");
    EXPECT_EQ(GM::playerConis, 77);
    EXPECT_EQ(raised, 0);
}

TEST_F(GameManagerBridgeTest, BillingSupportedOnlyWritesItsLogLine) {
    InstallHost();
    Boot();
    testing::internal::CaptureStderr();
    Callback("GameManager", "billingSupported", "anything");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("QZbillingSupported"), std::string::npos);
}

TEST_F(GameManagerBridgeTest, VideoCallbacksRaiseTheirEvents) {
    InstallHost();
    Boot();
    std::vector<std::string> completed;
    int fetched = 0, started = 0;
    // This event hands on the callback's text; the other two take no argument, so theirs is
    // dropped.
    GM::onVideoCompletedA.Add(this, [&](std::string text) { completed.push_back(text); });
    GM::onFetchCompletedA.Add(this, [&] { ++fetched; });
    GM::onVideoStartedA.Add(this, [&] { ++started; });
    Callback("GameManager", "onVideoCompleted", "reward-7");
    Callback("GameManager", "onFetchCompleted", "ignored");
    Callback("GameManager", "onVideoStarted", "");
    EXPECT_EQ(completed, std::vector<std::string>{"reward-7"});
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(started, 1);

    // Once the subscribers are gone the callbacks do nothing.
    GM::onVideoCompletedA.Remove(this);
    GM::onFetchCompletedA.Remove(this);
    GM::onVideoStartedA.Remove(this);
    Callback("GameManager", "onVideoCompleted", "again");
    Callback("GameManager", "onFetchCompleted", "");
    // Still the counts of the first round, so the second round reached no one.
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_EQ(fetched, 1);
}

TEST_F(GameManagerBridgeTest, CallbacksWithoutSubscribersDoNothing) {
    InstallHost();
    Boot();
    GM::playerConis = 5;
    // SetUp has emptied the events. "x" is no pack id, so onConsumeFinished leaves the 5 coins
    // alone as well.
    for (const char* method : {"onConsumeFinished", "onVideoCompleted", "onFetchCompleted", "onVideoStarted"})
        Callback("GameManager", method, "x");
    EXPECT_EQ(GM::playerConis, 5);
}

TEST_F(GameManagerBridgeTest, RefreshCoinsRaisesConsumeFinished) {
    int raised = 0;
    // The final count of one also shows that this earlier raise is not kept for later subscribers.
    GM::RefreshCoins(); // nobody listening
    GM::ConsumeFinished.Add(this, [&] { ++raised; });
    GM::RefreshCoins();
    EXPECT_EQ(raised, 1);
}

// Needs no Boot(), as it uses only static members. A count that piled up would stand at 3 after
// the loop.
TEST_F(GameManagerBridgeTest, TheFinishedRaceCountIsBackAtZeroAfterEveryRace) {
    for (int race = 0; race < 3; ++race) GM::IsSHowFullScreen();
    EXPECT_EQ(GM::currentGameCount, 0);
    EXPECT_EQ(GM::WaitTime(), 0.0f);
}

// The two lists are matched by index, so a pack must be added to both at the same place. The coins
// belong to the manager object, which exists only once the boot scene is built.
TEST_F(GameManagerBridgeTest, CoinPackIdsAndCoinsStayInStep) {
    InstallHost();
    Boot();
    const GameManager* manager = GM::GameManagerScript.get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(GM::GOODS_ID.size(), manager->iapCoins.size());
    // Checks one pair by value, since equal sizes alone would not notice a changed order.
    EXPECT_EQ(GM::GOODS_ID[4], "torvane_4999");
    EXPECT_EQ(manager->iapCoins[4], 700000);
}
