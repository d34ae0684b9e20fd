// The online match set-up driven through the scripted Android side, for a host and for a client.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SceneNames.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/store/Prefs.h"
#include "tests/bridge/BridgeFixture.h"
#include "tests/bridge/OnlineMessages.h"

using namespace bridgetest;
using engine::Prefs;

namespace {

// The key lists are compared as whole vectors, so a missing key, an extra one or a changed order
// fails the test.
const std::vector<std::string> kRequestKeys{"MessageId", "myId", "MyOnlineId", "LocalTime"};
// A reply repeats the four keys of the request and adds the host's clock and the race it has
// drawn.
const std::vector<std::string> kReplyKeys{"MessageId", "myId",          "MyOnlineId", "LocalTime", "ServerTime",
                                          "RaceCount", "ReversalTrack", "SceneName",  "ScenNum"};
const std::vector<std::string> kCarInfoKeys{"MessageId", "myId",      "MyOnlineId", "CarType",
                                            "PaintType", "DecalType", "WindowType"};

class OnlineMatchTest : public BridgeFixture {
protected:
    // The handler itself, at the present clock reading, without running a frame.
    void Receive(const Json& message) { Online().onRealTimeMessageReceived(engine::Dump(message)); }
    static float Now() { return engine::Time::realtimeSinceStartup(); }
};

}  // namespace

TEST_F(OnlineMatchTest, TheManagerSurvivesSceneLoadsAndASecondCopyRemovesItself) {
    Join("p2");
    world->Step(2);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
    engine::GameObject* object = engine::GameObject::Find("OnlineManager");
    ASSERT_NE(object, nullptr);
    // The first manager's address is kept, so that the checks after the load can tell the survivor
    // from a newcomer.
    OnlineManager* first = object->GetComponent<OnlineManager>();
    EXPECT_EQ(OnlineManager::OnlineManagerInstance.get(), first);

    // This scene brings its own manager, so after the load there are briefly two. The one already
    // registered as the instance must remain and the new one must go.
    engine::SceneManager::Register("Another", [] {
        engine::GameObject::Create("OnlineManager").AddComponent<OnlineManager>();
    });
    engine::SceneManager::LoadScene("Another");
    world->Step(2);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Another");
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<OnlineManager>().size(), 1u);
    EXPECT_EQ(OnlineManager::OnlineManagerInstance.get(), first);
}

TEST_F(OnlineMatchTest, EveryPeerPutsTheParticipantsInTheSameSlots) {
    Join("p1");
    struct Case {
        std::string self;
        int slot;
    };
    // One world plays each peer in turn by changing the id that the scripted side reports as its
    // own. The slots must come out the same each time, since messages and motion records name a
    // car by its slot.
    for (const Case& c : {Case{"p1", 0}, Case{"p2", 1}, Case{"p3", 2}}) {
        SCOPED_TRACE(c.self);
        me = c.self;
        // Clears the slots filled in the previous round, so that each peer's sort starts from the
        // same state.
        GM::InitCarPlayer();
        GM::isOnlineHost = c.self == "p1";
        GM::SetOnlineHost();
        EXPECT_EQ(GM::numPlayers, 3);
        EXPECT_EQ(GM::AllPlayer[0].onlineId, "p1");
        EXPECT_EQ(GM::AllPlayer[1].onlineId, "p2");
        EXPECT_EQ(GM::AllPlayer[2].onlineId, "p3");
        EXPECT_EQ(GM::AllPlayer[0].onlineName, "Ann"); // names move with their ids
        EXPECT_EQ(GM::AllPlayer[1].onlineName, "Bo");
        EXPECT_EQ(GM::AllPlayer[2].onlineName, "Cleo");
        EXPECT_EQ(GM::myID, c.slot);
        EXPECT_EQ(GM::AllPlayer[c.slot].id, c.slot);
        EXPECT_EQ(GM::myOnlineID, c.self);
        EXPECT_EQ(GM::hostIds, "p1");
        // map1 holds the other participants, without this peer, while map2 and map3 hold everyone.
        EXPECT_EQ(GM::map1.size(), 2u);
        EXPECT_FALSE(GM::map1.contains(c.self));
        EXPECT_EQ(GM::map2.size(), 3u);
        EXPECT_EQ(GM::map3.size(), 3u);
        EXPECT_EQ(Online().currentState, State::TIMESYN);
    }
    // Only the slots the sort touches change hands: the racing lines stay where they were.
    EXPECT_EQ(GM::AllPlayer[1].sideNum, 1);
}

