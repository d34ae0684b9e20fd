// What happens around a room's edges: messages ahead of StartGame, a participant leaving, and the
// car an online race takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameData.h"
#include "engine/store/Prefs.h"
#include "tests/bridge/BridgeFixture.h"
#include "tests/bridge/OnlineMessages.h"

using namespace bridgetest;

namespace {

class OnlineRoomChangesTest : public BridgeFixture {
protected:
    void Synchronise() {
        const double now = engine::Time::realtimeSinceStartup();
        Deliver(Reply(1, me, now - 0.05, now + 1.0));
    }
};

TEST_F(OnlineRoomChangesTest, TheHostsCarInfoAheadOfStartGameIsKeptForTheRoom) {
    Join("p2");
    // The Android side delivers the host's car info before this device hears of its room.
    Deliver(CarInfo(0, "p1", 3, 1, 2, 3));
    StartGame(false);
    EXPECT_EQ(GM::map1["p1"], 1);
    EXPECT_EQ(GM::AllPlayer[0].onlineId, "p1");
    EXPECT_EQ(GM::AllPlayer[0].carType, 3);
    EXPECT_EQ(GM::AllPlayer[0].windowsType, 3);
    EXPECT_TRUE(GM::earlyCarInfos.empty());

    Deliver(CarInfo(2, "p3", 5));
    EXPECT_TRUE(SendsOf(CONSTS::READY_GO).empty()) << "still synchronising";
    Synchronise();
    ASSERT_EQ(SendsOf(CONSTS::READY_GO).size(), 1u);
    EXPECT_EQ(Online().currentState, State::READY);
}

TEST_F(OnlineRoomChangesTest, KeptCarInfosAreFewAndCountOnlyForTheirOwnRoom) {
    Join("p2");
    // Strangers flooding ahead of the room: only the newest of each, and the newest few, are kept.
    for (int i = 0; i < 40; ++i) Deliver(CarInfo(0, "x" + std::to_string(i % 20), i % 7));
    Deliver(CarInfo(0, std::string(100, 'y'), 1));
    EXPECT_EQ(GM::earlyCarInfos.size(), GM::MAX_EARLY_CAR_INFOS);
    Deliver(CarInfo(0, "p1", 4));
    StartGame(false);
    EXPECT_TRUE(GM::earlyCarInfos.empty());
    EXPECT_EQ(GM::map1.size(), 2u) << "no stranger joined the room";
    EXPECT_EQ(GM::map1["p1"], 1) << "the newest, the host's, pushed out the oldest stranger";
    EXPECT_EQ(GM::AllPlayer[0].carType, 4);

    // Within a room nothing new is kept from its own participants or this device.
    Deliver(CarInfo(1, "p2", 2));
    EXPECT_TRUE(GM::earlyCarInfos.empty());
}

TEST_F(OnlineRoomChangesTest, ALeavingPeersCarStopsWhereItWasLastSeen) {
    Join("p2");
    StartGame(false);
    Deliver(Motion(2, 7, 5.0)); // slot 2 is "p3"
    ASSERT_TRUE(GM::data3);
    Callback("OnlineManager", "onPeerLeft", "p3");
    ASSERT_TRUE(GM::data3);
    EXPECT_DOUBLE_EQ(GM::data3->px, 5.0);
    for (double v : {GM::data3->vx, GM::data3->vy, GM::data3->vz, GM::data3->avx, GM::data3->avy, GM::data3->avz})
        EXPECT_EQ(v, 0.0);
    Deliver(Motion(2, 8, 9.0));
    EXPECT_DOUBLE_EQ(GM::data3->px, 5.0) << "nothing more is taken from a car nobody drives";
    Deliver(Motion(0, 8, 9.0));
    ASSERT_TRUE(GM::data1);
    EXPECT_DOUBLE_EQ(GM::data1->px, 9.0) << "the others still move";
}

TEST_F(OnlineRoomChangesTest, TheHandshakeStopsWaitingForAPeerThatLeft) {
    Join("p1");
    StartGame(true);
    Deliver(CarInfo(1, "p2", 2));
    Deliver(Ready(1, "p2"));
    EXPECT_FALSE(GM::nextLoadScence == GM::raceScence && !GM::raceScence.empty());
    // p3 never sent its car and leaves: the rest go on without it.
    Callback("OnlineManager", "onPeerLeft", "p3");
    EXPECT_EQ(SendsOf(CONSTS::GAME_SENCE_GO).size(), 1u);
    EXPECT_EQ(GM::nextLoadScence, GM::raceScence);
}

TEST_F(OnlineRoomChangesTest, LeavesOfStrangersOrOfThisDeviceChangeNothing) {
    Join("p2");
    StartGame(false);
    Deliver(Motion(0, 3, 5.0));
    const auto record = GM::data1;
    const auto maps = std::make_tuple(GM::map1, GM::map2, GM::map3);
    for (const char* id : {"stranger", "p2", ""}) {
        SCOPED_TRACE(id);
        Callback("OnlineManager", "onPeerLeft", id);
        EXPECT_EQ(GM::data1, record);
        EXPECT_EQ(std::make_tuple(GM::map1, GM::map2, GM::map3), maps);
    }
}

TEST_F(OnlineRoomChangesTest, AnOnlineRaceTakesTheCarWithItsUpgradesButNotTheLastRacesCards) {
    const int car = 3;
    GameData::SaveOwnCar(0xFF);  // a car the player owns
    engine::Prefs::SetInt(GameData::PLAYER_SELECT_CAR, car);
    GameData::SaveCarUpdateLevel(car, 0, 2);
    GameData::SaveCarUpdateLevel(car, 1, 1);
    GM::carBox = {-1, -1, -1};
    GM::ModeType = GM::MODETYPE::QUICKRACE;
    GM::GoRaceIng();
    const GM::PerformanceRow plain = GM::currentCarPerformaceParameter[car];
    // The last offline race: top speed, torque and double-money cards.
    GM::carBox = {3, 4, 8};
    GM::GoRaceIng();
    ASSERT_NE(GM::currentCarPerformaceParameter[car], plain);
    ASSERT_EQ(GM::isDoubleMoney, 2);

    Join("p2");
    StartGame(false);
    Synchronise();
    Deliver(CarInfo(0, "p1", 1));
    Deliver(CarInfo(2, "p3", 2));
    Deliver(FromId(CONSTS::GAME_SENCE_GO, "p1"));
    EXPECT_EQ(GM::AllPlayer[GM::myID].carPerformanceID, car);
    EXPECT_EQ(GM::currentCarPerformaceParameter[car], plain);
    EXPECT_EQ(GM::isDoubleMoney, 1);
    EXPECT_EQ(GM::isDoubleNitro, 1);
    EXPECT_EQ(GM::cardCheckTime, 0);
}

}  // namespace
