#include "race/CarLapInfo.h"

#include <cmath>

int CarLapInfo::CompareTo(const CarLapInfo* other) const {
    if (!other) return 0;
    if (currentLap != other->currentLap) return currentLap > other->currentLap ? -1 : 1;
    if (currentPoint != other->currentPoint) return currentPoint > other->currentPoint ? -1 : 1;
    // A NaN would make the order inconsistent and the sort undefined: it ranks last.
    const bool nanHere = std::isnan(distance), nanThere = std::isnan(other->distance);
    if (nanHere || nanThere) return nanHere == nanThere ? 0 : (nanHere ? 1 : -1);
    if (distance < other->distance) return -1;
    if (distance > other->distance) return 1;
    return 0;
}
