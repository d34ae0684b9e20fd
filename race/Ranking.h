#pragma once
#include <array>

#include "core/Slots.h"
#include "race/CarLapInfo.h"

namespace Ranking {

using Table = std::array<CarLapInfo, Slots::kRacers>;
using CarToRank = std::array<int, Slots::kRacers>;
// Each car's finish on one clock shared by every peer; negative while it has not finished.
using FinishTimes = std::array<double, Slots::kRacers>;

// Six fresh records: record k belongs to car k and sits in slot k; the map is the identity.
void Reset(Table& table, CarToRank& carToRank);

// Stores one car's report in its record. A NaN or infinite distance is stored as the "far"
// value so the sort never sees it. Returns the highest lap recorded before this report.
int Report(Table& table, const CarToRank& carToRank, int carId, int currentLap, int currentPoint, float distance);

// Sorts slots 0..racing-1 leader first (stable: equal records keep their order; the slots past
// `racing` keep their place), then refreshes every record's index and the car-to-slot map.
void Sort(Table& table, CarToRank& carToRank, int racing);
// The same, with the finished cars first in the order of their finish times (then by car id), so
// that every peer that knows the same times ranks alike whatever its copies of the cars show.
void Sort(Table& table, CarToRank& carToRank, int racing, const FinishTimes& finishTimes);

}  // namespace Ranking
