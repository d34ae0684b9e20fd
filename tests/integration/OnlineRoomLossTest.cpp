// A client's online match when its room comes apart: the host leaving before it gave the start, the
// room service dropping the room while the race loads, and players who leave before or during the
// race. The real menu and track scenes on the real loop, with a scripted Android side for the room.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bridge/NoticeToast.h"
#include "content/Content.h"
#include "core/SceneNames.h"
#include "engine/physics/Collider.h"
#include "race/GameScenceState.h"
#include "tests/bridge/BridgeFixture.h"
#include "tests/bridge/OnlineMessages.h"
#include "vehicle/CarControl.h"

using namespace bridgetest;

namespace {

using RaceState = GameScenceState::GameState;

// Three players, "p1" hosting; this device is "p2", so slot 1.
class OnlineRoomLossTest : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        engine::SceneManager::ClearRegistry();
        RegisterContent();
        Join("p2");
        StartGame(false);
        disconnections = 0;
        OnlineManager::onDisconnectedFromRooma.Add(this, [this] { ++disconnections; });
    }
    void TearDown() override {
        OnlineManager::onDisconnectedFromRooma.Remove(this);
        BridgeFixture::TearDown();
    }

    // Clock agreed with the host (1 s ahead of this device) and every car info in: ready sent.
    void Synchronise() {
        const double now = engine::Time::realtimeSinceStartup();
        Deliver(Reply(1, "p2", now - 0.05, now + 1.0, 1, 0, Scenes::kTracks[0], 0));
        Deliver(CarInfo(0, "p1", 2));
        Deliver(CarInfo(2, "p3", 4));
        ASSERT_EQ(Online().currentState, State::READY);
    }
    // The host's scene-go; true once the race scene waits in state `state` for its start.
    bool LoadRace(RaceState state = RaceState::GAME_READGO_ANIMATION_STATE) {
        Deliver(FromId(CONSTS::GAME_SENCE_GO, "p1"));
        for (int i = 0; i < 600; ++i) {
            if (engine::SceneManager::activeSceneName() == Scenes::kTracks[0] && GameScenceState::GetCurrentState() == state)
                return true;
            world->Step();
        }
        return false;
    }
    // Steps until the menu is back, at most ten seconds.
    bool BackInMenu() {
        for (int i = 0; i < 600 && engine::SceneManager::activeSceneName() != Scenes::kMainMenu; ++i) world->Step();
        return engine::SceneManager::activeSceneName() == Scenes::kMainMenu;
    }
    // The host's let-go for a start `after` seconds from now on this clock.
    void LetGoIn(double after) {
        Deliver(LetGo("p1", engine::Time::realtimeSinceStartup() + after - GM::timeDiff));
    }
    static engine::Json MotionAt(int ids, int netId, double x, double vx) {
        engine::Json m = Motion(ids, netId, 0.0);
        const engine::GameObject* car = GM::AllPlayer[ids].carObject.get();
        const engine::Vector3 at = car->transform().position();
        m["px"] = x;
        m["py"] = at.y;
        m["pz"] = at.z;
        m["vx"] = vx;
        m["startTime"] = engine::Time::realtimeSinceStartup() - GM::timeDiff;
        m["wayPoint"] = 0;
        return m;
    }
    static bool CollidersOn(int slot) {
        const engine::GameObject* car = GM::AllPlayer[slot].carObject.get();
        if (!car) return false;
        bool on = false;
        for (engine::Collider* c : car->GetComponentsInChildren<engine::Collider>(true)) on = on || c->enabled();
        return on;
    }

    int disconnections = 0;
};