TEST_F(OnlineMatchTest, TheHostDrawsTheRaceAndSendsItsCarInfoFirst) {
    Prefs::SetInt("player_own_car", 0xFF);  // a car the player owns
    Prefs::SetInt("player_select_car", 5);
    // The last digit of the key picks the part: 0 is the paint, 1 the decal and 2 the window. The
    // values 3, 2 and 4 come back in that order in the CarInfo expected below.
    Prefs::SetInt("player_select_car_customze_5_0", 3);
    Prefs::SetInt("player_select_car_customze_5_1", 2);
    Prefs::SetInt("player_select_car_customze_5_2", 4);
    Join("p1");
    // Stale values are planted here so that the checks after StartGame can tell a reset from a
    // value that was clean to begin with.
    GM::gameStartTime = 55.0f; // left from an earlier match
    GM::timeDiff = 4.0f;
    StartGame(true);

    EXPECT_TRUE(GM::isOnlineHost);
    // The host draws the race itself, so the test can check only the ranges: one or two laps,
    // either direction and one of five tracks.
    EXPECT_GE(GM::raceLapCount, 1);
    EXPECT_LE(GM::raceLapCount, 2);
    EXPECT_GE(GM::isReversalTrack, 0);
    EXPECT_LE(GM::isReversalTrack, 1);
    // Both bounds are assertions because trackNum is used as an index just below.
    ASSERT_GE(GM::trackNum, 0);
    ASSERT_LE(GM::trackNum, 4);
    EXPECT_EQ(GM::raceScence, GM::trackName[GM::trackNum]);
    // The lowest float marks a start that hasn't been agreed yet; zero would be a possible clock
    // reading.
    EXPECT_EQ(GM::gameStartTime, std::numeric_limits<float>::lowest());
    EXPECT_EQ(GM::timeDiff, 0.0f);

    const std::vector<Sent> sent = Sends();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].method, "sendReliableMessage");
    // An empty `to` means that the message goes to the whole room; a message to one peer carries
    // that peer's id.
    EXPECT_FALSE(sent[0].to.has_value());
    EXPECT_EQ(Keys(sent[0].message), kCarInfoKeys);
    EXPECT_EQ(sent[0].message, CarInfo(0, "p1", 5, 3, 2, 4));
    EXPECT_EQ(GM::AllPlayer[0].carType, 5);
    EXPECT_EQ(GM::AllPlayer[0].carPerformanceID, 5);
    EXPECT_EQ(GM::AllPlayer[0].windowsType, 4);

    const auto analytics = host->CallsTo("flurrySendMap");
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0].args, (std::vector<engine::android::Arg>{std::string("Online"), std::string("Enter"),
                                                                     std::string("GoogleOK")}));
    EXPECT_EQ(Online().currentState, State::TIMESYN);
    // 120 frames give a request every chance to appear if the host were also polling for a clock.
    world->Step(120);
    EXPECT_TRUE(SendsOf(CONSTS::TIME_SYN).empty()); // the host only answers
}

