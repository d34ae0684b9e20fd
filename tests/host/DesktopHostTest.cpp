// The desktop's Android side: its answers for what a desktop lacks, and rooms through a room
// service running in this process on 127.0.0.1.
#include <gtest/gtest.h>

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "bridge/DesktopHostRules.h"
#include "engine/android/Bridge.h"
#include "host/DesktopHost.h"
#include "host/RoomProtocol.h"
#include "host/RoomService.h"
#include "tests/support/Processes.h"

namespace {

using engine::android::Arg;
using engine::android::Bridge;
using engine::android::Callback;
using host::DesktopHost;
using namespace std::chrono_literals;
namespace proto = host::rooms;

// With the default of two players at least and at most, a room is full as soon as the second one
// joins, so tests need not wait for latecomers.
DesktopHost::Options At(int port, int minPlayers = 2, int maxPlayers = 2) {
    DesktopHost::Options options;
    options.port = port;
    options.name = "tester";
    options.game = DesktopHostRules();
    options.minPlayers = minPlayers;
    options.maxPlayers = maxPlayers;
    return options;
}

class DesktopHostTest : public ::testing::Test {
protected:
    // The bridge's queue of callbacks is shared by the whole process, so it is emptied on both
    // sides of a test; otherwise leftovers would be counted by the next one.
    void SetUp() override { Bridge::Reset(); }
    void TearDown() override {
        // The flag must be set before the join, since Run goes on until it sees it. Tests that
        // never start the service have no thread to join.
        stop = true;
        if (thread.joinable()) thread.join();
        Bridge::Reset();
    }
    void StartService() {
        port = testsupport::FreeUdpPort();
        std::string error;
        // The socket is open before the thread starts, so the hosts find the service listening
        // from their first attempt. If opening fails, the function returns without a thread.
        ASSERT_TRUE(service.Open("127.0.0.1", port, &error)) << error;
        // The thread uses the fixture's service and stop flag, so it has to be joined while both
        // still exist; TearDown does that.
        thread = std::thread([this] { service.Run(stop); });
    }
    // Polls the hosts until `count` callbacks of the method have come, or six seconds pass.
    std::vector<Callback> PollFor(std::vector<DesktopHost*> hosts, const std::string& method, std::size_t count,
                                  std::chrono::seconds limit = 6s) {
        const auto until = std::chrono::steady_clock::now() + limit;
        std::vector<Callback> matching;
        while (matching.size() < count && std::chrono::steady_clock::now() < until) {
            // All hosts are polled on the test's own thread and fill one queue, so a callback does
            // not tell which host it came from.
            for (DesktopHost* h : hosts) h->Poll();
            for (Callback& c : Bridge::TakeCallbacks()) {
                // Taking the callbacks empties the queue, so the ones that do not match are kept
                // here too for later checks. A batch is always finished, so more than `count` may
                // be returned.
                taken.push_back(c);
                if (c.method == method) matching.push_back(c);
            }
            std::this_thread::sleep_for(5ms);
        }
        return matching;
    }

    // Both ask for a quick match of two; true once both have the room.
    bool Match(DesktopHost& a, DesktopHost& b) {
        a.Call("startQuickGame", {});
        b.Call("startQuickGame", {});
        // Two StartGame callbacks stand for one on each side.
        return PollFor({&a, &b}, "StartGame", 2).size() == 2u;
    }

    host::RoomService service;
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
    // The whole list is compared, so order and extras count: a purchase first fails in the game's
    // eyes and only then does the player get the notice, while adverts and statistics pass in
    // silence.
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
        EXPECT_EQ(Bridge::TakeCallbacks(), c.expected);
    }
    EXPECT_FALSE(host.CallBool("canShowPlumeAds", {}));
    EXPECT_FALSE(host.CallBool("isSignIn", {}));
    EXPECT_EQ(host.CallInt("GetNumPlayers", {}), 0);
    EXPECT_EQ(host.CallString("GetParticipantId", {Arg{0}}), "");
}

