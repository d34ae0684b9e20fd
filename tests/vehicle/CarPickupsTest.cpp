/*
 * Each test parks a car, steps the world once so that it starts, drops a trigger prop on the same
 * spot and steps twice more, then checks what the contact changed. Results are read from the
 * GameManager totals, the car's own fields, the prop's active flag and the sound log. The
 * GameManager values are static and outlive a test, so the fixture sets the ones it relies on
 * before each one. The wall test swaps the prop for a solid box and a car that is free to move.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/PhysicsLayers.h"
#include "tests/vehicle/RaceTestWorld.h"

namespace {

using namespace racetest;

constexpr int kCoin = 22, kNitro = 11, kToFast = 14, kToMedian = 15, kCheckPoint = 18;

class PickupWorld : public ::testing::Test {
protected:
    // The world is built in the initializer list, before these assignments, so the values here win
    // over anything its setup wrote. With myID at 0, slot 0 is the player's; a multiplier of 1
    // means plain, undoubled pickups.
    PickupWorld() : w(RaceWorld::Square()) {
        GameManager::trackNum = 0;
        GameManager::isReversalTrack = 0;
        GameManager::myID = 0;
        GameManager::pickUpCoins = 0;
        GameManager::isDoubleMoney = 1;
        GameManager::isDoubleNitro = 1;
    }
    // A car at rest with its throttle closed; slot 0 is the player's, others are computer cars.
    CarControl* RestingCar(int slot, const Vector3& at, bool held = true) {
        // The second argument marks a computer car: with myID 0, slot 3 gives true and slot 0
        // gives false.
        CarControl* car = w.PlaceCar(slot, slot != GameManager::myID, 1, at, Quat::identity);
        car->FindRacingLines();
        car->accelKey = false;
        car->carThrottle = 0;
        // Held in place, and its own frame kept still (a remote car's motion comes from its peer),
        // so only the pickups move coins and nitro.
        if (held) car->GetComponent<Rigidbody>()->SetIsKinematic(true);
        car->isRemote = true;
        return car;
    }
    // A prop with its trigger on the object itself.
    GameObject& Prop(int layer, const Vector3& at, const std::string& name = "Prop") {
        GameObject& g = GameObject::Create(name);
        g.SetLayer(layer);
        g.transform().SetPosition(at);
        auto& trigger = g.AddComponent<SphereCollider>();
        trigger.SetRadius(2.0f);
        trigger.SetIsTrigger(true);
        return g;
    }
    RaceWorld w;
};

TEST_F(PickupWorld, PropsByLayerCarAndState) {
    // One contact and its outcome. The value in doubled goes to both the money and the nitro
    // multiplier, while coins and nitro are gains expected from this contact, not totals.
    struct Case {
        int layer;
        bool player;
        State state;
        int doubled;
        int coins;
        float nitro;
        bool hidden;
        AUDIO_NAME sound;  // None: no sound
    };
    // A coin is worth 200 and nitro 20 before the multiplier, so the player's doubled rows expect
    // 400 and 40. The checkpoint row uses a state in which coins are ignored, showing that its
    // sound does not depend on the play state.
    const Case cases[] = {
        {kCoin, true, State::GAME_PLAY_STATE, 1, 200, 0, true, AUDIO_NAME::Coins},
        {kCoin, true, State::GAME_PLAY_STATE, 2, 400, 0, true, AUDIO_NAME::Coins},
        {kCoin, true, State::GAME_READGO_ANIMATION_STATE, 1, 0, 0, false, AUDIO_NAME::None},
        {kCoin, true, State::GAME_PLAYER_CRASH_STATE, 1, 0, 0, false, AUDIO_NAME::None},
        {kNitro, true, State::GAME_PLAY_STATE, 1, 0, 20, true, AUDIO_NAME::Nitrol},
        {kNitro, true, State::GAME_PLAY_STATE, 2, 0, 40, true, AUDIO_NAME::Nitrol},
        {kNitro, true, State::GAME_READGO_ANIMATION_STATE, 2, 0, 0, false, AUDIO_NAME::None},
        {kCoin, false, State::GAME_PLAY_STATE, 2, 0, 0, true, AUDIO_NAME::None},   // taken from everyone, earns nothing
        {kNitro, false, State::GAME_PLAY_STATE, 2, 0, 20, true, AUDIO_NAME::None}, // never doubled
        {kNitro, false, State::GAME_READGO_ANIMATION_STATE, 1, 0, 0, false, AUDIO_NAME::None},
        {kCheckPoint, true, State::GAME_READGO_ANIMATION_STATE, 1, 0, 0, false, AUDIO_NAME::Coins},
        {kCheckPoint, false, State::GAME_PLAY_STATE, 1, 0, 0, false, AUDIO_NAME::None},
        {12, true, State::GAME_PLAY_STATE, 1, 0, 0, false, AUDIO_NAME::None},
        {12, false, State::GAME_PLAY_STATE, 1, 0, 0, true, AUDIO_NAME::None},     // whatever its layer
    };
    // Rows sit 60 units apart, from -400 to 380 for the 14 cases, far beyond the trigger radius of
    // 2.
    float x = -400;
    for (const Case& c : cases) {
        const std::string what = "layer " + std::to_string(c.layer) + (c.player ? " player" : " computer") + " state " +
                                 std::to_string(static_cast<int>(c.state)) + " x" + std::to_string(c.doubled);
        GameManager::isDoubleMoney = GameManager::isDoubleNitro = c.doubled;
        GameScenceState::currentState = c.state;
        const int slot = c.player ? 0 : 3;
        CarControl* car = RestingCar(slot, {x, 0.6f, 200});
        w.world.Step();  // the car starts
        GameObject& prop = Prop(c.layer, {x, 0.6f, 200});
        // Totals carry over from row to row, so the baseline is taken here, after the car has
        // started and just before the contact.
        const int coins = GameManager::pickUpCoins;
        const float nitro = GameManager::AllPlayer[slot].nitro;
        w.sounds->calls.clear();
        w.world.Step(2);
        EXPECT_EQ(GameManager::pickUpCoins - coins, c.coins) << what;
        EXPECT_NEAR(GameManager::AllPlayer[slot].nitro - nitro, c.nitro, 0.05f) << what;
        EXPECT_EQ(!prop.activeSelf(), c.hidden) << what;
        EXPECT_EQ(w.sounds->Count("play", AUDIO_NAME::Coins), c.sound == AUDIO_NAME::Coins ? 1 : 0) << what;
        EXPECT_EQ(w.sounds->Count("play", AUDIO_NAME::Nitrol), c.sound == AUDIO_NAME::Nitrol ? 1 : 0) << what;
        // Both objects go before the next row, which may place another car in the same slot.
        Destroy(&car->gameObject());
        Destroy(&prop);
        w.world.Step();
        x += 60;
    }
}

TEST_F(PickupWorld, SecondCoinCountsOnlyFifteenProgressUnitsLater) {
    CarControl* car = RestingCar(0, {0, 0.6f, 200});
    w.world.Step();
    // Two coins side by side: one pickup.
    Prop(kCoin, {0.5f, 0.6f, 200});
    Prop(kCoin, {-0.5f, 0.6f, 200});
    w.world.Step(2);
    EXPECT_EQ(GameManager::pickUpCoins, 200);
    struct Case { float progress; int coins; };
    // The limit is inclusive and works in both directions: a gap of 14.9 is refused and 15.0
    // counts, whether progress rose or fell.
    const Case cases[] = {{14.9f, 0}, {-14.9f, 0}, {15.0f, 200}, {-15.0f, 200}};
    for (const Case& c : cases) {
        // Both marks start at 100, then only the progress moves: 115 or 85 gives a gap of exactly
        // 15, which a float holds without rounding.
        car->eatCoinsDistance = car->carSqrDistance = 100.0f;
        car->carSqrDistance += c.progress;
        const int before = GameManager::pickUpCoins;
        GameObject& coin = Prop(kCoin, {0, 0.6f, 200});
        w.world.Step(2);
        EXPECT_EQ(GameManager::pickUpCoins - before, c.coins) << c.progress;
        if (c.coins) {
            // A counted coin moves the mark up to the present progress, so the next gap is
            // measured from here.
            EXPECT_FLOAT_EQ(car->eatCoinsDistance, car->carSqrDistance);
        }
        Destroy(&coin);
        w.world.Step();
    }
    // The nitro guard is its own.
    car->eatNitrolDistance = car->carSqrDistance;
    Prop(kNitro, {0, 0.6f, 200});
    const float before = GameManager::AllPlayer[0].nitro;
    w.world.Step(2);
    EXPECT_NEAR(GameManager::AllPlayer[0].nitro, before, 0.05f);
}

TEST_F(PickupWorld, TakenPropComesBackAfterTwoSeconds) {
    RestingCar(0, {0, 0.6f, 200});
    w.world.Step();
    GameObject& coin = Prop(kCoin, {0, 0.6f, 200});
    w.world.Step(2);
    ASSERT_FALSE(coin.activeSelf());
    // The two waits bracket the delay: 1.85 s is still short of two seconds, and 2.05 s in total
    // is past it.
    w.world.StepSeconds(1.85);
    EXPECT_FALSE(coin.activeSelf());
    w.world.StepSeconds(0.2);
    EXPECT_TRUE(coin.activeSelf());
}

TEST_F(PickupWorld, PropsComeBackWhenTheirTakerIsGoneMeanwhile) {
    struct Case {
        int layer;
        float takerGoneAfter;  // seconds after the take
    };
    // The taker disappears early, midway and just before the two seconds are up, so the prop's
    // return cannot depend on the car still existing.
    const Case cases[] = {{kCoin, 0.1f}, {kNitro, 1.0f}, {kToFast, 1.9f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        x += 40.0f;
        // It has to be a computer car, because a switch zone stays active when the player enters
        // it and the kToFast row would fail its assertion.
        CarControl* taker = RestingCar(1, {x, 0.6f, 200});  // a computer car, eliminated later
        w.world.Step();
        GameObject& prop = Prop(c.layer, {x, 0.6f, 200});
        w.world.Step(2);
        ASSERT_FALSE(prop.activeSelf());
        w.world.StepSeconds(c.takerGoneAfter);
        Destroy(&taker->gameObject());
        // The total wait is 2.1 s in each case, for example 1.0 + 1.1 for nitro.
        w.world.StepSeconds(2.1 - c.takerGoneAfter);
        EXPECT_TRUE(prop.activeSelf());
    }
}

TEST_F(PickupWorld, SwitchZonesMoveThePlayersLine) {
    GameManager::trackNum = 2;
    CarControl* car = RestingCar(0, {0, 0.6f, 200});
    w.world.Step();
    const WayPoints* fast = GameObject::Find("WayPoints_Fast")->GetComponent<WayPoints>();
    const WayPoints* median = GameObject::Find("WayPoints_Median")->GetComponent<WayPoints>();
    // A nonzero index, so that a switch which reset it to the start would be noticed.
    car->currentWaypoint = 7;
    GameObject& toFast = Prop(kToFast, {0, 0.6f, 200});
    w.world.Step(2);
    EXPECT_EQ(car->waypoints, fast->GetWayPoints());
    EXPECT_EQ(car->currentWaypoint, 7) << "the numbering is shared";
    EXPECT_TRUE(toFast.activeSelf()) << "a zone stays for the player";
    // The first zone is still active, so it must go before the second is placed or both would
    // touch the car.
    Destroy(&toFast);
    w.world.Step();
    Prop(kToMedian, {0, 0.6f, 200});
    w.world.Step(2);
    EXPECT_EQ(car->waypoints, median->GetWayPoints());
    // Points and their distances have to change together, since both describe the same line.
    EXPECT_EQ(car->wayPointsSqrDistance, median->GetWayPointsSqrDistance());
}

TEST_F(PickupWorld, ComputerCarsSwitchNoLine) {
    CarControl* car = RestingCar(2, {0, 0.6f, 200});
    w.world.Step();
    // A copy, not a reference, so that a change to the car's line would show in the comparison.
    const std::vector<Vector3> before = car->waypoints;
    GameObject& zone = Prop(kToFast, {0, 0.6f, 200});
    w.world.Step(2);
    EXPECT_EQ(car->waypoints, before);
    EXPECT_FALSE(zone.activeSelf()) << "but it hides the zone for 2 s";
}

TEST_F(PickupWorld, PlayerHittingAWallPlaysTheCrashSoundByImpactSpeed) {
    GameObject& wall = GameObject::Create("Wall");
    wall.SetLayer(Layers::kWalls);
    wall.transform().SetPosition(Vector3(0, 1.5f, 220));
    wall.AddComponent<BoxCollider>().SetSize(Vector3(40, 3, 1));
    // Not held: a kinematic body would not be stopped by the wall.
    CarControl* player = RestingCar(0, {0, 0.6f, 210}, false);
    CarControl* computer = RestingCar(4, {10, 0.6f, 210}, false);
    w.world.Step(10);  // settled on the road: that contact makes no sound
    EXPECT_EQ(w.sounds->Count("playVolume", AUDIO_NAME::Car_ColideCar), 0);
    // Both cars get the same speed towards the same wall, leaving the player's slot as the
    // difference that decides the sound.
    player->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, 30));
    computer->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, 30));
    w.world.Step(30);
    // Asserted rather than expected, so the volume loop below cannot pass by finding no call.
    ASSERT_EQ(w.sounds->Count("playVolume", AUDIO_NAME::Car_ColideCar), 1) << "the player's car only";
    for (const SoundLog::Call& c : w.sounds->calls)
        if (c.what == "playVolume") {
            EXPECT_NEAR(c.volume, 0.3f, 0.05f);
        }
}

}  // namespace
