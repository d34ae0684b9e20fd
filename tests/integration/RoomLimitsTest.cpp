// What one peer may take of the room service: connections from one address, a slot without a
// sign-in, the bytes it sends and the bytes waiting on their way to it. A real service in this
// process on 127.0.0.1, stepped by hand, with ENet clients from other loopback addresses standing
// for other machines.
#include <gtest/gtest.h>

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bridge/DesktopHostRules.h"
#include "engine/android/Bridge.h"
#include "host/DesktopHost.h"
#include "host/RoomProtocol.h"
#include "host/RoomService.h"
#include "tests/support/Processes.h"
#include "tests/support/TakenCallbacks.h"
#include "tests/support/RoomClient.h"

namespace {

using engine::android::Bridge;
using engine::android::Callback;
using host::DesktopHost;
using testsupport::Client;
using namespace std::chrono_literals;
namespace proto = host::rooms;
using Clock = std::chrono::steady_clock;

class RoomLimitsTest : public ::testing::Test, public testsupport::TakenCallbacks {
protected:
    void SetUp() override {
        Bridge::Reset();
        ASSERT_EQ(enet_initialize(), 0);
        port = testsupport::FreeUdpPort();
    }
    void TearDown() override { Bridge::Reset(); }
    void Open(host::RoomService::Limits limits = {}) {
        service.emplace(limits);
        std::string error;
        ASSERT_TRUE(service->Open("127.0.0.1", port, &error)) << error;
    }
    DesktopHost::Options Player() const {
        DesktopHost::Options options;
        options.port = port;
        options.name = "honest";
        options.game = DesktopHostRules();
        options.minPlayers = options.maxPlayers = 2;
        return options;
    }
    // One round: every host and client is served once, then the service for a few milliseconds
    // (as its own loop does, it keeps reading its socket meanwhile).
    void Round(const std::vector<DesktopHost*>& hosts, const std::vector<Client*>& clients = {}) {
        for (DesktopHost* h : hosts) h->Poll();
        for (Client* c : clients) c->PumpFor(1ms);
        service->Step(5);
        Take();
    }

    int port = 0;
    std::optional<host::RoomService> service;
};

TEST_F(RoomLimitsTest, OneAddressCannotFillTheServiceAndASilentConnectionIsDropped) {
    Open();
    // 2000 connections from one machine that never sign in.
    ENetAddress from{};
    enet_address_set_host_ip(&from, "127.0.0.2");
    ENetHost* flood = enet_host_create(&from, 2000, proto::kChannels, 0, 0);
    ASSERT_NE(flood, nullptr);
    ENetAddress to{};
    enet_address_set_host_ip(&to, "127.0.0.1");
    to.port = static_cast<enet_uint16>(port);
    for (int i = 0; i < 2000; ++i) enet_host_connect(flood, &to, proto::kChannels, 0);
    auto pumpFlood = [&] {
        ENetEvent e;
        while (enet_host_service(flood, &e, 0) > 0)
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    };
    for (const auto until = Clock::now() + 1500ms; Clock::now() < until;) {
        pumpFlood();
        Round({});
    }
    EXPECT_LE(service->players(), host::RoomService::Limits{}.perAddress) << "one address has its share, no more";

    // Then a player from another machine, and one more from a third that never signs in either.
    Client silent(port, "127.0.0.3");
    DesktopHost honest(Player());
    for (int i = 0; i < 2000 && !honest.signedIn(); ++i) {
        pumpFlood();
        Round({&honest}, {&silent});
    }
    EXPECT_TRUE(honest.signedIn()) << "a player from elsewhere still gets in";
    EXPECT_TRUE(silent.connected);

    // Past the sign-in deadline the silent ones are gone (the flood's next ones take their slots,
    // still within its share); the one who signed in stays.
    for (const auto until = Clock::now() + host::RoomService::Limits{}.signIn + 1500ms; Clock::now() < until;) {
        pumpFlood();
        Round({&honest}, {&silent});
    }
    EXPECT_TRUE(silent.dropped);
    EXPECT_EQ(silent.farewell, proto::LATE);
    EXPECT_LE(service->players(), host::RoomService::Limits{}.perAddress + 1);
    EXPECT_TRUE(honest.signedIn());
    enet_host_destroy(flood);
}

TEST_F(RoomLimitsTest, APlayerTheServiceHasNoRoomForIsToldItIsFull) {
    host::RoomService::Limits limits;
    limits.players = 2;
    Open(limits);
    DesktopHost a(Player()), b(Player());
    for (int i = 0; i < 1000 && !(a.signedIn() && b.signedIn()); ++i) Round({&a, &b});
    ASSERT_TRUE(a.signedIn() && b.signedIn());
    DesktopHost late(Player());
    for (int i = 0; i < 200; ++i) Round({&a, &b, &late}); // its launch's quiet attempt is turned away
    taken.clear();
    late.Call("startQuickGame", {});
    for (int i = 0; i < 2000 && Of("onDisconnectedFromRoom").empty(); ++i) Round({&a, &b, &late});
    const auto notices = Of("onNotice");
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().argument, "the room service at 127.0.0.1:" + std::to_string(port) + " is full: try again later");
    EXPECT_EQ(Of("onDisconnectedFromRoom").size(), 1u) << "the match it asked for is off";
    EXPECT_FALSE(late.signedIn());
    EXPECT_TRUE(a.signedIn() && b.signedIn());
}

