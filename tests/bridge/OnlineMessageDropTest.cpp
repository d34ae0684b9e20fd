// Malformed and hostile peer messages: each is dropped with one log line and changes nothing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "engine/runtime/Time.h"
#include "tests/bridge/BridgeFixture.h"
#include "tests/bridge/OnlineMessages.h"

using namespace bridgetest;

namespace {

// Everything a peer message could touch.
struct Snapshot {
    // Field order matters here: Take fills this struct by position, so a field added or moved
    // needs the same change there.
    State state;
    bool isTimeSyn;
    float ltime, timeDiff, gameStartTime;
    int currentTimes, numPlayers, myID, raceLapCount, trackNum, isReversalTrack;
    std::string raceScence, nextLoadScence, pendingScene;
    GameMode::Mode mode;
    std::map<std::string, int> map1, map2, map3;
    // One tuple per entry of GM::AllPlayer, in the order id, car type, performance id, paint,
    // decal, window, online id.
    std::vector<std::tuple<int, int, int, int, int, int, std::string>> slots;
    std::vector<int> netids;
    // Raw addresses, so equality here means the same record object is in place; the contents are
    // not compared.
    std::vector<const DataCom*> data;
    std::array<double, GM::MAX_ONLINE_PLAYERS> finishes;
    // Number of calls the scripted host has recorded so far. An answer sent to a bad message
    // raises it even when no game state moved.
    std::size_t calls;
    // Compares member by member, so a new field is covered without further work. A NaN in a float
    // field would make a snapshot unequal even to itself.
    bool operator==(const Snapshot&) const = default;
};

// One message and the log it should cause. The text is raw rather than a Json value because
// several cases are not valid JSON at all.
struct Case {
    std::string name;
    std::string text;
    int logLines = 1; // unknown codes are ignored without a word
};

// SetUpMatch brings a device to the TIMESYN phase, Receive hands it a message, and
// ExpectAllDropped compares snapshots from Take around each bad one. Handling is synchronous, so
// no world step is needed between a message and its check.
class OnlineMessageDropTest : public BridgeFixture {
protected:
    // A match of three in the middle of its set-up: "p1" hosts, and the car info of one peer is in.
    void SetUpMatch(const std::string& self) {
        // The position in this list is the slot: p1 is 0, p2 is 1 and p3 is 2. The messages below
        // have to pair ids and slots the same way.
        room = {{"p1", "Ann"}, {"p2", "Bo"}, {"p3", "Cleo"}};
        me = self;
        hostId = "p1";
        InstallHost();
        Boot();
        Callback("OnlineManager", "StartGame", self == "p1" ? "true" : "false");
        Receive(Motion(1, 4));
        // The sender is whichever of p1 and p2 is not this device. The car of p3 stays missing, so
        // a later valid car info from p3 still has something to change.
        Receive(CarInfo(self == "p1" ? 1 : 0, self == "p1" ? "p2" : "p1", 3));
        // A failed ASSERT returns from this helper only; the test that called it carries on.
        ASSERT_EQ(Online().currentState, State::TIMESYN);
    }
    void Receive(const Json& message) { Receive(engine::Dump(message)); }
    // Calls the handler directly instead of going through the host's callback, so malformed text
    // reaches the parser exactly as written.
    void Receive(const std::string& text) { Online().onRealTimeMessageReceived(text); }

    Snapshot Take() const {
        // The empty braces are the slots, filled by the loop below. Neighbours of one type, such
        // as the int fields, would swap without a compile error.
        Snapshot s{OnlineManager::CurrentState(), GM::isTimeSyn, GM::ltime, GM::timeDiff, GM::gameStartTime,
                   GM::currentTimes, GM::numPlayers, GM::myID, GM::raceLapCount, GM::trackNum, GM::isReversalTrack,
                   GM::raceScence, GM::nextLoadScence, engine::SceneManager::pendingScene(), GameMode::GetGameMode(),
                   GM::map1, GM::map2, GM::map3, {}, {GM::netid1, GM::netid2, GM::netid3, GM::netid4},
                   {GM::data1.get(), GM::data2.get(), GM::data3.get(), GM::data4.get()}, GM::onlineFinishTimes,
                   host->calls().size()};
        for (const CarPlayer& p : GM::AllPlayer)
            s.slots.emplace_back(p.id, p.carType, p.carPerformanceID, p.paintType, p.decalType, p.windowsType, p.onlineId);
        return s;
    }

