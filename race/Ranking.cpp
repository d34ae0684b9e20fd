#include "race/Ranking.h"

#include <algorithm>
#include <cmath>

namespace Ranking {

void Reset(Table& table, CarToRank& carToRank) {
    for (int k = 0; k < kSlots; ++k) {
        table[k] = CarLapInfo{};
        table[k].carId = k;
        table[k].index = k;
        table[k].alreadyRecordTimeLap = -1;
        carToRank[k] = k;
    }
}

int Report(Table& table, const CarToRank& carToRank, int carId, int currentLap, int currentPoint, float distance) {
    CarLapInfo& r = table[carToRank[carId]];
    const int prev = r.alreadyRecordTimeLap;
    r.distance = std::isfinite(distance) ? distance : CarLapInfo{}.distance;
    r.currentLap = currentLap;
    r.currentPoint = currentPoint;
    r.alreadyRecordTimeLap = std::max(r.alreadyRecordTimeLap, currentLap);
    return prev;
}

void Sort(Table& table, CarToRank& carToRank, int racing) {
    racing = std::clamp(racing, 0, kSlots);
    std::stable_sort(table.begin(), table.begin() + racing,
                     [](const CarLapInfo& a, const CarLapInfo& b) { return a.CompareTo(&b) < 0; });
    for (int k = 0; k < kSlots; ++k) {
        const int id = table[k].carId;
        if (id >= 0 && id < kSlots) carToRank[id] = k;
        table[k].index = k;
    }
}

}  // namespace Ranking
