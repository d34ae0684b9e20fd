/*
 * Keeps the running order as a table sorted by place plus a map from car id to table slot. Report
 * finds a car's record through the map and updates it where it lies, so places change only at the
 * next Sort. Both Sorts differ just in their comparison and share the code that moves records and
 * rebuilds the map. Reset sets up both before the first Report.
 */
#include "race/Ranking.h"

#include <algorithm>
#include <cmath>

namespace Ranking {

void Reset(Table& table, CarToRank& carToRank) {
    for (int k = 0; k < Slots::kRacers; ++k) {
        table[k] = CarLapInfo{};
        table[k].carId = k;
        table[k].index = k;
        table[k].alreadyRecordTimeLap = -1;
        carToRank[k] = k;
    }
}

// carId must be a valid racer id, as it indexes the map unchecked.
int Report(Table& table, const CarToRank& carToRank, int carId, int currentLap, int currentPoint, float distance) {
    CarLapInfo& r = table[carToRank[carId]];
    const int prev = r.alreadyRecordTimeLap;
    r.distance = std::isfinite(distance) ? distance : CarLapInfo{}.distance;
    r.currentLap = currentLap;
    r.currentPoint = currentPoint;
    // Keeps the highest lap, so a car that drops back a lap and regains it does not appear to
    // start a new one.
    r.alreadyRecordTimeLap = std::max(r.alreadyRecordTimeLap, currentLap);
    return prev;
}

namespace {

// A stable insertion sort: the same order std::stable_sort gives, without the buffer it
// allocates, for the six rows sorted several times a frame.
template <class Ahead>
void SortBy(Table& table, CarToRank& carToRank, int racing, Ahead ahead) {
    racing = std::clamp(racing, 0, Slots::kRacers);
    for (int i = 1; i < racing; ++i) {
        // Copied, because the shifting below overwrites this slot.
        const CarLapInfo row = table[static_cast<std::size_t>(i)];
        int j = i;
        for (; j > 0 && ahead(row, table[static_cast<std::size_t>(j - 1)]); --j)
            table[static_cast<std::size_t>(j)] = table[static_cast<std::size_t>(j - 1)];
        table[static_cast<std::size_t>(j)] = row;
    }
    // Runs over all slots, not just the racing ones, so map and index agree with the table
    // throughout.
    for (int k = 0; k < Slots::kRacers; ++k) {
        const int id = table[k].carId;
        if (id >= 0 && id < Slots::kRacers) carToRank[id] = k;
        table[k].index = k;
    }
}

}  // namespace

void Sort(Table& table, CarToRank& carToRank, int racing) {
    SortBy(table, carToRank, racing, [](const CarLapInfo& a, const CarLapInfo& b) { return a.CompareTo(&b) < 0; });
}

void Sort(Table& table, CarToRank& carToRank, int racing, const FinishTimes& finishTimes) {
    const auto finish = [&](const CarLapInfo& r) {
        return r.carId >= 0 && r.carId < Slots::kRacers ? finishTimes[r.carId] : -1.0;
    };
    SortBy(table, carToRank, racing, [&](const CarLapInfo& a, const CarLapInfo& b) {
        const double ta = finish(a), tb = finish(b);
        // Times of 61.2, 60.8 and -1 rank the 60.8 car first, then 61.2, then the car still
        // racing.
        if (ta >= 0 && tb >= 0) return ta < tb || (ta == tb && a.carId < b.carId);
        if (ta >= 0 || tb >= 0) return ta >= 0;
        return a.CompareTo(&b) < 0;
    });
}

}  // namespace Ranking