    // Sends every case in turn to the same match and expects the stated number of log lines and no
    // change in the snapshot.
    void ExpectAllDropped(const std::vector<Case>& cases) {
        // Taken once, before the first case. If a case does change something, the ones after it
        // fail as well, so the first trace reported names the culprit.
        const Snapshot before = Take();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // GoogleTest allows one stderr capture at a time, so each case opens its own and
            // closes it before the next.
            testing::internal::CaptureStderr();
            Receive(c.text);
            const std::string log = testing::internal::GetCapturedStderr();
            int lines = 0;
            // Counts every occurrence, resuming one character past the last hit. A message logged
            // twice gives 2 and fails as surely as one dropped in silence.
            for (std::size_t at = log.find("[online] dropped"); at != std::string::npos;
                 at = log.find("[online] dropped", at + 1))
                ++lines;
            // The capture swallowed the log, so it is printed again on failure.
            EXPECT_EQ(lines, c.logLines) << log;
            EXPECT_TRUE(Take() == before);
        }
    }
};

// Takes the message by value, so the caller's base stays intact for the next case. The key is
// replaced if present, as with CarType, and added if not, as with MyOnlineId on a bare 10004.
std::string With(Json message, const std::string& key, const Json& value) {
    message[key] = value;
    return engine::Dump(message);
}
// Also works on a copy; the missing key is then the only difference from the base message.
std::string Without(Json message, const std::string& key) {
    message.erase(key);
    return engine::Dump(message);
}

