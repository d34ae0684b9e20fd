// The end of an online race as one peer plays it: the places follow each car's finish as its own
// peer reports it, a peer whose car crossed waits a bounded time for the others' word and says so,
// a finished race keeps its result when the room goes, and the grid has a way out. The real menu
// and track scenes on the real loop, with a scripted Android side for the room.
#include <gtest/gtest.h>

#include <string>

#include "bridge/NoticeToast.h"
#include "content/Content.h"
#include "core/GameData.h"
#include "core/SceneNames.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "race/CarGameLogic.h"
#include "race/GameScenceState.h"
#include "race/ModeRules.h"
#include "race/RaceReport.h"
#include "tests/bridge/BridgeFixture.h"
#include "tests/bridge/OnlineMessages.h"
#include "tests/support/PlayScript.h"
#include "vehicle/CarControl.h"

using namespace bridgetest;

namespace {

using RaceState = GameScenceState::GameState;
// The same slot number indexes GM::AllPlayer, GM::onlineFinishTimes, the report's cars and the
// rank lookup, so these two constants serve for all of them.
constexpr int kOther = 0; // "p1", the host
constexpr int kMe = 1;    // "p2", this device

// Two players, "p1" hosting; this device is "p2", so slot 1. One lap on TrackOne.
class OnlineFinishTest : public BridgeFixture {
protected:
    // The scene registry is emptied before RegisterContent fills it, and the room, this peer's id
    // and the host's id are set before the scripted host is installed and the game boots.
    // StartGame leaves the match where RaceUnderWay can feed it the host's messages.
    void SetUp() override {
        BridgeFixture::SetUp();
        engine::SceneManager::ClearRegistry();
        RegisterContent();
        room = {{"p2", "Bo"}, {"p1", "Ann"}};
        me = "p2";
        hostId = "p1";
        InstallHost();
        Boot();
        StartGame(false);
    }

    // Clock agreed, car info in, the race loaded, let go and running.
    void RaceUnderWay() {
        const double now = engine::Time::realtimeSinceStartup();
        // The message order matters: the reply and the car info bring the match to READY, the go
        // message loads the track up to the start animation, and only the let-go moves it into
        // play.
        Deliver(Reply(kMe, "p2", now - 0.05, now + 1.0, 1, 0, Scenes::kTracks[0], 0));
        Deliver(CarInfo(kOther, "p1", 2));
        ASSERT_EQ(Online().currentState, State::READY);
        Deliver(FromId(CONSTS::GAME_SENCE_GO, "p1"));
        ASSERT_TRUE(InState(RaceState::GAME_READGO_ANIMATION_STATE));
        Deliver(LetGo("p1", HostNow() + 0.1));
        ASSERT_TRUE(InState(RaceState::GAME_PLAY_STATE));
        logic = engine::GameObject::FindWithTag("CarGameLogic")->GetComponent<CarGameLogic>();
        ASSERT_NE(logic, nullptr);
        // A second of racing leaves room for stamps slightly in the past, such as HostNow() -
        // 0.01, to still fall after the start.
        world->StepSeconds(1.0);
    }
    // Looks before it steps, so a state already reached costs no frame. The scene is checked too
    // because the race state is static and does not by itself show that the track is the active
    // scene.
    bool InState(RaceState state) {
        for (int i = 0; i < 600; ++i) {
            if (engine::SceneManager::activeSceneName() == Scenes::kTracks[0] && GameScenceState::GetCurrentState() == state)
                return true;
            world->Step();
        }
        return false;
    }
    // timeDiff is this device's clock minus the host's: with timeDiff at -1, local 20 is 21 on the
    // host. Every stamp delivered or compared in these tests is on the host's clock.
    static double HostNow() { return engine::Time::realtimeSinceStartup() - GM::timeDiff; }

    // The local car reports its lap done, as its progress report does on the line.
    double CrossTheLine() {
        // Read before the report and with no step between, so the returned time is that of the
        // crossing itself, and callers can place the other car's stamps just before or after it.
        const double at = HostNow();
        // Laps done count from 0, so a lap equal to raceLapCount means the race is complete; in a
        // one-lap race that is 1, and raceLapCount - 1 is a car still on its only lap.
        logic->SetCarRaceProgress(kMe, GM::raceLapCount, 1, 0.5f);
        return at;
    }
    // A motion record of the other car, stamped `at` on the host's clock.
    void OtherRecord(int netId, double at, int lap) {
        Json m = Motion(kOther, netId);
        m["startTime"] = at;
        m["lap"] = lap;
        m["wayPoint"] = 0;
        Deliver(m);
    }
    // GetCarRank counts from 0 and places from 1: rank 0 is place 1.
    int Place(int slot) const { return logic->GetCarRank(slot) + 1; }
    RaceState Now() const { return GameScenceState::GetCurrentState(); }