TEST_F(OnlineMatchTest, AClientAsksTheHostsClockEveryHalfSecond) {
    Join("p2");
    StartGame(false);
    std::vector<Sent> requests = SendsOf(CONSTS::TIME_SYN);
    // The first request doesn't wait for the half second to pass, so a quick host can settle the
    // clocks almost at once.
    ASSERT_EQ(requests.size(), 1u); // at once, in the frame of StartGame
    EXPECT_EQ(requests[0].method, "sendUnreliableMessage");
    EXPECT_EQ(requests[0].to, "p1");
    EXPECT_EQ(Keys(requests[0].message), kRequestKeys);
    // p2 sorts second, so its slot is 1.
    EXPECT_EQ(engine::ReadInt(requests[0].message, "myId"), 1);
    EXPECT_EQ(engine::ReadString(requests[0].message, "MyOnlineId"), "p2");
    EXPECT_NEAR(*engine::ReadDouble(requests[0].message, "LocalTime"), Now(), 1e-6);
    EXPECT_TRUE(SendsOf(CONSTS::CAR_SYN).empty()); // a client sends its car once synchronised

    world->StepSeconds(2.0);
    requests = SendsOf(CONSTS::TIME_SYN);
    EXPECT_EQ(requests.size(), 5u); // 0, 0.5, 1.0, 1.5, 2.0
}

TEST_F(OnlineMatchTest, TheHostAnswersARequestWithItsClockAndTheRace) {
    Join("p1");
    StartGame(true);
    // Drops the car info sent at the start, leaving just what the request brings about.
    host->Clear();
    const float before = Now();
    Deliver(Request(2, "p3", 41.25));
    const std::vector<Sent> replies = SendsOf(CONSTS::TIME_SYN);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].method, "sendUnreliableMessage");
    EXPECT_EQ(replies[0].to, "p3");
    EXPECT_EQ(Keys(replies[0].message), kReplyKeys);
    // The asker's slot and its LocalTime come back unchanged, so the client can work out the round
    // trip from the reply alone. 41.25 has an exact binary form, which is why it can be compared
    // without a tolerance.
    EXPECT_EQ(engine::ReadInt(replies[0].message, "myId"), 2);
    EXPECT_EQ(engine::ReadDouble(replies[0].message, "LocalTime"), 41.25);
    EXPECT_NEAR(*engine::ReadDouble(replies[0].message, "ServerTime"), before, 1e-6);
    EXPECT_EQ(engine::ReadInt(replies[0].message, "RaceCount"), GM::raceLapCount);
    EXPECT_EQ(engine::ReadInt(replies[0].message, "ReversalTrack"), GM::isReversalTrack);
    EXPECT_EQ(engine::ReadString(replies[0].message, "SceneName"), GM::raceScence);
    EXPECT_EQ(engine::ReadInt(replies[0].message, "ScenNum"), GM::trackNum);
}

TEST_F(OnlineMatchTest, ThreeRepliesEndTheSynchronisationOnceHalfTheRoundTripIsShort) {
    Join("p2");
    StartGame(false);
    // Moves the clock away from zero, so that the send times worked out below, up to 0.6 s in the
    // past, stay positive.
    world->clock().Advance(10.0);
    host->Clear();
    // Round trips of 0.6, 0.3 and 0.18 s, each reply implying a different clock offset.
    struct Step {
        double roundTrip;
        double hostAhead;
    };
    const Step steps[] = {{0.6, 1.0}, {0.3, 2.0}, {0.18, 3.0}};
    for (const Step& s : steps) {
        const double now = Now();
        const double sent = now - s.roundTrip;
        // The host's reading is placed at the middle of the round trip plus its lead. With now at
        // 10 and the first step, sent is 9.4 and the reading is 9.4 + 0.3 + 1 = 10.7, against 9.7
        // on this clock: an offset of -1.
        Receive(Reply(1, "p2", sent, sent + s.roundTrip * 0.5 + s.hostAhead));
    }
    // ltime is half the latest round trip: 0.18 / 2 = 0.09. The halves before it, 0.3 and 0.15,
    // were too long and led to another request.
    EXPECT_FLOAT_EQ(GM::ltime, 0.09f);
    EXPECT_EQ(GM::currentTimes, 3);
    EXPECT_TRUE(GM::isTimeSyn);
    // timeDiff is this clock minus the host's, so it is negative when the host is ahead. Each
    // accepted reply replaces it; an average of the three would have given -2.
    EXPECT_NEAR(GM::timeDiff, -3.0f, 1e-3); // the third reply's offset stays
    EXPECT_EQ(SendsOf(CONSTS::TIME_SYN).size(), 2u); // one more request after each of the first two
    // The client takes the race from the reply. These values are the defaults of the Reply helper,
    // as the calls above leave those arguments out.
    EXPECT_EQ(GM::raceLapCount, 2);
    EXPECT_EQ(GM::isReversalTrack, 1);
    EXPECT_EQ(GM::raceScence, "TrackThird");
    EXPECT_EQ(GM::trackNum, 2);
    EXPECT_EQ(Online().currentState, State::SYNDATA);
    // The car info goes out once, at the moment the synchronisation ends.
    const std::vector<Sent> carInfos = SendsOf(CONSTS::CAR_SYN);
    ASSERT_EQ(carInfos.size(), 1u);
    EXPECT_EQ(Keys(carInfos[0].message), kCarInfoKeys);

    // A late reply after the synchronisation is ignored.
    const double now = Now();
    // This reply has a very short round trip and would move the offset to about -50 if it were
    // still counted.
    Receive(Reply(1, "p2", now - 0.01, now + 50.0));
    EXPECT_EQ(GM::currentTimes, 3);
    EXPECT_NEAR(GM::timeDiff, -3.0f, 1e-3);
}

