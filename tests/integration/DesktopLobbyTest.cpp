// The wait between a desktop player's request for a match and its room: giving the wait up, and
// the room service going away during it. A real room service in this process on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bridge/DesktopHostRules.h"
#include "engine/android/Bridge.h"
#include "host/DesktopHost.h"
#include "host/RoomService.h"
#include "tests/support/Processes.h"
#include "tests/support/TakenCallbacks.h"

namespace {

using engine::android::Bridge;
using engine::android::Callback;
using host::DesktopHost;
using namespace std::chrono_literals;

// A quick match of exactly `players`.
DesktopHost::Options At(int port, int players = 2) {
    DesktopHost::Options options;
    options.port = port;
    options.name = "waiter";
    options.game = DesktopHostRules();
    options.minPlayers = options.maxPlayers = players;
    return options;
}

// The service is stepped by hand, so the order of what reaches it is the test's.
class DesktopLobbyTest : public ::testing::Test, public testsupport::TakenCallbacks {
protected:
    void SetUp() override {
        Bridge::Reset();
        port = testsupport::FreeUdpPort();
        service.emplace();
        std::string error;
        ASSERT_TRUE(service->Open("127.0.0.1", port, &error)) << error;
    }
    void TearDown() override { Bridge::Reset(); }

    // Polls the hosts and steps the service for `time`, keeping every callback.
    void Run(const std::vector<DesktopHost*>& hosts, std::chrono::milliseconds time) {
        const auto until = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < until) Once(hosts);
    }
    void Once(const std::vector<DesktopHost*>& hosts) {
        for (DesktopHost* h : hosts) h->Poll();
        if (service) service->Step(2);
        Take();
        std::this_thread::sleep_for(2ms);
    }
    bool SignIn(const std::vector<DesktopHost*>& hosts) {
        for (int i = 0; i < 1000; ++i) {
            bool all = true;
            for (DesktopHost* h : hosts) all = all && h->signedIn();
            if (all) return true;
            Once(hosts);
        }
        return false;
    }

    int port = 0;
    std::optional<host::RoomService> service;
};

TEST_F(DesktopLobbyTest, APlayerWhoGivesUpTheWaitIsNotPutInALaterRoom) {
    DesktopHost a(At(port)), b(At(port));
    ASSERT_TRUE(SignIn({&a, &b}));
    a.Call("startQuickGame", {});
    Run({&a, &b}, 100ms);
    const auto waiting = Of("onNotice");
    ASSERT_EQ(waiting.size(), 1u) << "the player sees that the wait has begun";
    EXPECT_EQ(waiting[0].argument, "looking for a match of 2 players; back gives up");
    a.Call("leaveRoom", {}); // back out of the shop while queued
    Run({&a, &b}, 100ms);
    b.Call("startQuickGame", {});
    Run({&a, &b}, 500ms);
    EXPECT_TRUE(Of("StartGame").empty()) << "the player who left is still matched";

    a.Call("startQuickGame", {}); // asks again: now the two meet
    Run({&a, &b}, 500ms);
    EXPECT_EQ(Of("StartGame").size(), 2u);
}

TEST_F(DesktopLobbyTest, TheWaitForAQuickMatchStaysShownAndAskingAgainKeepsThePlaceInTheQueue) {
    DesktopHost a(At(port, 3)), b(At(port, 3)), c(At(port, 3));
    ASSERT_TRUE(SignIn({&a, &b, &c}));
    taken.clear();
    a.Call("startQuickGame", {});
    const auto asked = std::chrono::steady_clock::now();
    auto lastShown = asked;
    std::chrono::steady_clock::duration longestGap{};
    const std::string text = "looking for a match of 3 players; back gives up";
    // Seven seconds of waiting; the player presses CONTINUE again twice early on, then waits.
    int presses = 0;
    for (int i = 0; std::chrono::steady_clock::now() < asked + 7s; ++i) {
        if (i == 20) b.Call("startQuickGame", {});
        if (presses < 2 && std::chrono::steady_clock::now() >= asked + 500ms * (presses + 1)) {
            a.Call("startQuickGame", {});
            ++presses;
        }
        const std::size_t before = Of("onNotice").size();
        Once({&a, &b, &c});
        const auto notices = Of("onNotice");
        if (notices.size() == before) continue;
        EXPECT_EQ(notices.back().argument, text);
        const auto now = std::chrono::steady_clock::now();
        longestGap = std::max(longestGap, now - lastShown);
        lastShown = now;
    }
    longestGap = std::max(longestGap, std::chrono::steady_clock::now() - lastShown);
    // A notice lasts three seconds: the wait is never off the screen.
    EXPECT_LT(longestGap, 3s);
    taken.clear();
    c.Call("startQuickGame", {});
    Run({&a, &b, &c}, 500ms);
    ASSERT_EQ(Of("StartGame").size(), 3u);
    EXPECT_EQ(a.CallString("GetHostId", {}), a.CallString("GetmyId", {})) << "the first to ask is still first";
    taken.clear();
    Run({&a, &b, &c}, 3s);
    EXPECT_TRUE(Of("onNotice").empty()) << "the match formed: the wait is over";
}

