#include "vehicle/WayPointsSpeedFactor.h"

namespace {
std::vector<float> Row(int n) { return std::vector<float>(n, 1.0f); }
}  // namespace

const std::vector<std::vector<std::vector<float>>>& WayPointsSpeedFactorTable() {
    static const std::vector<std::vector<std::vector<float>>> table{
        {Row(106), Row(106)}, {Row(52), Row(52)}, {Row(52), Row(52)}, {Row(91), Row(91)}, {Row(90), Row(90)}};
    return table;
}

const std::vector<float>& WayPointsSpeedFactor(int track, int direction) {
    static const std::vector<float> none;
    const auto& table = WayPointsSpeedFactorTable();
    if (track < 0 || track >= static_cast<int>(table.size())) return none;
    if (direction < 0 || direction >= static_cast<int>(table[track].size())) return none;
    return table[track][direction];
}

float WayPointsSpeedFactorAt(int track, int direction, int waypoint) {
    const auto& row = WayPointsSpeedFactor(track, direction);
    if (waypoint < 0 || waypoint >= static_cast<int>(row.size())) return 1.0f;
    return row[waypoint];
}