    // Not owned, and null until RaceUnderWay finds it. It belongs to the track scene, so it must
    // not be used once the menu has loaded.
    CarGameLogic* logic = nullptr;
};

// Order of arrival and order of time disagree here: this car's crossing is handled first, then the
// other's finish arrives stamped 0.02 s earlier. Ranking by arrival would put this car first.
TEST_F(OnlineFinishTest, AFinishReportedLateByItsOwnPeerStillRanksByItsTime) {
    ASSERT_NO_FATAL_FAILURE(RaceUnderWay());
    const double crossed = CrossTheLine();
    world->Step();
    // The other car crossed first; its copy here is still a glide behind, and its word comes now.
    EXPECT_EQ(Now(), RaceState::GAME_PLAY_STATE) << "no result before the other's standing is known";
    EXPECT_EQ(NoticeToast::Current(), CarGameLogic::kFinishWaitNotice);
    ASSERT_TRUE(logic->GameUIRoot);
    EXPECT_FALSE(logic->GameUIRoot->activeSelf()) << "no lap past the last is counted on the HUD meanwhile";
    const auto sent = SendsOf(CONSTS::FINISH);
    ASSERT_EQ(sent.size(), 1u) << "the crossing is told to the others";
    EXPECT_EQ(Keys(sent[0].message), (std::vector<std::string>{"MessageId", "myId", "MyOnlineId", "FinishTime"}));
    EXPECT_NEAR(*engine::ReadDouble(sent[0].message, "FinishTime"), crossed, 0.05);

    Deliver(Finish(kOther, "p1", crossed - 0.02));
    ASSERT_TRUE(InState(RaceState::GAME_FINISH_STATE));
    EXPECT_EQ(Place(kMe), 2);
    EXPECT_EQ(Place(kOther), 1);
    // The grade counts from 0 like the rank, so second place is 1, while the report's place below
    // counts from 1.
    EXPECT_EQ(logic->finishGetGradeLevel, 1) << "graded as second";
    EXPECT_TRUE(NoticeToast::Current().empty()) << "the wait is over";
    const Json report = RaceReport::Report();
    EXPECT_TRUE(report["cars"][kOther]["finished"].get<bool>());
    EXPECT_EQ(report["cars"][kOther]["place"], 1);
}

TEST_F(OnlineFinishTest, AFinishItsOwnPeerReportsEndsATwoCarRaceAtOnce) {
    ASSERT_NO_FATAL_FAILURE(RaceUnderWay());
    // Drops the calls recorded while the race was set up, so the empty check at the end speaks
    // only for what follows.
    host->Clear();
    Deliver(Finish(kOther, "p1", HostNow() - 0.01));
    ASSERT_TRUE(InState(RaceState::GAME_FINISH_STATE)) << "the only other car is in: nothing is left to race for";
    EXPECT_EQ(Place(kOther), 1);
    EXPECT_EQ(Place(kMe), 2);
    EXPECT_TRUE(SendsOf(CONSTS::FINISH).empty()) << "this car never crossed";
}

TEST_F(OnlineFinishTest, AFinishThatCannotBeIsDroppedAndTheFirstTrueOneStands) {
    ASSERT_NO_FATAL_FAILURE(RaceUnderWay());
    // gameStartTime is on the local clock, so it is converted as HostNow does before stamps are
    // set around it.
    const double start = GM::gameStartTime - GM::timeDiff;
    // One stamp lies half a second before the start, the other ten seconds ahead of the host's
    // present time. Neither can be a real crossing.
    for (const double bad : {start - 0.5, HostNow() + 10.0}) {
        SCOPED_TRACE(bad);
        Deliver(Finish(kOther, "p1", bad));
        // A negative entry means no finish is recorded for that slot.
        EXPECT_LT(GM::onlineFinishTimes[kOther], 0.0);
        EXPECT_EQ(Now(), RaceState::GAME_PLAY_STATE);
    }
    const double first = HostNow() - 0.01;
    Deliver(Finish(kOther, "p1", first));
    // Half a second earlier is still after the start, since the race has run for a second. It is
    // therefore a believable time, refused only because a finish already stands.
    Deliver(Finish(kOther, "p1", first - 0.5));
    EXPECT_DOUBLE_EQ(GM::onlineFinishTimes[kOther], first);
}

TEST_F(OnlineFinishTest, ACopyIsRankedWhereItsOwnPeerSaysItIsNotWhereItGlides) {
    ASSERT_NO_FATAL_FAILURE(RaceUnderWay());
    const engine::Transform& mine = GM::AllPlayer[kMe].carObject->transform();
    // Its peer says it is a lap up, a few metres behind this car: its copy, gliding there, has not
    // counted that lap.
    const engine::Vector3 behind = mine.position() - mine.forward() * 4.0f;
    // Position and lap contradict each other on purpose: by position this car leads by 4 m, so
    // only the lap in the record can put the other car first.
    Json m = Motion(kOther, 20, 0.0);
    m["px"] = behind.x;
    m["py"] = behind.y;
    m["pz"] = behind.z;
    m["startTime"] = HostNow();
    m["lap"] = GM::raceLapCount;
    m["wayPoint"] = 1;
    Deliver(m);
    world->Step(10);
    EXPECT_EQ(Place(kOther), 1);
    EXPECT_EQ(Now(), RaceState::GAME_PLAY_STATE) << "a lap count alone is no finish: only its peer's word is";
}

// What is heard of the other car after this one has crossed.
enum class Word { LaterRecordShortOfTheLine, RecordFromBeforeTheCrossing, Nothing, PlayerLeft };

std::string CaseName(Word value) {
    // Indexed by the enum's value, so the names must keep its order and number. They become test
    // names, which gtest limits to letters, digits and underscores.
    const char* const names[] = {"LaterRecordShortOfTheLine", "RecordFromBeforeTheCrossing", "Nothing", "PlayerLeft"};
    return names[static_cast<int>(value)];
}

// The fixture already derives from the gtest base class, so the parameter comes through
// WithParamInterface; TestWithParam would bring in that base a second time.
class OnlineFinishWaitTest : public OnlineFinishTest, public ::testing::WithParamInterface<Word> {};

TEST_P(OnlineFinishWaitTest, TheWaitForTheOthersEndsWhenTheirStandingIsKnownOrAtItsBound) {
    ASSERT_NO_FATAL_FAILURE(RaceUnderWay());
    const double crossed = CrossTheLine();
    world->Step();
    ASSERT_EQ(Now(), RaceState::GAME_PLAY_STATE);
    EXPECT_EQ(NoticeToast::Current(), CarGameLogic::kFinishWaitNotice);
    // True when the word settles the order by itself, so the race must end within a few frames
    // instead of at the bound.
    bool known = false;
    switch (GetParam()) {
    case Word::LaterRecordShortOfTheLine:
        // Stamped after the crossing and still a lap short, so the other car had not finished when
        // this one did and cannot be ahead.
        OtherRecord(30, crossed + 0.01, GM::raceLapCount - 1);
        known = true;
        break;
    // This record is older than the crossing. The other car could have crossed in the 0.01 s after
    // it, so the wait has to go on.
    case Word::RecordFromBeforeTheCrossing: OtherRecord(30, crossed - 0.01, GM::raceLapCount - 1); break;
    case Word::Nothing: break;
    case Word::PlayerLeft:
        Callback("OnlineManager", "onPeerLeft", "p1");
        known = true;
        break;
    }
    world->Step(2);
    if (!known) {
        // Checks on both sides of the bound: half a second before it the race still waits, and one
        // second later, half a second past it, the race must be over.
        world->StepSeconds(ModeRules::ONLINE_FINISH_WAIT - 0.5);
        EXPECT_EQ(Now(), RaceState::GAME_PLAY_STATE) << "the other may still have crossed first";
        EXPECT_EQ(NoticeToast::Current(), CarGameLogic::kFinishWaitNotice) << "and the player is told so";
        world->StepSeconds(1.0);
    }
    EXPECT_EQ(Now(), RaceState::GAME_FINISH_STATE) << "the wait is bounded";
    EXPECT_EQ(Place(kMe), 1);
    EXPECT_TRUE(NoticeToast::Current().empty());
    // The race time runs to the line, not to the end of the wait.
    EXPECT_NEAR(RaceReport::Report()["cars"][kMe]["time"].get<double>(), logic->finishTime - logic->startTime, 1e-3);
    // In the unsettled cases the clock has run the whole wait since the line, so finishTime must
    // lie more than 2 s back. A finish time taken at the end of the wait would fail here.
    EXPECT_LT(logic->finishTime, engine::Time::time() - (known ? 0.0f : 2.0f));
}

INSTANTIATE_TEST_SUITE_P(Words, OnlineFinishWaitTest,
                         ::testing::Values(Word::LaterRecordShortOfTheLine, Word::RecordFromBeforeTheCrossing,
                                           Word::Nothing, Word::PlayerLeft),
                         [](const ::testing::TestParamInfo<Word>& info) { return CaseName(info.param); });

// Where the local race stands when the room goes.
enum class Moment { OnTheSummary, WhileWaitingForTheOthers, InTheRace };

std::string CaseName(Moment value) {
    const char* const names[] = {"OnTheSummary", "WhileWaitingForTheOthers", "InTheRace"};
    return names[static_cast<int>(value)];
}

class OnlineFinishRoomLossTest : public OnlineFinishTest, public ::testing::WithParamInterface<Moment> {};

// Once this car has crossed, the result must survive the disconnect, whether the race has already
// ended or is still waiting. In the waiting case the disconnect itself has to end the wait, as no
// other word is delivered.
TEST_P(OnlineFinishRoomLossTest, AFinishedRaceKeepsItsResultAndRewardWhenTheRoomGoes) {
    ASSERT_NO_FATAL_FAILURE(RaceUnderWay());
    const int coinsBefore = GM::playerConis;
    if (GetParam() != Moment::InTheRace) {
        const double crossed = CrossTheLine();
        world->Step();
        if (GetParam() == Moment::OnTheSummary) {
            // A record later than the crossing, with no lap done, settles the order and ends the
            // wait, which brings up the summary.
            OtherRecord(30, crossed + 0.01, 0);
            ASSERT_TRUE(InState(RaceState::GAME_FINISH_STATE));
        }
    }
    Callback("OnlineManager", "onDisconnectedFromRoom");
    world->Step(5);
    if (GetParam() == Moment::InTheRace) {
        // Only a race still in progress is called off.
        for (int i = 0; i < 300 && engine::SceneManager::activeSceneName() != Scenes::kMainMenu; ++i) world->Step();
        EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
        return;
    }
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "TrackOne") << "the finish is not thrown away";
    ASSERT_EQ(Now(), RaceState::GAME_FINISH_STATE);
    EXPECT_EQ(Place(kMe), 1);
    // The player taps through to the results, as ever.
    testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, "1 touch 0 400 240\n3 lift 0\n");
    ASSERT_TRUE(InState(RaceState::GAME_SHOW_FINISH_RESULT_STATE));
    world->Step(5);
    EXPECT_GT(GM::playerConis, coinsBefore) << "and the reward is paid and stored";
    // The stored coins must match those in memory, so the reward is not lost when the game closes.
    EXPECT_EQ(GameData::ReadCoins(), GM::playerConis);
    EXPECT_EQ(RaceReport::Report()["state"], 10);
}