TEST_F(DesktopHostTest, NoRoomServiceIsToldOnlyToAPlayerWhoAsked) {
    // A UDP port that was just free, so nothing answers there and every attempt has to run into
    // its time limit.
    const int nobody = testsupport::FreeUdpPort();
    const std::string text = "no room service at 127.0.0.1:" + std::to_string(nobody);
    struct Case {
        const char* method; // nullptr: only the sign-in of the launch
        bool told;
    };
    for (const Case c : {Case{nullptr, false}, Case{"startQuickGame", true}, Case{"SignInOut", true}}) {
        SCOPED_TRACE(c.method ? c.method : "launch");
        DesktopHost host(At(nobody));
        host.Poll(); // the launch's attempt goes out
        if (c.method) {
            // Once the launch's attempt has failed, as a player would find it.
            ASSERT_EQ(PollFor({&host}, "onConnected", 1, 10s).size(), 1u);
            // onConnected only marks the end of the launch's attempt here, not a success. Asking
            // after it shows that the request itself starts a new attempt with its own notice.
            host.Call(c.method, {});
        }
        // The cases that are told return with the first notice; the launch case waits the full ten
        // seconds to show that none comes.
        const auto notices = PollFor({&host}, "onNotice", 1, 10s);
        ASSERT_EQ(notices.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(notices[0].argument, text);
        }
        EXPECT_FALSE(host.signedIn());
    }
}

TEST_F(DesktopHostTest, AQuickMatchGivesEveryoneTheSameRoom) {
    StartService();
    DesktopHost a(At(port)), b(At(port));
    a.Call("startQuickGame", {});
    b.Call("startQuickGame", {});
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
        // Messages name a player by slot, so both sides must hold the list in the same order.
        EXPECT_EQ(a.CallString("GetParticipantId", {Arg{i}}), b.CallString("GetParticipantId", {Arg{i}}));
        EXPECT_EQ(a.CallString("GetParticipantName", {Arg{i}}), "tester");
    }
}

TEST_F(DesktopHostTest, AMessageThatSpeaksForAnotherIsDroppedBeforeTheGame) {
    StartService();
    DesktopHost a(At(port)), b(At(port));
    ASSERT_TRUE(Match(a, b));
    const std::string aId = a.CallString("GetmyId", {}), bId = b.CallString("GetmyId", {});
    // Slots follow the sorted ids: the player with the smaller id has slot 0, the other slot 1.
    const int aSlot = aId < bId ? 0 : 1;
    auto send = [&](const std::string& json) { a.Call("sendReliableMessage", {Arg{json}}); };
    send(R"({"MessageId":10005,"myId":0,"MyOnlineId":")" + bId + R"("})");            // speaks for b
    send(R"({"MessageId":10009,"ids":)" + std::to_string(1 - aSlot) + R"(,"netId":1})"); // moves b's car
    send(R"({"MessageId":10009,"ids":)" + std::to_string(aSlot) + R"(,"netId":2})");     // its own car
    send(R"({"MessageId":10005,"myId":0,"MyOnlineId":")" + aId + R"("})");            // itself
    // A clock reply names the one who asked; only the host may send one.
    const std::string reply = R"({"MessageId":10001,"MyOnlineId":")" + bId + R"(","ServerTime":1.5})";
    // Either player may be the host, so the reply is sent by whichever one it is and names the
    // other as the one who asked.
    if (a.CallString("GetHostId", {}) == aId) a.Call("sendUnreliableMessage", {Arg{reply}});
    else b.Call("sendUnreliableMessage", {Arg{R"({"MessageId":10001,"MyOnlineId":")" + aId + R"(","ServerTime":1.5})"}});
    // Five messages go out; the one with b's id and the one for b's slot are dropped, which leaves
    // three.
    const auto got = PollFor({&a, &b}, "onRealTimeMessageReceived", 3);
    // The result is not needed: the wait runs its full time if nothing comes, and a fourth message
    // would land in `taken`, where the count below would find it.
    PollFor({&a, &b}, "onRealTimeMessageReceived", 1); // and nothing more comes
    std::vector<std::string> payloads;
    for (const Callback& c : taken)
        if (c.method == "onRealTimeMessageReceived") payloads.push_back(c.argument);
    ASSERT_EQ(payloads.size(), 3u);
    // The clock reply travels unreliably, so it may pass the others.
    for (const char* part : {R"("netId":2)", "10005", "ServerTime"})
        EXPECT_EQ(std::count_if(payloads.begin(), payloads.end(),
                                [&](const std::string& p) { return p.find(part) != std::string::npos; }),
                  1)
            << part;
}

