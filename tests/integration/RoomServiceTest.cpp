// The room service as a peer meets it: a real torvane-rooms process on 127.0.0.1 and ENet clients
// that speak its wire format, well or badly.
#include <gtest/gtest.h>

#include <enet/enet.h>

#include <chrono>
#include <optional>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/SceneNames.h"
#include "engine/json/Json.h"
#include "host/RoomProtocol.h"
#include "tests/support/Processes.h"
#include "tests/support/RoomClient.h"

namespace {

using namespace std::chrono_literals;
namespace proto = host::rooms;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using testsupport::Client;
using testsupport::Hello;
using testsupport::Quick;
using testsupport::Received;
using testsupport::SendTo;

class RoomServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(enet_initialize(), 0);
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("torvane-rooms-" + std::to_string(getpid()));
        fs::create_directories(dir);
        port = testsupport::FreeUdpPort();
        rooms = testsupport::Process::Start({TORVANE_ROOMS_EXE, "--port", std::to_string(port)}, dir / "rooms.log");
        ASSERT_TRUE(rooms.started());
        // Gives the new process time to open its port before the first client knocks.
        std::this_thread::sleep_for(200ms);
    }
    void TearDown() override {
        // The service goes first because its log lies in the directory removed next.
        rooms.Kill();
        fs::remove_all(dir);
        enet_deinitialize();
    }
    // Signs every member in and into one quick match of their number; waits for the room to start.
    static void Room(std::vector<Client*> members) {
        // A failed ASSERT returns from this function alone, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        for (Client* c : members) ASSERT_TRUE(c->WaitConnected());
        const int n = static_cast<int>(members.size());
        for (Client* c : members) {
            c->Send(Hello("racer"));
            // Lowest and highest size are both the number of members: two clients ask for 2 to 2,
            // so the match cannot start with fewer or take in a third.
            c->Send(Quick(n, n));
        }
        const auto until = Clock::now() + 5s;
        auto started = [&] {
            for (Client* c : members)
                if (c->Of(proto::START).empty()) return false;
            return true;
        };
        // Members are pumped in turn, 5 ms each. Pumping one until its START came would leave the
        // others' requests unsent, and the match would never fill.
        while (!started() && Clock::now() < until)
            for (Client* c : members) c->PumpFor(5ms);
        for (Client* c : members) ASSERT_EQ(c->Of(proto::START).size(), 1u);
    }

    fs::path dir;
    int port = 0;
    testsupport::Process rooms;
};

TEST_F(RoomServiceTest, ARoomRelaysWithinItselfUnderTheSendersTrueId) {
    Client a(port), b(port), c(port), d(port);
    ASSERT_NO_FATAL_FAILURE(Room({&a, &b}));
    ASSERT_NO_FATAL_FAILURE(Room({&c, &d}));
    const std::string aId = a.OwnId(), bId = b.OwnId();
    ASSERT_FALSE(aId.empty());
    // A message that claims to be from b, a message from another room aimed at b by its id.
    a.Send(SendTo("", R"({"MessageId":10003,"MyOnlineId":")" + bId + R"("})"));
    c.Send(SendTo(bId, "from another room"));
    // Pumping the senders is what puts the two messages on the wire; b is serviced afterwards.
    a.PumpFor(100ms);
    c.PumpFor(100ms);
    b.Pump(2s, [&] { return !b.Messages().empty(); });
    // The wait above ends at the first message. This extra time lets a second, wrongly relayed one
    // arrive, so the count of one below means something.
    b.PumpFor(300ms);
    const auto got = b.Messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, aId) << "stamped with the sender's own id, whatever it wrote";
    EXPECT_TRUE(d.Messages().empty());
}