// Messages that are wrong whatever the phase.
std::vector<Case> CommonCases(const std::string& self) {
    // Valid car info from p3, a peer whether this device is p1 or p2. Each variant below breaks
    // one thing, so a drop can be put down to that thing.
    const Json car = CarInfo(2, "p3", 5, 1, 1, 1);
    // Valid too: slot 2 has had no motion yet, so a stale sequence number cannot be the reason for
    // a drop.
    const Json motion = Motion(2, 50);
    // Its case also sets aw to 0, which leaves a quaternion of length zero that cannot be
    // normalised. The plain motion has aw = 1, a valid rotation.
    Json zeroRotation = motion;
    zeroRotation["ax"] = zeroRotation["ay"] = zeroRotation["az"] = 0.0;
    // The large numbers sit just outside a type: 1e12 and 1e10 exceed int's 2147483647, while
    // 1e300 and -1e39 fit a double but not a float, whose limit is about 3.4e38. 1e999 exceeds
    // double as well, so that message is written out as text. The first finish case is well formed
    // and wrong only in its timing.
    return {
        {"not JSON", "garbage{"},
        {"empty text", ""},
        {"a NaN literal", "{\"MessageId\":NaN}"},
        {"an array", "[10003, 1]"},
        {"a number", "10003"},
        {"a string", "\"10003\""},
        {"deeply nested", std::string(20000, '[') + std::string(20000, ']')},
        {"no message id", "{}"},
        {"message id as text", R"({"MessageId":"10003"})"},
        {"message id with a fraction", R"({"MessageId":10003.5})"},
        {"message id as a bool", R"({"MessageId":true})"},
        {"message id past int", R"({"MessageId":1e12})"},
        {"unknown code", engine::Dump(Msg(99999)), 0},
        {"never-sent code 10002", engine::Dump(Msg(10002)), 0},
        {"never-sent code 10004", With(Msg(10004), "MyOnlineId", "p3"), 0},
        {"car: no car type", Without(car, "CarType")},
        {"car: car type 10", With(car, "CarType", 10)},
        {"car: car type -1", With(car, "CarType", -1)},
        {"car: car type as text", With(car, "CarType", "3")},
        {"car: car type with a fraction", With(car, "CarType", 3.5)},
        {"car: car type past int", With(car, "CarType", 1e10)},
        {"car: paint 5", With(car, "PaintType", 5)},
        {"car: paint -1", With(car, "PaintType", -1)},
        {"car: decal 5", With(car, "DecalType", 5)},
        {"car: window 10", With(car, "WindowType", 10)},
        {"car: window null", With(car, "WindowType", nullptr)},
        {"car: slot 4", With(car, "myId", 4)},
        {"car: slot -1", With(car, "myId", -1)},
        {"car: no slot", Without(car, "myId")},
        {"car: stranger", With(car, "MyOnlineId", "stranger")},
        {"car: own id", With(car, "MyOnlineId", self)},
        {"car: id as a number", With(car, "MyOnlineId", 3)},
        {"car: empty id", With(car, "MyOnlineId", "")},
        {"car: huge id", With(car, "MyOnlineId", std::string(1 << 20, 'p'))},
        {"car: nested object", With(car, "CarType", Json::object())},
        {"start-go: stranger", engine::Dump(FromId(10007, "stranger"))},
        {"let-go: stranger", engine::Dump(LetGo("stranger", 10.0))},
        {"let-go: from a client", engine::Dump(LetGo("p3", 10.0))},
        {"let-go: no start time", Without(LetGo("p1", 10.0), "StartTime")},
        {"let-go: start time as text", With(LetGo("p1", 10.0), "StartTime", "soon")},
        {"let-go: start time past float", With(LetGo("p1", 10.0), "StartTime", 1e300)},
        {"scene-go: stranger", engine::Dump(FromId(10006, "stranger"))},
        {"scene-go: from a client", engine::Dump(FromId(10006, "p3"))},
        {"scene-go: no id", engine::Dump(Msg(10006))},
        {"motion: slot 4", With(motion, "ids", 4)},
        {"motion: slot -1", With(motion, "ids", -1)},
        {"motion: slot 1000000", With(motion, "ids", 1000000)},
        {"motion: zero rotation", With(zeroRotation, "aw", 0.0)},
        {"motion: position past float", With(motion, "px", 1e300)},
        {"motion: velocity past float", With(motion, "vz", -1e39)},
        {"motion: infinite start", "{\"MessageId\":10009,\"netId\":60,\"ids\":1,\"wayPoint\":0,\"lap\":0,"
                                   "\"startTime\":1e999,\"px\":0,\"py\":0,\"pz\":0,\"vx\":0,\"vy\":0,\"vz\":0,"
                                   "\"avx\":0,\"avy\":0,\"avz\":0,\"ax\":0,\"ay\":0,\"az\":0,\"aw\":1}"},
        {"motion: position null", With(motion, "px", nullptr)},
        {"motion: no lap", Without(motion, "lap")},
        {"motion: negative waypoint", With(motion, "wayPoint", -1)},
        {"motion: sequence with a fraction", With(motion, "netId", 1.5)},
        {"motion: start time as text", With(motion, "startTime", "x")},
        {"motion: rotation as text", With(motion, "aw", "1")},
        {"finish: before any start", engine::Dump(Finish(2, "p3", 1.0))},
        {"finish: stranger", engine::Dump(Finish(2, "stranger", 1.0))},
        {"finish: own id", engine::Dump(Finish(self == "p1" ? 0 : 1, self, 1.0))},
        {"finish: another's slot", engine::Dump(Finish(0, "p3", 1.0))},
        {"finish: slot 4", engine::Dump(Finish(4, "p3", 1.0))},
        {"finish: time as text", With(Finish(2, "p3", 1.0), "FinishTime", "soon")},
        {"finish: time past float", With(Finish(2, "p3", 1.0), "FinishTime", 1e300)},
    };
}

}  // namespace