TEST_F(DesktopHostTest, APeerSpammingSpoofedMessagesWritesAFewLinesNotOneEach) {
    StartService();
    DesktopHost a(At(port)), b(At(port));
    ASSERT_TRUE(Match(a, b));
    const std::string bId = b.CallString("GetmyId", {});
    // The hosts run in this process, so their log lines go to this stderr. The capture has to
    // start before the first message and end after the last one.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 200; ++i)
        a.Call("sendReliableMessage", {Arg{R"({"MessageId":10005,"myId":0,"MyOnlineId":")" + bId + R"("})"}});
    // Nothing is expected to arrive, so this waits the full two seconds. The messages sent after
    // the pause give the log the chance to report how many lines it held back.
    PollFor({&a, &b}, "onRealTimeMessageReceived", 1, 2s);
    for (int i = 0; i < 5; ++i)
        a.Call("sendReliableMessage", {Arg{R"({"MessageId":10005,"myId":0,"MyOnlineId":")" + bId + R"("})"}});
    PollFor({&a, &b}, "onRealTimeMessageReceived", 1, 1s);
    const std::string log = testing::internal::GetCapturedStderr();
    int lines = 0;
    // Counts each occurrence by searching on from one past the last: 205 messages may leave
    // between one and four lines.
    for (std::size_t at = log.find("speaks for"); at != std::string::npos; at = log.find("speaks for", at + 1)) ++lines;
    EXPECT_GE(lines, 1);
    EXPECT_LE(lines, 4) << log;
    EXPECT_NE(log.find("more like it"), std::string::npos) << "the held-back ones are counted";
    EXPECT_TRUE(std::none_of(taken.begin(), taken.end(), [](const Callback& c) { return c.method == "onRealTimeMessageReceived"; }));
}

TEST_F(DesktopHostTest, ANameKeepsItsLettersWhateverTheAlphabetWithinItsLength) {
    StartService();
    DesktopHost::Options named = At(port);
    // Two of the letters take two bytes each in UTF-8, so the name has 11 characters but 13 bytes;
    // cutting or filtering it byte by byte would damage it.
    named.name = "José Müller";
    DesktopHost a(named), b(At(port));
    ASSERT_TRUE(Match(a, b));
    // Both sides list the players in the same order, so the slot found through a's own id can be
    // used to read a's name from b.
    const int slot = a.CallString("GetParticipantId", {Arg{0}}) == a.CallString("GetmyId", {}) ? 0 : 1;
    EXPECT_EQ(b.CallString("GetParticipantName", {Arg{slot}}), "José Müller") << "as the others see it";
}

TEST_F(DesktopHostTest, TheGamesSocketListensWhereTheServiceIsAndHearsOnlyIt) {
    const int nobody = testsupport::FreeUdpPort();
    DesktopHost host(At(nobody));
    host.Poll();
    const std::string local = host.localAddress();
    // rfind with position 0 can match only at the start, so this asks whether the address begins
    // with the loopback prefix.
    EXPECT_EQ(local.rfind("127.0.0.1:", 0), 0u) << "a service on this machine is reached over loopback only: " << local;
    // Once the launch's attempt has failed, a stranger on this machine knocks and plays the service.
    ASSERT_EQ(PollFor({&host}, "onConnected", 1, 10s).size(), 1u);
    // Without an address of its own this ENet host can only connect out; it has one peer and two
    // channels.
    ENetHost* stranger = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress at{};
    enet_address_set_host_ip(&at, "127.0.0.1");
    at.port = static_cast<enet_uint16>(std::stoi(local.substr(local.rfind(':') + 1)));
    enet_host_connect(stranger, &at, 2, 0);
    bool turnedAway = false;
    const auto until = std::chrono::steady_clock::now() + 3s;
    // Both ends run on this one thread, so each pass serves the stranger for about a millisecond
    // and then polls the host. Without the alternation the connection could neither be made nor
    // ended.
    while (std::chrono::steady_clock::now() < until && !turnedAway) {
        ENetEvent e;
        while (enet_host_service(stranger, &e, 1) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) {
                // If the host listened, the first packet would sign it in and the second would
                // give it a room code; the checks at the end look for both effects.
                for (const auto& bytes : {proto::Writer(proto::WELCOME).Text("HACKED", proto::kMaxId).bytes(),
                                          proto::Writer(proto::CODE).Text("HACKED-BY-LAN", proto::kMaxId).bytes()})
                    enet_peer_send(e.peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
            }
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) turnedAway = true;
            // A received packet belongs to the reader and must be destroyed, while a packet that
            // was sent successfully is ENet's to free.
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        }
        host.Poll();
        for (Callback& c : Bridge::TakeCallbacks()) taken.push_back(c);
    }
    enet_host_destroy(stranger);
    EXPECT_TRUE(turnedAway) << "the stranger's connection was ended";
    EXPECT_FALSE(host.signedIn());
    EXPECT_TRUE(host.roomCode().empty());
    for (const Callback& c : taken) EXPECT_EQ(c.argument.find("HACKED"), std::string::npos) << c.method;
}

