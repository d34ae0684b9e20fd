/*
 * Checks the static Bridge between the game and its Android side, with a ScriptedHost standing in
 * for that side. Calls and queries go out through Bridge to the installed host, which records them
 * and answers queries from a table; callbacks come back through a queue that the game empties with
 * TakeCallbacks. With no host, or no fitting answer, a query gives the default of its type. Host
 * and queue belong to the process and not to a test, so the fixture resets them around each one.
 */
#include "engine/android/Bridge.h"
#include "engine/android/ScriptedHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::android::Arg;
using engine::android::Bridge;
using engine::android::Callback;
using engine::android::ScriptedHost;

namespace {

// Resets on both sides: before, so a test does not start with another's host or callbacks, and
// after, so it leaves none behind for tests outside this fixture.
class BridgeTest : public testing::Test {
protected:
    void SetUp() override { Bridge::Reset(); }
    void TearDown() override { Bridge::Reset(); }

    // Installs a scripted host and keeps a pointer to it for the test's checks.
    ScriptedHost& Install() {
        auto host = std::make_unique<ScriptedHost>();
        // Taken before the move leaves the pointer empty. The host object itself stays where it
        // is, so the reference holds until Bridge drops the host by Reset or another SetHost;
        // don't use it after that.
        ScriptedHost& ref = *host;
        Bridge::SetHost(std::move(host));
        return ref;
    }
};

}  // namespace

// Covers the void call with and without arguments and the four query types, whose defaults are
// false, 0, 0.0 and the empty string.
TEST_F(BridgeTest, WithoutAHostCallsAreSkippedAndQueriesGiveDefaults) {
    EXPECT_FALSE(Bridge::HasHost());
    Bridge::Call("callBilling", "torvane_199");
    Bridge::Call("leaveRoom");
    EXPECT_FALSE(Bridge::CallBool("isSignIn"));
    EXPECT_EQ(Bridge::CallInt("GetNumPlayers"), 0);
    EXPECT_EQ(Bridge::CallFloat("anything", 3), 0.0f);
    EXPECT_EQ(Bridge::CallString("GetParticipantId", 1), "");
}

TEST_F(BridgeTest, RemovingTheHostSkipsCallsAgain) {
    ScriptedHost& host = Install();
    host.Answer("isSignIn", true);
    EXPECT_TRUE(Bridge::CallBool("isSignIn"));
    // This ends the life of the scripted host, so the local reference is not touched again below.
    Bridge::SetHost(nullptr);
    EXPECT_FALSE(Bridge::HasHost());
    EXPECT_FALSE(Bridge::CallBool("isSignIn"));
}

TEST_F(BridgeTest, ScriptedHostRecordsCallsWithTheirArgumentsInOrder) {
    ScriptedHost& host = Install();
    ASSERT_TRUE(Bridge::HasHost());
    const std::string sku = "torvane_4999";
    Bridge::Call("creatBilling");
    Bridge::Call("callBilling", sku);
    Bridge::Call("flurrySendMap", "Online", "Enter", std::string("GoogleOK"));
    // Queries are recorded like plain calls, even when nobody has set an answer, so this one takes
    // its place in the order below.
    Bridge::CallString("GetParticipantId", 2);
    Bridge::Call("sendReliableMessage", "{\"MessageId\":10001}", 3);

    // Literals and std::string arguments are expected as the same kind of Arg. Comparing variants
    // checks the held type as well as the value, so 2 and "2" would differ.
    const std::vector<std::pair<std::string, std::vector<Arg>>> expected = {
        {"creatBilling", {}},
        {"callBilling", {Arg{"torvane_4999"}}},
        {"flurrySendMap", {Arg{"Online"}, Arg{"Enter"}, Arg{"GoogleOK"}}},
        {"GetParticipantId", {Arg{2}}},
        {"sendReliableMessage", {Arg{"{\"MessageId\":10001}"}, Arg{3}}},
    };
    // An ASSERT, because the loop indexes both lists by the expected size and must not run when
    // fewer calls were recorded.
    ASSERT_EQ(host.calls().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(host.calls()[i].method, expected[i].first) << i;
        EXPECT_EQ(host.calls()[i].args, expected[i].second) << i;
    }
    // The variable gives the null its type, const char*, so it goes the way of a text argument; it
    // is recorded as an empty string.
    const char* none = nullptr;
    Bridge::Call("internalShowTotal", none);
    EXPECT_EQ(host.calls().back().args, std::vector<Arg>{Arg{""}});
    // An int argument stays an int, never its text.
    EXPECT_TRUE(std::holds_alternative<int>(host.calls()[3].args[0]));

    Bridge::Call("callBilling", "torvane_199");
    // CallsTo picks out one method's calls in the order made, so the earlier torvane_4999 is at 0
    // and the new one at 1. A method that was not called gives an empty list.
    const auto billing = host.CallsTo("callBilling");
    ASSERT_EQ(billing.size(), 2u);
    EXPECT_EQ(billing[1].args, std::vector<Arg>{Arg{"torvane_199"}});
    EXPECT_TRUE(host.CallsTo("dispose").empty());

    host.Clear();
    EXPECT_TRUE(host.calls().empty());
}