TEST_F(OnlineMatchTest, SlowRepliesStopAfterAHundred) {
    Join("p2");
    StartGame(false);
    world->clock().Advance(5.0);
    host->Clear();
    // Half of each round trip is 0.2 s, too long to end the synchronisation, so each of these 99
    // replies leads to one more request.
    for (int i = 0; i < 99; ++i) {
        const double now = Now();
        Receive(Reply(1, "p2", now - 0.4, now - 0.2));
    }
    EXPECT_FALSE(GM::isTimeSyn);
    EXPECT_EQ(Online().currentState, State::TIMESYN);
    EXPECT_EQ(SendsOf(CONSTS::TIME_SYN).size(), 99u);
    const double now = Now();
    // The hundredth reply ends the synchronisation whatever its round trip, so a slow connection
    // still gets into the race, with the offset it has.
    Receive(Reply(1, "p2", now - 0.4, now - 0.2));
    EXPECT_TRUE(GM::isTimeSyn);
    EXPECT_EQ(GM::currentTimes, 100);
    EXPECT_FLOAT_EQ(GM::ltime, 0.2f);
    // The count stays at 99 because the reply that ends the synchronisation asks for nothing more.
    EXPECT_EQ(SendsOf(CONSTS::TIME_SYN).size(), 99u);
    Receive(Reply(1, "p2", now - 0.4, now - 0.2));
    EXPECT_EQ(GM::currentTimes, 100);
}

TEST_F(OnlineMatchTest, AClientWithEveryCarInfoBeforeItsSynchronisationSendsItsReadyAtTheEnd) {
    Join("p2");
    StartGame(false);
    // Car infos may overtake the clock exchange. They are stored at once but don't change the
    // state, because this client has not yet synchronised.
    Deliver(CarInfo(0, "p1", 3, 1, 2, 3));
    Deliver(CarInfo(2, "p3", 7, 4, 4, 9));
    EXPECT_TRUE(SendsOf(CONSTS::READY_GO).empty());
    EXPECT_EQ(Online().currentState, State::TIMESYN);
    EXPECT_EQ(GM::AllPlayer[0].carType, 3);
    EXPECT_EQ(GM::AllPlayer[2].carPerformanceID, 7);
    EXPECT_EQ(GM::AllPlayer[2].paintType, 4);
    EXPECT_EQ(GM::AllPlayer[2].decalType, 4);
    EXPECT_EQ(GM::AllPlayer[2].windowsType, 9);

    host->Clear();
    const double now = Now();
    // Half the round trip is 0.025 s, so this single reply is enough.
    Receive(Reply(1, "p2", now - 0.05, now + 1.0));
    const std::vector<Sent> sent = Sends();
    ASSERT_EQ(sent.size(), 2u);
    // The order matters: the client's own car must go out before its ready message. With the other
    // cars already known, the state runs through to READY within this one reply.
    EXPECT_EQ(engine::ReadInt(sent[0].message, "MessageId"), CONSTS::CAR_SYN);
    EXPECT_EQ(engine::ReadInt(sent[1].message, "MessageId"), CONSTS::READY_GO);
    EXPECT_EQ(sent[1].method, "sendReliableMessage");
    EXPECT_EQ(sent[1].to, "p1");
    EXPECT_EQ(Keys(sent[1].message), (std::vector<std::string>{"MessageId", "myId", "MyOnlineId"}));
    EXPECT_EQ(Online().currentState, State::READY);
}