TEST_F(RoomServiceTest, AFloodOfBadPacketsLeavesAWellBehavedRoomRelaying) {
    Client a(port), b(port);
    ASSERT_NO_FATAL_FAILURE(Room({&a, &b}));
    const std::string aId = a.OwnId();

    // Raw UDP garbage at the port, besides the ENet peers.
    const int raw = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<std::uint16_t>(port));

    std::vector<std::unique_ptr<Client>> flooders;
    // The three differ in how far they get: the first never says HELLO, the second sends a bad
    // one, the third signs in properly but joins no room.
    for (int i = 0; i < 3; ++i) flooders.push_back(std::make_unique<Client>(port));
    for (auto& f : flooders) ASSERT_TRUE(f->WaitConnected());
    flooders[1]->Send(Hello(std::string(200, 'x'))); // a name past its bound
    flooders[2]->Send(Hello("liar"));

    // A fixed seed gives the same sequence of bad packets and junk on each run.
    std::mt19937 random(7);
    // Each entry breaks one rule. The third, for instance, announces a text of 200 bytes and
    // supplies one; the fifth announces 3 and is followed by 4.
    const std::vector<std::vector<std::uint8_t>> bad{
        {},                                                          // empty
        {proto::SEND},                                               // cut short
        {proto::SEND, 1, 200, 'a'},                                  // a length that lies
        {proto::QUICK, 2},                                           // a field missing
        {proto::HELLO, 3, 'a', 'b', 'c', 'd'},                       // bytes past the end
        {250, 1, 2, 3},                                              // no such type
        SendTo("", std::string(proto::kMaxPayload + 1, 'z')),       // a message too long
        SendTo(aId, "not in a room"),                                // a room it is not in
        proto::Writer(proto::JOIN).Text("NOSUCH", 255).bytes(),      // a code that does not exist
    };
    const int expected = 300;
    int sent = 0;
    const auto until = Clock::now() + 15s;
    // Each round sends two good messages, so 300 take 150 rounds. With three flooders at 2 ms and
    // two members at 5 ms a round pumps for about 16 ms, some 2.4 s in all, well inside the limit.
    while (Clock::now() < until && sent < expected) {
        for (auto& f : flooders)
            for (int k = 0; k < 20; ++k) f->Send(bad[random() % bad.size()], k % 2 == 0);
        // Oversized for ENet itself: refused before the service reads it.
        flooders[0]->Send(std::vector<std::uint8_t>(proto::kMaxPacket * 2, proto::SEND), true);
        std::vector<char> junk(1 + random() % 1400);
        for (char& ch : junk) ch = static_cast<char>(random());
        sendto(raw, junk.data(), junk.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        // The number in the text is the count before the increment, so the payloads run from m0 to
        // m299 and match the index checked at the end.
        for (int k = 0; k < 2 && sent < expected; ++k) a.Send(SendTo("", "m" + std::to_string(sent++)));
        for (auto& f : flooders) f->PumpFor(2ms);
        a.PumpFor(5ms);
        b.PumpFor(5ms);
    }
    close(raw);
    // Tells a loop that ran out of time from a service that lost messages.
    ASSERT_EQ(sent, expected);
    b.Pump(5s, [&] { return static_cast<int>(b.Messages().size()) >= expected; });

    const auto got = b.Messages();
    ASSERT_EQ(static_cast<int>(got.size()), expected) << rooms.Log();
    for (int i = 0; i < expected; ++i) {
        EXPECT_EQ(got[i].first, aId);
        EXPECT_EQ(got[i].second, "m" + std::to_string(i)) << "in order, none lost";
    }
    EXPECT_TRUE(rooms.Running()) << rooms.Log();
    // A flooder learns that it was put out only by being serviced, so the pending disconnects are
    // collected before `dropped` is read.
    for (auto& f : flooders) f->PumpFor(100ms);
    // Rubbish that ENet carries is the service's to refuse; who keeps sending it is put out.
    EXPECT_TRUE(flooders[1]->dropped && flooders[2]->dropped) << rooms.Log();
    EXPECT_TRUE(a.connected && b.connected);
}

TEST_F(RoomServiceTest, AStopBySigtermTellsEveryPeerAtOnce) {
    Client a(port), b(port);
    ASSERT_NO_FATAL_FAILURE(Room({&a, &b}));
    const auto stopped = Clock::now();
    rooms.Signal(SIGTERM);
    const auto until = stopped + 5s;
    while (!(a.dropped && b.dropped) && Clock::now() < until) {
        a.PumpFor(5ms);
        b.PumpFor(5ms);
    }
    const auto heard = Clock::now() - stopped;
    ASSERT_TRUE(a.dropped && b.dropped);
    // Well inside the two seconds and more a silent service takes to be noticed.
    EXPECT_LT(heard, 1s);
    EXPECT_EQ(a.farewell, proto::STOPPING);
    EXPECT_EQ(b.farewell, proto::STOPPING);
    EXPECT_EQ(rooms.Wait(Clock::now() + 3s), 0) << rooms.Log();
}

TEST_F(RoomServiceTest, APeerThatVanishesIsReportedToItsRoom) {
    Client a(port), b(port);
    // On the heap so that it can be destroyed in the middle of the test; its id is copied out
    // beforehand.
    auto c = std::make_unique<Client>(port);
    ASSERT_NO_FATAL_FAILURE(Room({&a, &b, c.get()}));
    const std::string cId = c->OwnId();
    c.reset(); // gone without a word
    // No disconnect is sent, so the service has to notice the silence by itself; hence the long
    // limit.
    const auto until = Clock::now() + 10s;
    // Both remaining clients are pumped while waiting, or they would fall silent too.
    while (a.Of(proto::LEFT).empty() && Clock::now() < until) {
        a.PumpFor(5ms);
        b.PumpFor(5ms);
    }
    const auto left = a.Of(proto::LEFT);
    ASSERT_EQ(left.size(), 1u);
    proto::Reader read(left[0].bytes.data() + 1, left[0].bytes.size() - 1);
    // An id that cannot be read is an empty optional and never equals the expected text.
    EXPECT_EQ(read.Text(proto::kMaxId), cId);
    // The rest of the room still talks.
    a.Send(SendTo("", "still here"));
    a.PumpFor(100ms);
    b.Pump(2s, [&] { return !b.Messages().empty(); });
    ASSERT_EQ(b.Messages().size(), 1u);
}