TEST_F(DesktopHostTest, AServiceHostThatDoesNotExistIsToldAtOnce) {
    DesktopHost::Options mistyped = At(27460);
    // The .invalid ending is reserved and never resolves, so the failure comes from the name
    // lookup and the port plays no part.
    mistyped.address = "no-such-host.invalid";
    for (const char* method : {"startQuickGame", "SignInOut", "invitePlayers"}) {
        SCOPED_TRACE(method);
        DesktopHost host(mistyped);
        host.Poll();
        EXPECT_TRUE(Bridge::TakeCallbacks().empty()) << "the launch stays quiet";
        host.Call(method, {});
        // There is no Poll between the call and this line, so the notice must have been queued by
        // the call itself.
        const std::vector<Callback> now = Bridge::TakeCallbacks();
        ASSERT_FALSE(now.empty()) << "told in the same moment, not after a wait";
        EXPECT_EQ(now[0], (Callback{"GameManager", "onNotice", "cannot find the room service at no-such-host.invalid"}));
        // Starting and inviting both ask for a match, so the game also has to hear that it is off;
        // signing in has no match to end.
        const bool matchOff = std::any_of(now.begin(), now.end(), [](const Callback& c) { return c.method == "onDisconnectedFromRoom"; });
        EXPECT_EQ(matchOff, std::string(method) != "SignInOut") << "a match asked for is off";
    }
}

TEST_F(DesktopHostTest, AFriendJoinsByTheRoomCode) {
    StartService();
    // With room for four, the invited friend does not fill the room, and a place stays open that a
    // quick match could wrongly take.
    DesktopHost a(At(port, 2, 4));
    a.Call("invitePlayers", {});
    // The code comes from the service, so it can be read only after the notice has arrived.
    const auto notices = PollFor({&a}, "onNotice", 1);
    ASSERT_FALSE(a.roomCode().empty());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].argument.find(a.roomCode()), std::string::npos) << "the player is shown the code";

    DesktopHost::Options withCode = At(port, 2, 4);
    // The friend's host carries the code in its options, and showInvitations then joins that room
    // instead of looking for a match.
    withCode.roomCode = a.roomCode();
    DesktopHost b(withCode), stranger(At(port, 2, 4));
    b.Call("showInvitations", {});
    // The stranger asks at the same time and is polled with the others, so it had every chance to
    // be put in the open place.
    stranger.Call("startQuickGame", {});
    // Two of at most four: the room starts once nobody more has joined for a moment.
    const auto starts = PollFor({&a, &b, &stranger}, "StartGame", 2);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(a.CallInt("GetNumPlayers", {}), 2);
    EXPECT_EQ(a.CallString("GetParticipantId", {Arg{1}}), b.CallString("GetParticipantId", {Arg{1}}));
    EXPECT_EQ(stranger.CallInt("GetNumPlayers", {}), 0) << "a quick match never lands in a private room";
}