TEST_F(OnlineMatchTest, TheClientHandshakeFromStartGameToTheCommonStart) {
    Join("p2");
    StartGame(false);
    const std::vector<Sent> requests = SendsOf(CONSTS::TIME_SYN);
    ASSERT_EQ(requests.size(), 1u);
    // The host's clock runs 2.5 s ahead of this one; the reply comes back 0.1 s later.
    const double asked = *engine::ReadDouble(requests[0].message, "LocalTime");
    world->clock().Advance(0.1);
    // Half the round trip is 0.05 s, so the reading matches asked + 0.05 on this clock, and the
    // offset is exactly the host's lead of 2.5 s with its sign turned.
    Deliver(Reply(1, "p2", asked, asked + 0.05 + 2.5, 1, 0, Scenes::kTracks[4], 4));
    EXPECT_NEAR(GM::timeDiff, -2.5f, 1e-4);
    EXPECT_EQ(Online().currentState, State::SYNDATA);
    EXPECT_EQ(GM::raceScence, "TrackFive");

    // One of the two other cars is still missing, so nothing is sent and the state holds until
    // p3's info arrives.
    Deliver(CarInfo(0, "p1", 2));
    EXPECT_EQ(Online().currentState, State::SYNDATA);
    EXPECT_TRUE(SendsOf(CONSTS::READY_GO).empty());
    Deliver(CarInfo(2, "p3", 6));
    ASSERT_EQ(SendsOf(CONSTS::READY_GO).size(), 1u);
    EXPECT_EQ(Online().currentState, State::READY);

    Deliver(FromId(CONSTS::GAME_SENCE_GO, "p1"));
    EXPECT_EQ(GameMode::GetGameMode(), GameMode::Mode::ONLINE_MATCH);
    EXPECT_EQ(GM::nextLoadScence, "TrackFive");
    // The message sets the next scene; the load itself needs frames to run.
    world->Step(3);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "TrackFive");
    // The manager must come through the change of scene, or the messages that follow would have no
    // receiver.
    EXPECT_TRUE(OnlineManager::OnlineManagerInstance);
    EXPECT_TRUE(GM::GameManagerScript);

    host->Clear();
    GM::SendStartGo(); // the race scene is set up
    const std::vector<Sent> startGo = SendsOf(CONSTS::START_GO);
    ASSERT_EQ(startGo.size(), 1u);
    EXPECT_EQ(startGo[0].method, "sendReliableMessage");
    EXPECT_EQ(startGo[0].to, "p1");
    EXPECT_EQ(Keys(startGo[0].message), (std::vector<std::string>{"MessageId", "MyOnlineId"}));

    Deliver(LetGo("p1", 100.0));
    // The host's moment is moved by timeDiff: 100 + (-2.5) = 97.5.
    EXPECT_FLOAT_EQ(GM::gameStartTime, 97.5f); // the host's moment on this clock
    EXPECT_EQ(Online().currentState, State::READY);
    // 95 s is longer than the 90 s after which the earlier states leave the room, so a limit
    // carried over into READY would show here.
    world->StepSeconds(95.0);
    EXPECT_TRUE(host->CallsTo("leaveRoom").empty()); // READY has no time limit
}