// A game in a room with a peer that sends nothing but rubbish and then leaves: the game drops
// every message with a line saying why, neither it nor the service falls over, and the run ends.
TEST_F(RoomServiceTest, AGameInARoomWithAHostilePeerSurvivesItAndEnds) {
    for (const bool gameHosts : {true, false}) {
        SCOPED_TRACE(gameHosts ? "the game hosts" : "the rubbish comes from the host");
        const fs::path data = dir / (gameHosts ? "host" : "client");
        fs::create_directories(data);
        Client peer(port);
        ASSERT_TRUE(peer.WaitConnected());
        peer.Send(Hello("rubbish"));
        if (!gameHosts) peer.Send(Quick(2, 2)); // first in the queue: the host
        peer.PumpFor(100ms);
        testsupport::Process game = testsupport::Process::Start(
            {TORVANE_TORVANE_EXE, "--headless", "--online", "127.0.0.1:" + std::to_string(port), "--race", "online",
             "--players", "2", "--autopilot", "--clock-rate", "4", "--data-dir", data.string()},
            data / "game.log");
        if (gameHosts) {
            const auto until = Clock::now() + 10s;
            while (game.Log().find("signed in") == std::string::npos && Clock::now() < until) peer.PumpFor(20ms);
            std::this_thread::sleep_for(200ms); // its request is in the queue first
            peer.Send(Quick(2, 2));
        }
        peer.Pump(10s, [&] { return !peer.Of(proto::START).empty(); });
        ASSERT_FALSE(peer.Of(proto::START).empty()) << game.Log();
        ASSERT_EQ(peer.HostId() == peer.OwnId(), !gameHosts);
        const std::string me = peer.OwnId();
        std::string gameId;
        {
            const std::vector<std::uint8_t> start = peer.Of(proto::START)[0].bytes;
            proto::Reader read(start.data() + 1, start.size() - 1);
            read.Text(proto::kMaxId);
            read.Byte();
            for (int i = 0; i < 2; ++i) {
                const std::string id = read.Text(proto::kMaxId).value_or("");
                read.Text(proto::kMaxName);
                if (id != me) gameId = id;
            }
        }

        const std::string nested = std::string(1500, '[') + std::string(1500, ']');
        const std::vector<std::string> rubbish{
            "not json at all", "[1,2,3]", nested, R"({"MessageId":"10003"})", R"({"MessageId":1e400})",
            R"({"MessageId":10003,"myId":0,"MyOnlineId":")" + me + R"(","CarType":999,"PaintType":-4,"DecalType":0,"WindowType":0})",
            R"({"MessageId":10003,"myId":0,"MyOnlineId":"someone else","CarType":1,"PaintType":0,"DecalType":0,"WindowType":0})",
            R"({"MessageId":10001,"myId":7,"MyOnlineId":")" + me + R"(","LocalTime":1e308})",
            R"({"MessageId":10001,"myId":0,"MyOnlineId":"x","LocalTime":0,"ServerTime":"soon","RaceCount":-1,"ReversalTrack":9,"SceneName":"../../etc","ScenNum":77})",
            // Laps the host never draws: a race that never ends, memory it cannot have, an overflow.
            R"({"MessageId":10001,"myId":1,"MyOnlineId":")" + gameId + R"(","LocalTime":0,"ServerTime":0,"RaceCount":100000000,"ReversalTrack":0,"SceneName":"TrackOne","ScenNum":0})",
            R"({"MessageId":10001,"myId":1,"MyOnlineId":")" + gameId + R"(","LocalTime":0,"ServerTime":0,"RaceCount":2147483646,"ReversalTrack":0,"SceneName":"TrackOne","ScenNum":0})",
            R"({"MessageId":10001,"myId":1,"MyOnlineId":")" + gameId + R"(","LocalTime":0,"ServerTime":0,"RaceCount":2147483647,"ReversalTrack":0,"SceneName":"TrackOne","ScenNum":0})",
            R"({"MessageId":10005,"myId":-3,"MyOnlineId":")" + me + R"("})",
            R"({"MessageId":10006,"MyOnlineId":")" + me + R"("})",
            R"({"MessageId":10008,"MyOnlineId":")" + me + R"(","StartTime":-1e30})",
            R"({"MessageId":10009,"netId":1,"ids":99,"wayPoint":-5,"lap":0,"startTime":0,"px":1e300,"py":0,"pz":0,"vx":0,"vy":0,"vz":0,"avx":0,"avy":0,"avz":0,"ax":0,"ay":0,"az":0,"aw":0})",
            R"({"MessageId":10009,"netId":"many","ids":1})",
            std::string(proto::kMaxPayload, 'q'),
        };
        for (int round = 0; round < 3; ++round)
            for (const std::string& m : rubbish) {
                peer.Send(SendTo("", m, round % 2 == 0));
                peer.PumpFor(5ms);
            }
        peer.PumpFor(1s);
        peer.Send(proto::Writer(proto::LEAVE).bytes());
        peer.PumpFor(200ms);

        // The host races on alone; a client whose host went before the start gives the match up.
        const auto code = game.Wait(Clock::now() + 120s);
        ASSERT_TRUE(code.has_value()) << "the game hung\n" << game.Log();
        EXPECT_EQ(*code, gameHosts ? 0 : 1) << game.Log();
        const std::string log = game.Log();
        EXPECT_NE(log.find("[online] dropped"), std::string::npos) << log;
        EXPECT_NE(log.find(gameHosts ? "the race is on" : "the host left the room"), std::string::npos) << log;
        if (!gameHosts) {
            for (const char* laps : {"100000000", "2147483646", "2147483647"})
                EXPECT_NE(log.find(std::string("\"RaceCount\" = ") + laps + " is out of range"), std::string::npos) << log;
        }
        EXPECT_TRUE(rooms.Running()) << rooms.Log();
    }
}