TEST_F(DesktopHostTest, AParticipantLeavingIsToldToTheOthers) {
    StartService();
    DesktopHost a(At(port)), b(At(port));
    ASSERT_TRUE(Match(a, b));
    const std::string bId = b.CallString("GetmyId", {});
    b.Call("leaveRoom", {});
    const auto left = PollFor({&a, &b}, "onPeerLeft", 1);
    ASSERT_EQ(left.size(), 1u);
    // The argument is the id of the one who left, which lets the remaining player tell who it was.
    EXPECT_EQ(left[0].argument, bId);
    EXPECT_EQ(a.CallInt("GetNumPlayers", {}), 1);
}

// The checks are the game's rules, not the host's knowledge: a game of other names and numbers
// is checked by its own, and a game that gives none has nothing checked for it.
TEST(DesktopHostRules, AreTheOnesTheGameHandsOver) {
    // Every object, field and kind differs from those in the other tests, so a name or number
    // fixed in the host would make a row fail.
    host::GameRules other;
    other.roomObject = "Lobby";
    other.noticeObject = "Toast";
    other.kindField = "kind";
    other.speakerField = "who";
    other.replyKind = 7;
    other.replyField = "echo";
    other.slotKind = 9;
    other.slotField = "seat";
    struct Case {
        const char* what;
        std::string from, json;
        bool checkedByOther, reachesTheGame;
    };
    // "me" signs in; "host" (slot 0 of the sorted ids) runs the room.
    const std::vector<Case> cases = {
        {"speaks for itself", "host", R"({"kind":1,"who":"host"})", true, true},
        {"speaks for another", "host", R"({"kind":1,"who":"zed"})", true, false},
        {"a reply from the host", "host", R"({"kind":7,"who":"me","echo":1})", true, true},
        {"a reply from another", "zed", R"({"kind":7,"who":"me","echo":1})", true, false},
        {"its own seat", "zed", R"({"kind":9,"seat":2})", true, true},
        {"another's seat", "zed", R"({"kind":9,"seat":0})", true, false},
        {"the game's field names mean nothing here", "zed", R"({"MessageId":10009,"ids":0,"MyOnlineId":"host"})", true, true},
    };
    for (const bool given : {true, false}) {
        for (const Case& c : cases) {
            // Each case starts with an empty queue, so a message that got through in one row
            // cannot count for the next.
            Bridge::Reset();
            DesktopHost::Options options;
            options.port = 9;  // nothing answers there, and nothing is polled
            options.name = "me";
            if (given) options.game = other;
            DesktopHost host(options);
            host.Call("startQuickGame", {});
            // Hands the packet's bytes straight to the host, so no socket, service or waiting is
            // involved.
            const auto feed = [&](const std::vector<std::uint8_t>& packet) { host.Receive(packet.data(), packet.size()); };
            // The packets come in the order a session has: the welcome sets the host's own id, the
            // start names the room's host and its players, and only then does the message have a
            // sender and a list to be checked against.
            feed(proto::Writer(proto::WELCOME).Text("me", proto::kMaxId).bytes());
            feed(proto::Writer(proto::START).Text("host", proto::kMaxId).Byte(3)
                     .Text("host", proto::kMaxId).Text("H", proto::kMaxName)
                     .Text("me", proto::kMaxId).Text("M", proto::kMaxName)
                     .Text("zed", proto::kMaxId).Text("Z", proto::kMaxName).bytes());
            feed(proto::Writer(proto::MSG).Text(c.from, proto::kMaxId).Rest(c.json).bytes());
            const auto callbacks = Bridge::TakeCallbacks();
            const bool reached = std::any_of(callbacks.begin(), callbacks.end(), [](const Callback& cb) {
                return cb.method == "onRealTimeMessageReceived";
            });
            // With no rules given every message reaches the game, including those the other rules
            // would drop.
            EXPECT_EQ(reached, given ? c.reachesTheGame : true) << c.what << (given ? "" : ", with no rules");
            // The target objects come from the rules as well: notices go to Toast and all else to
            // Lobby, and without rules the object name is empty.
            for (const Callback& cb : callbacks)
                EXPECT_EQ(cb.object, !given ? "" : cb.method == "onNotice" ? "Toast" : "Lobby") << c.what << ": " << cb.method;
        }
    }
    // This test has no fixture to clear the shared queue, so it does that itself.
    Bridge::Reset();
}

}  // namespace
