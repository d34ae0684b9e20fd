#pragma once

// How many cars, upgrades, cards and career levels the game has. The tables of the store, the
// shop, the race and the career are sized by these; each class's own name for a count is one of them.
namespace Catalogue {

constexpr int kCarModels = 10;      // rows of the car tables
constexpr int kShopCars = 8;        // the cars the shop offers, 0..7
constexpr int kUpgradeKinds = 6;    // upgrade kinds of a car
constexpr int kUpgradeLevels = 6;   // rows of each upgrade's table
constexpr int kCards = 10;          // race cards
constexpr int kTopics = 4;          // career topics
constexpr int kLevelsPerTopic = 12; // level = topic * 12 + item
constexpr int kLevels = kTopics * kLevelsPerTopic;

}  // namespace Catalogue