// A host that answers the whole handshake and then never lets the race go: the game on its grid
// gives the match up at the deadline, says so, and the run fails.
TEST_F(RoomServiceTest, AHostThatNeverLetsTheRaceGoHoldsTheGridNoLongerThanTheDeadline) {
    Client stall(port);
    ASSERT_TRUE(stall.WaitConnected());
    stall.Send(Hello("staller"));
    stall.Send(Quick(2, 2)); // first in the queue: the host
    stall.PumpFor(100ms);
    const fs::path data = dir / "grid";
    fs::create_directories(data);
    testsupport::Process game = testsupport::Process::Start(
        {TORVANE_TORVANE_EXE, "--headless", "--online", "127.0.0.1:" + std::to_string(port), "--race", "online",
         "--players", "2", "--autopilot", "--clock-rate", "8", "--data-dir", data.string()},
        data / "game.log");
    stall.Pump(10s, [&] { return !stall.Of(proto::START).empty(); });
    ASSERT_EQ(stall.HostId(), stall.OwnId()) << game.Log();
    const std::string me = stall.OwnId();
    auto reply = [&](const std::string& to, const engine::Json& message) {
        stall.Send(SendTo(to, engine::Dump(message)));
    };
    std::size_t handled = 0;
    bool sceneSent = false;
    std::optional<int> code;
    const auto until = Clock::now() + 60s;
    while (!code && Clock::now() < until) {
        stall.PumpFor(10ms);
        const auto messages = stall.Messages();
        for (; handled < messages.size(); ++handled) {
            const auto& [from, text] = messages[handled];
            const std::optional<engine::Json> m = engine::ParseJson(text);
            if (!m) continue;
            const int id = engine::ReadInt(*m, "MessageId").value_or(0);
            if (id == 10001) {
                engine::Json r = *m;
                r["ServerTime"] = (*m)["LocalTime"];
                r["RaceCount"] = 1;
                r["ReversalTrack"] = 0;
                r["SceneName"] = Scenes::kTracks[0];
                r["ScenNum"] = 0;
                reply(from, r);
            } else if (id == 10003) {
                reply("", engine::Json{{"MessageId", 10003}, {"myId", 0}, {"MyOnlineId", me}, {"CarType", 0},
                                        {"PaintType", 0}, {"DecalType", 0}, {"WindowType", 0}});
            } else if (id == 10005 && !sceneSent) {
                reply("", engine::Json{{"MessageId", 10006}, {"MyOnlineId", me}});
                sceneSent = true;
            }
            // 10007, the start-go: never answered.
        }
        if (!game.Running()) code = game.Wait(Clock::now());
    }
    ASSERT_TRUE(code.has_value()) << "the game waited on the grid for ever\n" << game.Log();
    const std::string log = game.Log();
    EXPECT_TRUE(sceneSent) << log;
    EXPECT_EQ(*code, 1) << log;
    EXPECT_NE(log.find("[notice] the race did not start in time: the match is off"), std::string::npos) << log;
}

}  // namespace