TEST_F(OnlineMatchTest, TheHostHandshakeFromStartGameToTheLetGo) {
    Join("p1");
    StartGame(true);
    // The track was drawn at random, so its name is kept for the checks after the load.
    const std::string scene = GM::raceScence;
    Deliver(Request(1, "p2", 0.01));
    Deliver(Request(2, "p3", 0.02));
    EXPECT_EQ(SendsOf(CONSTS::TIME_SYN).size(), 2u);

    // The host goes from TIMESYN straight to READY once the cars of both clients are in; it has no
    // clock of its own to synchronise.
    Deliver(CarInfo(1, "p2", 4));
    EXPECT_EQ(Online().currentState, State::TIMESYN);
    Deliver(CarInfo(2, "p3", 1, 2, 3, 4));
    EXPECT_EQ(Online().currentState, State::READY);
    EXPECT_EQ(GM::map2.at("p1"), 1);
    EXPECT_EQ(GM::AllPlayer[1].carType, 4);
    EXPECT_EQ(GM::AllPlayer[2].windowsType, 4);
    EXPECT_TRUE(SendsOf(CONSTS::GAME_SENCE_GO).empty());

    // The scene message waits for the ready of each client, so no one is called into the race
    // before it knows all the cars.
    Deliver(Ready(1, "p2"));
    EXPECT_TRUE(SendsOf(CONSTS::GAME_SENCE_GO).empty());
    Deliver(Ready(2, "p3"));
    const std::vector<Sent> sceneGo = SendsOf(CONSTS::GAME_SENCE_GO);
    ASSERT_EQ(sceneGo.size(), 1u);
    EXPECT_EQ(sceneGo[0].method, "sendReliableMessage");
    EXPECT_FALSE(sceneGo[0].to.has_value());
    EXPECT_EQ(Keys(sceneGo[0].message), (std::vector<std::string>{"MessageId", "MyOnlineId"}));
    EXPECT_EQ(GameMode::GetGameMode(), GameMode::Mode::ONLINE_MATCH);
    world->Step(3);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), scene);

    // The host's own set-up and p2's word are not enough; p3's START_GO completes the three.
    GM::SendStartGo();
    Deliver(FromId(CONSTS::START_GO, "p2"));
    EXPECT_TRUE(SendsOf(CONSTS::LetGO).empty());
    const float before = Now();
    Deliver(FromId(CONSTS::START_GO, "p3"));
    const std::vector<Sent> letGo = SendsOf(CONSTS::LetGO);
    ASSERT_EQ(letGo.size(), 1u);
    EXPECT_FALSE(letGo[0].to.has_value());
    EXPECT_EQ(Keys(letGo[0].message), (std::vector<std::string>{"MessageId", "MyOnlineId", "StartTime"}));
    // The start is set 3 s after the last peer reports in, which leaves time for the message to
    // reach everyone. The cast brings the value down to the float precision in which gameStartTime
    // is held.
    EXPECT_FLOAT_EQ(static_cast<float>(*engine::ReadDouble(letGo[0].message, "StartTime")), before + 3.0f);
    // The host keeps the moment as it is, since the time it sends out is a reading of its own
    // clock.
    EXPECT_FLOAT_EQ(GM::gameStartTime, before + 3.0f);

    // Repeats of the last messages neither reload the race nor move the start.
    host->Clear();
    // Each repeat comes from a peer that has already been counted. A second scene message would
    // reload the race, and a second LetGO would shift a start the clients have already taken.
    Deliver(Ready(2, "p3"));
    Deliver(FromId(CONSTS::START_GO, "p3"));
    Deliver(CarInfo(2, "p3", 1, 2, 3, 4));
    EXPECT_TRUE(Sends().empty());
    EXPECT_FLOAT_EQ(GM::gameStartTime, before + 3.0f);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), scene);
}

TEST_F(OnlineMatchTest, NinetySecondsWithoutSynchronisingLeaveTheRoom) {
    Join("p2");
    StartGame(false);
    // The steps of 89 and 2 s bracket the limit of 90 s, one falling just short of it and the
    // other just past.
    world->StepSeconds(89.0);
    EXPECT_TRUE(host->CallsTo("leaveRoom").empty());
    EXPECT_EQ(Online().currentState, State::TIMESYN);
    world->StepSeconds(2.0);
    EXPECT_EQ(host->CallsTo("leaveRoom").size(), 1u);
    EXPECT_EQ(Online().currentState, State::NULL_);
    // The half-second requests must end along with the match, so their number is noted here and
    // compared 2 s later, when four more would have gone out.
    const std::size_t requests = SendsOf(CONSTS::TIME_SYN).size();
    world->StepSeconds(2.0);
    EXPECT_EQ(SendsOf(CONSTS::TIME_SYN).size(), requests);
}