TEST_F(OnlineRoomLossTest, AHostWhoLeavesBeforeTheStartCallsTheMatchOff) {
    struct Case {
        const char* moment;
        int stage; // 0 synchronising, 1 ready in the menu, 2 in the race scene waiting for the start
    };
    for (const Case c : {Case{"while synchronising", 0}, Case{"after the ready", 1}, Case{"in the race", 2}}) {
        SCOPED_TRACE(c.moment);
        if (c.stage > 0) Synchronise();
        if (c.stage > 1) {
            ASSERT_TRUE(LoadRace());
        }
        host->Clear();
        Callback("OnlineManager", "onPeerLeft", "p1");

        EXPECT_EQ(host->CallsTo("leaveRoom").size(), 1u);
        EXPECT_EQ(NoticeToast::Current(), "the host left the room: the match is off");
        EXPECT_TRUE(OnlineManager::roomLost);
        EXPECT_EQ(Online().currentState, State::NULL_);
        EXPECT_EQ(disconnections, 1);
        ASSERT_TRUE(BackInMenu()) << "nobody waits for a start that cannot come";
        EXPECT_EQ(GM::mainMenuState, 0);
        world->StepSeconds(95.0);
        EXPECT_EQ(host->CallsTo("leaveRoom").size(), 1u) << "no time-out comes later";

        // The next room starts clean.
        disconnections = 0;
        StartGame(false);
        EXPECT_FALSE(OnlineManager::roomLost);
    }
}

TEST_F(OnlineRoomLossTest, AHostWhoLeavesAfterTheStartTimeLeavesTheRaceRunning) {
    Synchronise();
    ASSERT_TRUE(LoadRace());
    LetGoIn(1.0);
    Callback("OnlineManager", "onPeerLeft", "p1");
    EXPECT_TRUE(host->CallsTo("leaveRoom").empty());
    EXPECT_FALSE(OnlineManager::roomLost);
    world->StepSeconds(2.0);
    EXPECT_EQ(GameScenceState::GetCurrentState(), RaceState::GAME_PLAY_STATE);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "TrackOne");
}

TEST_F(OnlineRoomLossTest, ARoomLostWhileTheRaceLoadsStillLeadsBackToTheMenu) {
    Synchronise();
    Deliver(FromId(CONSTS::GAME_SENCE_GO, "p1"));
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "LoadScence");
    // The service drops the room before the track scene is there to hear of it.
    Callback("OnlineManager", "onDisconnectedFromRoom");
    EXPECT_EQ(disconnections, 1);
    ASSERT_TRUE(BackInMenu()) << "the race must not wait in its start state for ever";
    EXPECT_EQ(GM::mainMenuState, 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(OnlineRoomLossTest, APlayerWhoLeftBeforeTheRaceLeavesNoWallOnTheGrid) {
    Synchronise();
    Callback("OnlineManager", "onPeerLeft", "p3");
    ASSERT_TRUE(LoadRace());
    ASSERT_TRUE(GM::AllPlayer[2].carObject);
    EXPECT_FALSE(CollidersOn(2)) << "nobody drives it";
    EXPECT_TRUE(CollidersOn(0));
    EXPECT_TRUE(CollidersOn(1));
}

TEST_F(OnlineRoomLossTest, ACarWhosePlayerLeftMidRaceStopsWhereItWasLastSeen) {
    Synchronise();
    ASSERT_TRUE(LoadRace());
    LetGoIn(0.1);
    world->StepSeconds(0.5);
    ASSERT_EQ(GameScenceState::GetCurrentState(), RaceState::GAME_PLAY_STATE);
    const float x0 = GM::AllPlayer[2].carObject->transform().position().x;
    // Its last record: 20 m/s along x.
    Deliver(MotionAt(2, 40, x0 + 2.0, 20.0));
    world->StepSeconds(0.1);
    Callback("OnlineManager", "onPeerLeft", "p3");
    world->StepSeconds(4.0);
    const float x = GM::AllPlayer[2].carObject->transform().position().x;
    EXPECT_NEAR(x, x0 + 2.0f, 0.5f) << "it stays where it was last seen, not a second's drive ahead of it";
    EXPECT_FALSE(CollidersOn(2));
}

}  // namespace
