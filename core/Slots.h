#pragma once

// How many of each slot the cross-scene record, the race, its ranking and the online match hold.
// The record's own names for them (GameManager::MAX_NUM_CARS, MAX_ONLINE_PLAYERS, CAR_BOX_COUNT)
// are these.
namespace Slots {

constexpr int kRacers = 6;       // racer slots (GameManager::AllPlayer), grid points "RaceSpawn1".."RaceSpawn6"
constexpr int kOnlineRacers = 4; // players of an online room, in racer slots 0..3
constexpr int kCardBoxes = 3;    // card boxes a race takes into it (GameManager::carBox)

}  // namespace Slots