TEST_F(OnlineMatchTest, NinetySecondsWaitingForCarInfosLeaveTheRoom) {
    Join("p2");
    StartGame(false);
    // Ten seconds are spent in TIMESYN first. After the next 89 s the match is 99 s old and still
    // open, which shows that the limit counts from the entry into SYNDATA and not from StartGame.
    world->StepSeconds(10.0);
    const double now = Now();
    Receive(Reply(1, "p2", now - 0.02, now));
    ASSERT_EQ(Online().currentState, State::SYNDATA);
    world->StepSeconds(89.0);
    EXPECT_TRUE(host->CallsTo("leaveRoom").empty());
    world->StepSeconds(2.0);
    EXPECT_EQ(host->CallsTo("leaveRoom").size(), 1u);
    EXPECT_EQ(Online().currentState, State::NULL_);
}

TEST_F(OnlineMatchTest, MotionIsWrittenWithItsFieldsInOrder) {
    Join("p2");
    host->Clear();
    DataCom record;
    record.netId = 12;
    record.ids = 1;
    record.px = 4.5;
    record.aw = 1.0;
    GM::SendMotion(record);
    const std::vector<Sent> sent = Sends();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "sendUnreliableMessage");
    EXPECT_FALSE(sent[0].to.has_value());
    EXPECT_EQ(Keys(sent[0].message),
              (std::vector<std::string>{"MessageId", "netId", "ids", "wayPoint", "lap", "startTime", "px", "py", "pz",
                                        "vx", "vy", "vz", "avx", "avy", "avz", "ax", "ay", "az", "aw"}));
    // The test leaves MessageId unset, so the sending side has to supply the number by which
    // receivers know a motion record.
    EXPECT_EQ(engine::ReadInt(sent[0].message, "MessageId"), 10009);
    EXPECT_EQ(engine::ReadDouble(sent[0].message, "px"), 4.5);
}

TEST_F(OnlineMatchTest, OnlyTheNewestMotionRecordOfEachSlotIsKept) {
    Join("p2");
    // The arguments are the slot, the record's number and px, which is there to tell which record
    // was kept.
    Deliver(Motion(2, 7, 1.0));
    ASSERT_TRUE(GM::data3);
    EXPECT_EQ(GM::netid3, 7);
    Deliver(Motion(2, 5, 2.0)); // late
    Deliver(Motion(2, 7, 3.0)); // repeated
    EXPECT_EQ(GM::netid3, 7);
    EXPECT_EQ(GM::data3->px, 1.0);
    Deliver(Motion(2, 8, 4.0));
    EXPECT_EQ(GM::netid3, 8);
    EXPECT_EQ(GM::data3->px, 4.0);

    // Number 0 is accepted as a slot's first record, so an empty slot has to start from a lower
    // number.
    Deliver(Motion(0, 0));
    Deliver(Motion(1, 3));
    Deliver(Motion(3, 9));
    EXPECT_EQ(GM::netid1, 0);
    EXPECT_EQ(GM::netid2, 3);
    EXPECT_EQ(GM::netid4, 9);
    EXPECT_EQ(GM::data2->ids, 1);

    // Slot 4 lies beyond the four there are. Its number is higher than all those kept, so a write
    // into a wrong slot would show in the checks below.
    Deliver(Motion(4, 100));
    EXPECT_EQ(GM::netid1, 0);
    EXPECT_EQ(GM::netid2, 3);
    EXPECT_EQ(GM::netid3, 8);
    EXPECT_EQ(GM::netid4, 9);
}

