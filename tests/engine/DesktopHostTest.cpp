// The desktop's Android side: its answers for what a desktop lacks, and rooms through a room
// service running in this process on 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/android/Bridge.h"
#include "engine/android/DesktopHost.h"
#include "tests/support/Processes.h"
#include "tools/rooms/RoomService.h"

namespace {

using engine::android::Arg;
using engine::android::Bridge;
using engine::android::Callback;
using engine::android::DesktopHost;
using namespace std::chrono_literals;

// Options for a host on the given port. The least and the greatest number of players are the same,
// so a room is complete at exactly that many.
DesktopHost::Options At(int port, int players = 2) {
    DesktopHost::Options options;
    options.port = port;
    options.name = "tester";
    options.minPlayers = options.maxPlayers = players;
    return options;
}

// Runs a room service on its own thread for the tests that ask for it. The Bridge is static and
// shared by all hosts, so it is reset before and after each test.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override { Bridge::Reset(); }
    void TearDown() override {
        // The flag must be set before the join, since it is what Run is given to end on. Tests
        // that never start the service have no thread to join.
        stop = true;
        if (thread.joinable()) thread.join();
        Bridge::Reset();
    }
    void StartService() {
        // Hosts read this port through At, so a test has to call StartService before it creates
        // them.
        port = testsupport::FreeUdpPort();
        std::string error;
        ASSERT_TRUE(service.Open("127.0.0.1", port, &error)) << error;
        thread = std::thread([this] { service.Run(stop); });
    }
    // Polls the hosts until `count` callbacks of the method have come, or two seconds pass.
    std::vector<Callback> PollFor(std::vector<DesktopHost*> hosts, const std::string& method, std::size_t count) {
        const auto until = std::chrono::steady_clock::now() + 3s;
        std::vector<Callback> matching;
        // Running out of time is no failure here: the result may then be shorter than asked for,
        // so callers check its size where it matters.
        while (matching.size() < count && std::chrono::steady_clock::now() < until) {
            for (DesktopHost* h : hosts) h->Poll();
            for (Callback& c : Bridge::TakeCallbacks()) {
                // Taking callbacks empties the Bridge, so every one is also kept here, whatever
                // its method, for tests that look back over the whole exchange.
                taken.push_back(c);
                if (c.method == method) matching.push_back(c);
            }
            std::this_thread::sleep_for(5ms);
        }
        return matching;
    }

    RoomService service;
    // Written by the test thread and read by the service thread, hence atomic.
    std::atomic<bool> stop{false};
    std::thread thread;
    int port = 0;
    std::vector<Callback> taken;
};

TEST_F(DesktopHostTest, WhatADesktopLacksAnswersAsAPhoneWithoutIt) {
    DesktopHost host(At(testsupport::FreeUdpPort()));
    const Callback notice{"GameManager", "onNotice", DesktopHost::kNotAvailable};
    struct Case {
        const char* method;
        std::vector<Callback> expected;
    };
    // Billing must first tell the game that the purchase failed, so that it does not wait for an
    // answer, and then show the notice. The two store links give just the notice, and the last two
    // calls are dropped silently.
    const Case cases[] = {
        {"callBilling", {{"GameManager", "purchaseFailed", ""}, notice}},
        {"internalDirectToMoreGame", {notice}},
        {"internalDirectToMarket", {notice}},
        {"internalShowPlumeAds", {}},
        {"flurrySendMap", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        host.Call(c.method, {Arg{std::string("torvane_199")}});
        // Compares the whole list, so an extra callback or another order fails too.
        EXPECT_EQ(Bridge::TakeCallbacks(), c.expected);
    }
    EXPECT_FALSE(host.CallBool("canShowPlumeAds", {}));
    EXPECT_FALSE(host.CallBool("isSignIn", {}));
    EXPECT_EQ(host.CallInt("GetNumPlayers", {}), 0);
    EXPECT_EQ(host.CallString("GetParticipantId", {Arg{0}}), "");
}

TEST_F(DesktopHostTest, AQuickMatchGivesEveryoneTheSameRoom) {
    StartService();
    DesktopHost a(At(port)), b(At(port));
    a.Call("startQuickGame", {});
    b.Call("startQuickGame", {});
    // Both hosts report through the one Bridge, so the two callbacks are one from each.
    const auto starts = PollFor({&a, &b}, "StartGame", 2);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].object, "OnlineManager");
    // One host, the same list on both sides, each its own id.
    EXPECT_NE(starts[0].argument, starts[1].argument);
    EXPECT_TRUE(a.signedIn() && b.signedIn());
    EXPECT_EQ(a.CallInt("GetNumPlayers", {}), 2);
    EXPECT_EQ(a.CallString("GetHostId", {}), b.CallString("GetHostId", {}));
    EXPECT_NE(a.CallString("GetmyId", {}), b.CallString("GetmyId", {}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(a.CallString("GetParticipantId", {Arg{i}}), b.CallString("GetParticipantId", {Arg{i}}));
        EXPECT_EQ(a.CallString("GetParticipantName", {Arg{i}}), "tester");
    }
}