TEST_F(DesktopLobbyTest, ARoomThatFormsAsThePlayerGivesUpIsLeftAtOnce) {
    DesktopHost a(At(port)), b(At(port));
    ASSERT_TRUE(SignIn({&a, &b}));
    a.Call("startQuickGame", {});
    b.Call("startQuickGame", {});
    a.Poll();
    b.Poll();
    // The service forms the room and sends it out; `a` gives up before its START arrives.
    for (int i = 0; i < 20 && service->rooms() == 0; ++i) service->Step(5);
    ASSERT_EQ(service->rooms(), 1u);
    a.Call("leaveRoom", {});
    Run({&a, &b}, 500ms);
    ASSERT_EQ(Of("StartGame").size(), 1u) << "only the one still waiting starts";
    EXPECT_EQ(a.CallInt("GetNumPlayers", {}), 0);
    const auto left = Of("onPeerLeft");
    ASSERT_EQ(left.size(), 1u) << "and hears that the other went";
    EXPECT_EQ(left[0].argument, a.CallString("GetmyId", {}));
}

TEST_F(DesktopLobbyTest, AServiceThatGoesWhileThePlayerWaitsIsTold) {
    DesktopHost a(At(port));
    ASSERT_TRUE(SignIn({&a}));
    a.Call("startQuickGame", {});
    Run({&a}, 100ms);
    taken.clear();
    service.reset(); // the room service stops without a word
    for (int i = 0; i < 5000 && Of("onDisconnectedFromRoom").empty(); ++i) Once({&a});
    const auto notices = Of("onNotice");
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().argument, "no room service at 127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(Of("onDisconnectedFromRoom").size(), 1u) << "the match the player waits for is off";
    EXPECT_FALSE(a.signedIn());
}

TEST_F(DesktopLobbyTest, AServiceThatStopsTellsTheWaitingPlayerAtOnce) {
    DesktopHost a(At(port));
    ASSERT_TRUE(SignIn({&a}));
    a.Call("startQuickGame", {});
    Run({&a}, 100ms);
    taken.clear();
    std::thread stopping([this] { service->Shutdown(); });
    const auto stopped = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000 && Of("onDisconnectedFromRoom").empty(); ++i) {
        a.Poll();
        Take();
        std::this_thread::sleep_for(2ms);
    }
    stopping.join();
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, 1s);
    const auto notices = Of("onNotice");
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().argument, "the room service at 127.0.0.1:" + std::to_string(port) + " stopped");
    EXPECT_EQ(Of("onDisconnectedFromRoom").size(), 1u);
}

TEST_F(DesktopLobbyTest, SigningOutWhileWaitingIsNotTakenForAMissingService) {
    DesktopHost a(At(port));
    ASSERT_TRUE(SignIn({&a}));
    a.Call("showInvitations", {}); // no code given: only a hint
    a.Call("startQuickGame", {});
    Run({&a}, 100ms);
    taken.clear();
    a.Call("SignInOut", {});
    for (int i = 0; i < 1000 && a.signedIn(); ++i) Once({&a});
    Run({&a}, 100ms);
    ASSERT_FALSE(a.signedIn());
    const auto notices = Of("onNotice");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].argument, "signed out: the match is off");
    EXPECT_EQ(Of("onDisconnectedFromRoom").size(), 1u);
}

TEST_F(DesktopLobbyTest, AGameReadsTheWholeRoomEvenWhenALeaveFollowsItsStartAtOnce) {
    DesktopHost a(At(port, 3)), b(At(port, 3)), c(At(port, 3));
    ASSERT_TRUE(SignIn({&a, &b, &c}));
    taken.clear();
    for (DesktopHost* h : {&a, &b, &c}) h->Call("startQuickGame", {});
    for (DesktopHost* h : {&a, &b, &c}) h->Poll();
    for (int i = 0; i < 20 && service->rooms() == 0; ++i) service->Step(5);
    ASSERT_EQ(service->rooms(), 1u);
    c.Call("leaveRoom", {}); // gone before `a` has even heard of the room
    c.Poll();
    for (int i = 0; i < 10; ++i) service->Step(5);

    // Both the room and the leave are waiting for `a` now; the game handles the room first.
    std::this_thread::sleep_for(20ms);
    Bridge::TakeCallbacks(); // the notices of the requests
    a.Poll();
    std::vector<Callback> first = Bridge::TakeCallbacks();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].method, "StartGame");
    EXPECT_EQ(a.CallInt("GetNumPlayers", {}), 3) << "every peer must sort the same three participants";
    a.Poll();
    std::vector<Callback> next = Bridge::TakeCallbacks();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].method, "onPeerLeft");
    EXPECT_EQ(next[0].argument, c.CallString("GetmyId", {}));
}

TEST_F(DesktopLobbyTest, ThePrivateRoomsCodeStaysShownUntilTheFriendsAreIn) {
    DesktopHost a(At(port));
    ASSERT_TRUE(SignIn({&a}));
    a.Call("invitePlayers", {});
    Run({&a}, 6s);
    ASSERT_FALSE(a.roomCode().empty());
    const std::string text = "room code " + a.roomCode() + ": friends join with --room " + a.roomCode();
    // Shown at once and again before each showing goes: never three seconds without it.
    const auto shown = Of("onNotice");
    ASSERT_GE(shown.size(), 3u);
    for (const Callback& c : shown) EXPECT_EQ(c.argument, text);

    DesktopHost::Options withCode = At(port);
    withCode.roomCode = a.roomCode();
    DesktopHost b(withCode);
    ASSERT_TRUE(SignIn({&a, &b}));
    b.Call("showInvitations", {});
    Run({&a, &b}, 500ms);
    ASSERT_EQ(Of("StartGame").size(), 2u);
    taken.clear();
    Run({&a, &b}, 3s);
    EXPECT_TRUE(Of("onNotice").empty()) << "the room is full: the code has done its work";
}

}  // namespace