// Answer stores a fixed value for a method, while AnswerWith stores a function that works the
// value out from the call's arguments.
TEST_F(BridgeTest, ScriptedHostAnswersFromItsTable) {
    ScriptedHost& host = Install();
    host.Answer("isSignIn", true);
    host.Answer("GetNumPlayers", 4);
    host.Answer("volume", 0.75f);
    host.Answer("GetmyId", "p-host");
    host.AnswerWith("GetParticipantId", [](const std::vector<Arg>& args) -> ScriptedHost::Value {
        // get_if gives null when the first argument is not an int, so both a missing and a wrongly
        // typed index end in an empty string; index 3 gives "p3".
        const int* index = args.empty() ? nullptr : std::get_if<int>(&args[0]);
        return index ? "p" + std::to_string(*index) : std::string();
    });

    EXPECT_TRUE(Bridge::CallBool("isSignIn"));
    EXPECT_EQ(Bridge::CallInt("GetNumPlayers"), 4);
    EXPECT_EQ(Bridge::CallFloat("volume"), 0.75f);
    EXPECT_EQ(Bridge::CallString("GetmyId"), "p-host");
    EXPECT_EQ(Bridge::CallString("GetParticipantId", 0), "p0");
    EXPECT_EQ(Bridge::CallString("GetParticipantId", 3), "p3");
    // Unanswered queries give the same defaults as no host.
    EXPECT_FALSE(Bridge::CallBool("canShowPlumeAds"));
    EXPECT_EQ(Bridge::CallInt("GetHostId"), 0);
    EXPECT_EQ(Bridge::CallString("GetParticipantName", 1), "");
    // Six answered queries and three unanswered ones: having no answer does not keep a call out of
    // the record.
    EXPECT_EQ(host.calls().size(), 9u);

    // A second answer for the same method replaces the first, so the 4 from above becomes 2.
    host.Answer("GetNumPlayers", 2);
    EXPECT_EQ(Bridge::CallInt("GetNumPlayers"), 2);
}

TEST_F(BridgeTest, AnswerOfTheWrongTypeGivesTheDefaultAndSaysSo) {
    ScriptedHost& host = Install();
    host.Answer("GetNumPlayers", "four");
    // Capturing has to start before the query, since the message is written during it.
    // GetCapturedStderr also ends the capture.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Bridge::CallInt("GetNumPlayers"), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("'GetNumPlayers' is not an int"), std::string::npos);
}

// Callbacks sent by the host and those queued on Bridge directly share one queue, so they come out
// in one order. Taking them empties it, and a second take finds nothing.
TEST_F(BridgeTest, CallbacksComeOutInArrivalOrderAndOnlyOnce) {
    ScriptedHost& host = Install();
    host.SendCallback("GameManager", "billingSupported", "yes");
    host.SendCallback("GameManager", "onConsumeFinished", "torvane_999");
    Bridge::QueueCallback("OnlineManager", "onConnected", "");

    const std::vector<Callback> expected = {
        {"GameManager", "billingSupported", "yes"},
        {"GameManager", "onConsumeFinished", "torvane_999"},
        {"OnlineManager", "onConnected", ""},
    };
    EXPECT_EQ(Bridge::TakeCallbacks(), expected);
    EXPECT_TRUE(Bridge::TakeCallbacks().empty());
}

TEST_F(BridgeTest, CallbackQueuedDuringDeliveryWaitsForTheNextTake) {
    ScriptedHost& host = Install();
    host.SendCallback("GameManager", "onVideoStarted", "");
    host.SendCallback("GameManager", "onVideoCompleted", "reward");

    std::vector<std::string> delivered;
    // The loop walks what a single take handed out, not the live queue. The answer sent from
    // inside it therefore lands in the next batch, and delivering callbacks that cause more
    // callbacks can't go on forever within one take.
    for (const Callback& c : Bridge::TakeCallbacks()) {
        delivered.push_back(c.method);
        // The handler of a delivered callback makes the Android side answer at once.
        if (c.method == "onVideoStarted") host.SendCallback("GameManager", "onFetchCompleted", "");
    }
    EXPECT_EQ(delivered, (std::vector<std::string>{"onVideoStarted", "onVideoCompleted"}));
    EXPECT_EQ(Bridge::TakeCallbacks(), (std::vector<Callback>{{"GameManager", "onFetchCompleted", ""}}));
}

TEST_F(BridgeTest, ResetDropsHostAndQueue) {
    // Leaves one callback waiting on purpose, so the empty take below shows that Reset cleared the
    // queue too and not just the host.
    Install().SendCallback("GameManager", "purchaseFailed", "");
    Bridge::Reset();
    EXPECT_FALSE(Bridge::HasHost());
    EXPECT_TRUE(Bridge::TakeCallbacks().empty());
}