INSTANTIATE_TEST_SUITE_P(Moments, OnlineFinishRoomLossTest,
                         ::testing::Values(Moment::OnTheSummary, Moment::WhileWaitingForTheOthers, Moment::InTheRace),
                         [](const ::testing::TestParamInfo<Moment>& info) { return CaseName(info.param); });

// A host that answered the handshake and never lets the race go.
TEST_F(OnlineFinishTest, TheGridWaitsForTheLetGoNoLongerThanTheOtherStagesAndTheBackKeyLeaves) {
    // Both ways out run in one world, so each pass must end with a new match started from the
    // menu.
    for (const bool back : {true, false}) {
        SCOPED_TRACE(back ? "the back key" : "the deadline");
        const double now = engine::Time::realtimeSinceStartup();
        Deliver(Reply(kMe, "p2", now - 0.05, now + 1.0, 1, 0, Scenes::kTracks[0], 0));
        Deliver(CarInfo(kOther, "p1", 2));
        Deliver(FromId(CONSTS::GAME_SENCE_GO, "p1"));
        ASSERT_TRUE(InState(RaceState::GAME_READGO_ANIMATION_STATE));
        // Forgets earlier calls, so the single leaveRoom counted below belongs to this pass.
        host->Clear();
        if (back) {
            // Well short of the deadline, so it is the key that leaves the room.
            world->StepSeconds(5.0);
            testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, "1 key Escape down\n3 key Escape up\n");
            world->Step(5);
        } else {
            // Five seconds short of TIME_OUT the grid must still stand with the room kept; six
            // more take it a second past the deadline.
            world->StepSeconds(OnlineManager::TIME_OUT - 5.0);
            EXPECT_EQ(Now(), RaceState::GAME_READGO_ANIMATION_STATE);
            EXPECT_TRUE(host->CallsTo("leaveRoom").empty());
            world->StepSeconds(6.0);
            EXPECT_EQ(NoticeToast::Current(), "the race did not start in time: the match is off");
        }
        EXPECT_EQ(host->CallsTo("leaveRoom").size(), 1u);
        EXPECT_EQ(Online().currentState, State::NULL_);
        for (int i = 0; i < 300 && engine::SceneManager::activeSceneName() != Scenes::kMainMenu; ++i) world->Step();
        ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
        EXPECT_EQ(GM::mainMenuState, 0);
        // Longer than a whole deadline spent in the menu: a timer left running from the match
        // would fire here and make a second leaveRoom call.
        world->StepSeconds(OnlineManager::TIME_OUT + 5.0);
        EXPECT_EQ(host->CallsTo("leaveRoom").size(), 1u) << "nothing of that match is left to time out";
        // Clears the input state left by the scripted Escape before the next match starts.
        engine::Input::Reset();
        StartGame(false);
    }
}

}  // namespace