TEST_F(DesktopHostTest, AMessageThatSpeaksForAnotherIsDroppedBeforeTheGame) {
    StartService();
    DesktopHost a(At(port)), b(At(port));
    a.Call("startQuickGame", {});
    b.Call("startQuickGame", {});
    ASSERT_EQ(PollFor({&a, &b}, "StartGame", 2).size(), 2u);
    const std::string aId = a.CallString("GetmyId", {}), bId = b.CallString("GetmyId", {});
    // Slots follow the order of the ids: the participant with the smaller id has slot 0. With two
    // players, 1 - aSlot is therefore b's slot.
    const int aSlot = aId < bId ? 0 : 1;
    auto send = [&](const std::string& json) { a.Call("sendReliableMessage", {Arg{json}}); };
    // The two messages that speak for b go out before the two honest ones, so they would arrive
    // first if they were let through.
    send(R"({"MessageId":10005,"myId":0,"MyOnlineId":")" + bId + R"("})");            // speaks for b
    send(R"({"MessageId":10009,"ids":)" + std::to_string(1 - aSlot) + R"(,"netId":1})"); // moves b's car
    send(R"({"MessageId":10009,"ids":)" + std::to_string(aSlot) + R"(,"netId":2})");     // its own car
    send(R"({"MessageId":10005,"myId":0,"MyOnlineId":")" + aId + R"("})");            // itself
    const auto got = PollFor({&a, &b}, "onRealTimeMessageReceived", 2);
    // Goes on polling so that a late third message would still land in taken. The result is not
    // needed, and when all is well this waits until the time runs out.
    PollFor({&a, &b}, "onRealTimeMessageReceived", 1); // and nothing more comes
    std::vector<std::string> payloads;
    // Reads taken and not got, because got ends with the first poll that brought enough messages.
    for (const Callback& c : taken)
        if (c.method == "onRealTimeMessageReceived") payloads.push_back(c.argument);
    ASSERT_EQ(payloads.size(), 2u);
    // The honest messages also keep the order in which they were sent: the car first, then the
    // identity.
    EXPECT_NE(payloads[0].find(R"("netId":2)"), std::string::npos);
    EXPECT_NE(payloads[1].find(aId), std::string::npos);
}

TEST_F(DesktopHostTest, AParticipantLeavingIsToldToTheOthers) {
    StartService();
    DesktopHost a(At(port)), b(At(port));
    a.Call("startQuickGame", {});
    b.Call("startQuickGame", {});
    ASSERT_EQ(PollFor({&a, &b}, "StartGame", 2).size(), 2u);
    // Read while b is still in the room, since the callback to a is compared with it afterwards.
    const std::string bId = b.CallString("GetmyId", {});
    b.Call("leaveRoom", {});
    const auto left = PollFor({&a, &b}, "onPeerLeft", 1);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].argument, bId);
    // The list on a's side must shrink from two to one along with the callback.
    EXPECT_EQ(a.CallInt("GetNumPlayers", {}), 1);
}

}  // namespace