// A room of two raw clients; the sender sends 4 KB reliable messages 150 a second (inside the
// packet rate) for six seconds; the reader takes in what came every `readEvery`.
struct Flow {
    std::size_t mostQueued = 0;
    int sent = 0;
    std::size_t relayed = 0;
    bool stillConnected = false;
};

class RoomFlowTest : public RoomLimitsTest {
protected:
    Flow Run(std::chrono::milliseconds readEvery) {
        Flow flow;
        Open();
        Client sender(port), reader(port);
        for (Client* c : {&sender, &reader}) {
            for (int i = 0; i < 300 && !c->connected; ++i) Round({}, {&sender, &reader});
            EXPECT_TRUE(c->connected);
            c->Send(testsupport::Hello("racer"));
            c->Send(testsupport::Quick(2, 2));
        }
        for (int i = 0; i < 300 && (sender.Of(proto::START).empty() || reader.Of(proto::START).empty()); ++i)
            Round({}, {&sender, &reader});
        EXPECT_FALSE(reader.Of(proto::START).empty());
        const std::vector<std::uint8_t> message = testsupport::SendTo("", kPayload);
        const auto begin = Clock::now();
        auto lastRead = begin;
        while (Clock::now() < begin + 6s) {
            while (Clock::now() >= begin + std::chrono::milliseconds(flow.sent * 1000 / 150)) {
                sender.Send(message);
                ++flow.sent;
            }
            sender.PumpFor(1ms);
            if (Clock::now() - lastRead >= readEvery) {
                reader.PumpFor(readEvery.count() > 100 ? 50ms : 1ms);
                lastRead = Clock::now();
            }
            service->Step(0);
            flow.mostQueued = std::max(flow.mostQueued, service->queuedBytes());
        }
        reader.PumpFor(300ms);
        flow.relayed = reader.Messages().size();
        flow.stillConnected = reader.connected && sender.connected;
        return flow;
    }
    const std::string kPayload = std::string(4000, 'x');
};

TEST_F(RoomFlowTest, ASlowReaderCannotGrowTheService) {
    const Flow flow = Run(2500ms);
    EXPECT_GT(flow.sent, 800);
    EXPECT_LE(flow.mostQueued, host::RoomService::Limits{}.queuedPerReceiver) << "what waits for one receiver has a cap";
    EXPECT_GT(flow.relayed, 0u) << "the room still relays";
    EXPECT_TRUE(flow.stillConnected);
}

TEST_F(RoomFlowTest, AFastSenderIsHeldToItsByteBudget) {
    const Flow flow = Run(0ms);
    EXPECT_GT(flow.sent, 800);
    // At most two seconds' burst and six seconds' worth of the budget; well short of all it sent.
    const double budget = host::RoomService::Limits{}.bytesPerSecond;
    EXPECT_LE(static_cast<double>(flow.relayed * kPayload.size()), budget * 8.0);
    EXPECT_GT(static_cast<double>(flow.relayed * kPayload.size()), budget * 4.0) << "and gets its budget's worth";
    EXPECT_TRUE(flow.stillConnected);
}

}  // namespace
