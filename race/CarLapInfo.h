#pragma once

// One car's place in the race: the keys the ranking sorts by. The leader compares first.
struct CarLapInfo {
    int currentLap = 0;                // laps completed
    float distance = 2147483648.0f;    // progress inside the current waypoint segment; smaller is further
    float halfPointsDistance = -1;     // carried, never read
    int carId = -1;                    // slot in GameManager::AllPlayer
    int index = -1;                    // slot in the ranking table (0 = leader)
    int alreadyRecordTimeLap = -1;     // highest lap count reported so far
    int currentPoint = 0;              // waypoint the car heads for; raised by a finish bonus

    // Negative when this record ranks ahead of `other`, positive when behind, 0 when other is
    // missing or every key is equal. Keys: more laps, then the higher waypoint, then the smaller
    // distance. A NaN distance ranks behind any number, so the order stays strict.
    int CompareTo(const CarLapInfo* other) const;
};