TEST_F(OnlineMatchTest, AMotionRotationIsNormalised) {
    Join("p2");
    Json m = Motion(0, 1);
    // The length is 5, since 9 + 16 = 25, so the parts become 3 / 5 = 0.6 and 4 / 5 = 0.8.
    m["ax"] = 0.0;
    m["ay"] = 3.0;
    m["az"] = 0.0;
    m["aw"] = 4.0;
    Deliver(m);
    ASSERT_TRUE(GM::data1);
    EXPECT_DOUBLE_EQ(GM::data1->ay, 0.6);
    EXPECT_DOUBLE_EQ(GM::data1->aw, 0.8);
    // A new number is needed, or the record would be dropped as a repeat and the earlier rotation
    // would remain.
    m["netId"] = 2;
    // The square would be 1e600, beyond the largest double of about 1.8e308. The parts have to be
    // scaled down before the length is taken, and the result is then the plain unit value 1.
    m["ay"] = 1e300; // would overflow when squared
    m["aw"] = 0.0;
    Deliver(m);
    EXPECT_EQ(GM::netid1, 2);
    EXPECT_DOUBLE_EQ(GM::data1->ay, 1.0);
}

TEST_F(OnlineMatchTest, TheRoomCallbacksRaiseTheirEvents) {
    Join("p2");
    int connected = 0, disconnected = 0;
    // The test object serves as the key for each handler. The handlers capture local counters by
    // reference, so they must be removed before this function returns.
    OnlineManager::onConnecteda.Add(this, [&] { ++connected; });
    OnlineManager::onDisconnectedFromRooma.Add(this, [&] { ++disconnected; });
    Callback("OnlineManager", "onConnected", "");
    Callback("OnlineManager", "onDisconnectedFromRoom", "room-1");
    // The event is raised whether or not the callback names a room.
    Callback("OnlineManager", "onDisconnectedFromRoom", "");
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(disconnected, 2);
    OnlineManager::onConnecteda.Remove(this);
    OnlineManager::onDisconnectedFromRooma.Remove(this);
    Callback("OnlineManager", "onConnected", "");
    EXPECT_EQ(connected, 1);
}

TEST_F(OnlineMatchTest, WithoutAnAndroidSideAMatchHasNoPlayersAndMakesNoCall) {
    Boot(); // the default desktop run: no host at start-up
    // The Android side is installed after the boot, so the game has already settled on running
    // without one. The room is filled all the same, to show that nothing asks for it.
    ScriptedHost& android = InstallHost();
    room = {{"p1", "Ann"}, {"p2", "Bo"}};
    me = "p2";
    hostId = "p1";
    Callback("OnlineManager", "StartGame", "false");
    // With a working Android side, a client would have sent seven requests in these 3 s, counting
    // the one at the start.
    world->StepSeconds(3.0);
    GM::SendStartGo();
    GM::SendMotion(DataCom{});
    GM::LetGO();
    EXPECT_TRUE(android.calls().empty());
    EXPECT_EQ(GM::numPlayers, 0);
    EXPECT_EQ(GM::myOnlineID, "");
    EXPECT_TRUE(GM::map2.empty());
    // The state still moves to TIMESYN, so the absence of calls comes from the missing Android
    // side and not from a match that didn't start.
    EXPECT_EQ(Online().currentState, State::TIMESYN);
}

TEST_F(OnlineMatchTest, ARoomLargerThanFourIsCutToFour) {
    Join("p1");
    // Seven participants against four slots: the surplus must be left out of the maps as well as
    // the count, or later lookups would lead to slots that don't exist.
    room = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}, {"f", "6"}, {"g", "7"}};
    me = "a";
    GM::isOnlineHost = true;
    GM::SetOnlineHost();
    EXPECT_EQ(GM::numPlayers, 4);
    EXPECT_EQ(GM::map2.size(), 4u);
    // A negative count is taken as an empty room, and the maps filled by the call before it are
    // emptied too.
    host->Answer("GetNumPlayers", -3);
    GM::SetOnlineHost();
    EXPECT_EQ(GM::numPlayers, 0);
    EXPECT_TRUE(GM::map2.empty());
}