// Runs the common cases and the client's own against p2, then shows that its synchronisation is
// still alive.
TEST_F(OnlineMessageDropTest, AClientDropsEveryMalformedOrHostileMessage) {
    SetUpMatch("p2");
    const double now = engine::Time::realtimeSinceStartup();
    // A valid answer to p2 in slot 1: asked 50 ms ago, with the server's clock one second ahead.
    // TheSameMessagesWellFormedDoChangeTheMatch sends the same reply and reaches READY.
    const Json reply = Reply(1, "p2", now - 0.05, now + 1.0);
    std::vector<Case> cases = CommonCases("p2");
    // The reply cases each alter one field; the base names track 2 with its matching scene, so
    // "TrackOne" contradicts the number. The other cases are well formed but come from the wrong
    // sender, go to the wrong role or arrive in the wrong phase.
    const std::vector<Case> own = {
        {"reply: no server time", Without(reply, "ServerTime")},
        {"reply: local time as text", With(reply, "LocalTime", "then")},
        {"reply: track 5", With(reply, "ScenNum", 5)},
        {"reply: track -1", With(reply, "ScenNum", -1)},
        {"reply: reversed 2", With(reply, "ReversalTrack", 2)},
        {"reply: no laps", With(reply, "RaceCount", 0)},
        {"reply: negative laps", With(reply, "RaceCount", -4)},
        // The host draws one or two laps: more is a broken or hostile host, however it is written.
        {"reply: three laps", With(reply, "RaceCount", 3)},
        {"reply: a hundred million laps", With(reply, "RaceCount", 100000000)},
        {"reply: one short of the largest int", With(reply, "RaceCount", 2147483646)},
        {"reply: the largest int", With(reply, "RaceCount", 2147483647)},
        {"reply: a scene that is not a track", With(reply, "SceneName", "MainMenu")},
        {"reply: scene and track disagree", With(reply, "SceneName", "TrackOne")},
        {"reply: scene name as a number", With(reply, "SceneName", 2)},
        {"reply: for another client", With(reply, "MyOnlineId", "p3")},
        {"reply: for a stranger", With(reply, "MyOnlineId", "stranger")},
        {"reply: asked in the future", With(reply, "LocalTime", now + 5.0)},
        {"reply: server time past float", With(reply, "ServerTime", 1e300)},
        {"reply: local time past float", With(reply, "LocalTime", -1e39)},
        {"reply: slot 7", With(reply, "myId", 7)},
        {"ready: sent to a client", engine::Dump(Ready(2, "p3"))},
        {"start-go: sent to a client", engine::Dump(FromId(10007, "p3"))},
        {"scene-go: before this client is ready", engine::Dump(FromId(10006, "p1"))},
        {"let-go: own id", engine::Dump(LetGo("p2", 10.0))},
    };
    cases.insert(cases.end(), own.begin(), own.end());
    ExpectAllDropped(cases);

    // None of it stopped the synchronisation's requests or its time-out.
    host->Clear();
    // The host's record was just cleared, so a TIME_SYN found now was sent within this second.
    world->StepSeconds(1.0);
    EXPECT_FALSE(SendsOf(CONSTS::TIME_SYN).empty());
    // With no valid reply accepted, the wait runs out within these 90 simulated seconds: the room
    // is left exactly once and the state returns to NULL_.
    world->StepSeconds(90.0);
    EXPECT_EQ(host->CallsTo("leaveRoom").size(), 1u);
    EXPECT_EQ(Online().currentState, State::NULL_);
}

// The same check for p1, which hosts: here requests and ready messages are expected, and messages
// only a host may send must not come in under its own id.
TEST_F(OnlineMessageDropTest, TheHostDropsEveryMalformedOrHostileMessage) {
    SetUpMatch("p1");
    // Valid as it stands; it is the base for the cases and is sent unaltered at the end.
    const Json request = Request(2, "p3", 0.5);
    std::vector<Case> cases = CommonCases("p1");
    const std::vector<Case> own = {
        {"request: stranger", With(request, "MyOnlineId", "stranger")},
        {"request: own id", With(request, "MyOnlineId", "p1")},
        {"request: no local time", Without(request, "LocalTime")},
        {"request: local time as text", With(request, "LocalTime", "now")},
        {"request: local time past float", With(request, "LocalTime", 1e300)},
        {"request: slot 9", With(request, "myId", 9)},
        {"car: the host's own id", engine::Dump(CarInfo(0, "p1", 2))},
        {"ready: stranger", engine::Dump(Ready(2, "stranger"))},
        {"ready: own id", engine::Dump(Ready(0, "p1"))},
        {"ready: no id", Without(Ready(2, "p3"), "MyOnlineId")},
        {"ready: slot 4", engine::Dump(Ready(4, "p3"))},
        {"start-go: own id", engine::Dump(FromId(10007, "p1"))},
        {"scene-go: claims the host's own id", engine::Dump(FromId(10006, "p1"))},
        {"let-go: claims the host's own id", engine::Dump(LetGo("p1", 10.0))},
    };
    cases.insert(cases.end(), own.begin(), own.end());
    ExpectAllDropped(cases);

    // The host still answers a proper request afterwards.
    host->Clear();
    // Request and reply share the TIME_SYN code, so the single send counted here is the host's
    // answer.
    Receive(request);
    EXPECT_EQ(SendsOf(CONSTS::TIME_SYN).size(), 1u);
}

// The counterpart of the drop tests: without it they would also pass if the handler ignored
// everything. The order matters, since each message relies on the phase reached by the ones before
// it.
TEST_F(OnlineMessageDropTest, TheSameMessagesWellFormedDoChangeTheMatch) {
    SetUpMatch("p2");
    const double now = engine::Time::realtimeSinceStartup();
    // Retaken before each message, so every comparison shows the effect of that message alone.
    Snapshot before = Take();
    // The last car info this client lacked; with p1's from SetUpMatch, the reply below can then
    // move it to READY.
    Receive(CarInfo(2, "p3", 5, 1, 1, 1));
    EXPECT_FALSE(Take() == before);
    EXPECT_EQ(GM::AllPlayer[2].carType, 5);

    before = Take();
    // The first motion for slot 2.
    Receive(Motion(2, 50));
    EXPECT_FALSE(Take() == before);

    before = Take();
    Receive(Reply(1, "p2", now - 0.05, now + 1.0));
    EXPECT_FALSE(Take() == before);
    EXPECT_EQ(Online().currentState, State::READY);

    before = Take();
    // Dropped during TIMESYN in the client's test, accepted now that the state is READY.
    Receive(FromId(10006, "p1"));
    EXPECT_FALSE(Take() == before);
    EXPECT_EQ(engine::SceneManager::pendingScene(), "LoadScence");

    before = Take();
    // No world step has run since the scene-go, so the let-go is taken while the scene load is
    // still pending.
    Receive(LetGo("p1", 10.0));
    EXPECT_FALSE(Take() == before);
}

// Repeats a scene-go that was valid the first time, and checks that the repeat is dropped and
// starts no further load.
TEST_F(OnlineMessageDropTest, ASecondSceneGoDoesNotReloadTheRace) {
    SetUpMatch("p2");
    const double now = engine::Time::realtimeSinceStartup();
    Receive(CarInfo(2, "p3", 5));
    Receive(Reply(1, "p2", now - 0.05, now + 1.0));
    ASSERT_EQ(Online().currentState, State::READY);
    Receive(FromId(10006, "p1"));
    // Scene loads are deferred, so frames must pass before the count and the active scene are read
    // as the baseline.
    world->Step(3);
    const int loads = engine::SceneManager::loadCount();
    const std::string scene = engine::SceneManager::activeSceneName();
    ExpectAllDropped({{"scene-go again", engine::Dump(FromId(10006, "p1"))}});
    // A reload would likewise only show after some frames; checking at once could miss it.
    world->Step(3);
    EXPECT_EQ(engine::SceneManager::loadCount(), loads);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), scene);
}
