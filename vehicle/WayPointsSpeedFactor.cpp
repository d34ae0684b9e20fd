/*
 * Holds a fixed table of speed factors and answers lookups into it at three depths: the whole
 * table, one row, or one factor. Each lookup goes through the one above it, so the single-factor
 * call fetches its row, and the row call fetches the table. Indices out of range are absorbed on
 * the way down: a bad track or direction becomes an empty row, and an empty row becomes a factor
 * of 1.0. Nothing here changes the data after it is built, and the table and rows are handed out
 * as const references rather than copies.
 */
#include "vehicle/WayPointsSpeedFactor.h"

// Matched to the corners of each track's lines: about sqrt(20 m/s^2 x corner radius) over the
// starting car's top speed, in steps of 0.05, lowered one waypoint ahead of a slower corner.
// A few rows are fixed by the game's design: the first corner of TrackOne forward (waypoints 3
// to 5), the 1.2 out of TrackFour's start, TrackFive's open sweepers (only its reversed medium
// corner, waypoints 54 to 56, slows the computer cars).
const std::vector<std::vector<std::vector<float>>>& WayPointsSpeedFactorTable() {
    // Built on the first call and kept until the program ends, so references into it stay valid
    // between calls, and a caller running during static initialisation still finds it filled.
    // Position is the only key: inserting or dropping a value shifts the factor of every later
    // waypoint in that row. A reversed row is numbered along its own line and is not the forward
    // row read backwards: TrackOne forward ends with four 1.0 entries, while its reversed row
    // begins with six. Corners show as dips, as in TrackOne forward, where waypoints 17 to 20 go
    // 1.0, 0.85, 0.65, 0.55.
    static const std::vector<std::vector<std::vector<float>>> table{
        // 0: TrackOne
        {
            {// forward, 106 waypoints
             1.0f, 1.0f, 1.0f, 0.8f, 0.8f, 0.7f, 1.0f, 1.0f, 1.0f, 0.95f, 0.85f, 0.75f,
             0.75f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.85f, 0.65f, 0.55f, 0.55f, 0.55f, 0.55f,
             0.65f, 1.0f, 1.0f, 1.0f, 0.85f, 0.7f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.7f,
             1.0f, 1.0f, 0.65f, 0.55f, 0.5f, 0.5f, 0.5f, 0.55f, 1.0f, 0.65f, 0.55f, 0.5f,
             0.5f, 0.5f, 0.55f, 0.85f, 1.0f, 1.0f, 1.0f, 0.75f, 0.65f, 0.6f, 0.65f, 0.95f,
             1.0f, 1.0f, 0.85f, 0.75f, 0.7f, 0.7f, 0.7f, 0.75f, 1.0f, 1.0f, 1.0f, 1.0f,
             1.0f, 1.0f, 0.75f, 0.65f, 0.55f, 0.55f, 0.55f, 0.6f, 0.85f, 1.0f, 1.0f, 1.0f,
             1.0f, 0.8f, 0.7f, 0.65f, 0.65f, 0.65f, 0.7f, 0.7f, 0.6f, 0.5f, 0.5f, 0.7f,
             0.65f, 0.55f, 0.5f, 0.5f, 0.5f, 0.6f, 1.0f, 1.0f, 1.0f, 1.0f},
            {// reversed, 106 waypoints
             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.7f, 0.6f, 0.5f, 0.5f, 0.5f, 0.55f,
             0.85f, 0.6f, 0.5f, 0.5f, 0.55f, 0.8f, 0.7f, 0.65f, 0.65f, 0.65f, 0.7f, 1.0f,
             1.0f, 1.0f, 1.0f, 1.0f, 0.7f, 0.6f, 0.55f, 0.55f, 0.55f, 0.65f, 1.0f, 1.0f,
             1.0f, 1.0f, 1.0f, 1.0f, 0.85f, 0.75f, 0.7f, 0.7f, 0.7f, 0.75f, 1.0f, 1.0f,
             1.0f, 0.75f, 0.65f, 0.6f, 0.65f, 0.95f, 1.0f, 1.0f, 1.0f, 0.65f, 0.55f, 0.5f,
             0.5f, 0.5f, 0.55f, 1.0f, 0.65f, 0.55f, 0.5f, 0.5f, 0.5f, 0.55f, 1.0f, 1.0f,
             0.8f, 0.7f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.75f, 1.0f, 1.0f, 1.0f, 0.75f,
             0.65f, 0.55f, 0.55f, 0.55f, 0.55f, 0.75f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.85f,
             0.75f, 0.75f, 0.85f, 1.0f, 1.0f, 1.0f, 0.8f, 0.7f, 0.7f, 0.8f},
        },
        // 1: TrackTwo
        {
            {// forward, 52 waypoints
             0.85f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
             1.0f, 0.75f, 0.65f, 0.65f, 0.7f, 1.0f, 0.7f, 0.6f, 0.6f, 0.6f, 1.0f, 0.8f,
             0.65f, 0.55f, 0.55f, 1.0f, 0.7f, 0.6f, 0.5f, 0.55f, 0.95f, 1.0f, 0.7f, 0.6f,
             0.6f, 1.0f, 1.0f, 0.85f, 0.75f, 0.65f, 0.65f, 1.0f, 0.8f, 0.7f, 0.6f, 0.6f,
             0.95f, 0.8f, 0.7f, 0.7f},
            {// reversed, 52 waypoints
             1.0f, 0.95f, 0.8f, 0.7f, 0.7f, 1.0f, 0.7f, 0.6f, 0.6f, 0.7f, 1.0f, 0.75f,
             0.65f, 0.65f, 0.7f, 1.0f, 1.0f, 0.7f, 0.6f, 0.6f, 0.95f, 1.0f, 0.65f, 0.55f,
             0.5f, 0.6f, 1.0f, 0.7f, 0.6f, 0.55f, 0.65f, 1.0f, 0.7f, 0.6f, 0.6f, 0.6f,
             1.0f, 0.8f, 0.7f, 0.65f, 0.65f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
             1.0f, 1.0f, 1.0f, 1.0f},
        },
        // 2: TrackThird
        {
            {// forward, 52 waypoints
             0.7f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.8f, 0.7f, 0.6f, 0.6f,
             0.95f, 0.7f, 0.6f, 0.6f, 1.0f, 0.7f, 0.6f, 0.55f, 0.55f, 0.55f, 0.7f, 0.6f,
             0.5f, 0.5f, 0.65f, 0.75f, 0.65f, 0.55f, 0.6f, 1.0f, 1.0f, 0.7f, 0.6f, 0.6f,
             0.65f, 1.0f, 0.7f, 0.6f, 0.55f, 0.55f, 0.75f, 0.6f, 0.5f, 0.5f, 0.55f, 0.6f,
             0.5f, 0.5f, 0.5f, 0.5f},
            {// reversed, 52 waypoints
             1.0f, 0.75f, 0.6f, 0.5f, 0.5f, 0.5f, 0.5f, 0.6f, 0.5f, 0.5f, 0.75f, 0.65f,
             0.55f, 0.55f, 0.65f, 0.8f, 0.7f, 0.6f, 0.6f, 0.9f, 1.0f, 0.7f, 0.6f, 0.55f,
             0.65f, 0.8f, 0.6f, 0.5f, 0.5f, 0.55f, 0.7f, 0.6f, 0.55f, 0.55f, 0.55f, 0.6f,
             1.0f, 0.7f, 0.6f, 0.6f, 0.9f, 0.75f, 0.65f, 0.6f, 0.65f, 1.0f, 1.0f, 1.0f,
             1.0f, 1.0f, 1.0f, 1.0f},
        },
        // 3: TrackFour
        {
            {// forward, 91 waypoints
             1.2f, 1.2f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
             0.95f, 0.95f, 1.0f, 1.0f, 1.0f, 1.0f, 0.85f, 0.75f, 0.7f, 0.7f, 0.7f, 1.0f,
             1.0f, 1.0f, 0.6f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.7f, 0.8f, 0.7f, 0.6f,
             0.6f, 0.7f, 1.0f, 1.0f, 1.0f, 0.9f, 0.8f, 0.95f, 1.0f, 1.0f, 0.95f, 0.75f,
             0.65f, 0.65f, 0.9f, 1.0f, 1.0f, 1.0f, 1.0f, 0.75f, 0.65f, 0.55f, 0.55f, 0.7f,
             1.0f, 0.7f, 0.6f, 0.5f, 0.5f, 0.55f, 1.0f, 1.0f, 1.0f, 0.7f, 0.6f, 0.6f,
             0.6f, 0.65f, 1.0f, 0.7f, 0.6f, 0.55f, 0.55f, 0.6f, 1.0f, 0.8f, 0.7f, 0.7f,
             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
            {// reversed, 91 waypoints
             1.2f, 1.2f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.8f, 0.7f, 0.7f,
             1.0f, 0.7f, 0.6f, 0.55f, 0.55f, 0.6f, 1.0f, 0.75f, 0.65f, 0.6f, 0.6f, 0.6f,
             0.95f, 1.0f, 1.0f, 0.65f, 0.55f, 0.5f, 0.5f, 0.6f, 1.0f, 0.8f, 0.65f, 0.55f,
             0.55f, 0.65f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.75f, 0.65f, 0.65f, 0.8f, 1.0f,
             1.0f, 1.0f, 0.9f, 0.8f, 1.0f, 1.0f, 1.0f, 0.8f, 0.7f, 0.6f, 0.6f, 0.7f,
             0.8f, 0.6f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f, 0.8f, 0.7f,
             0.7f, 0.7f, 0.75f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.95f, 0.95f, 1.0f, 1.0f,
             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
        },
        // 4: TrackFive
        {
            {// forward, 90 waypoints
             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
            {// reversed, 90 waypoints
             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.8f, 0.7f, 0.8f, 1.0f, 1.0f, 1.0f,
             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
        },
    };
    // Values here run from 0.5 to 1.2, so code that uses a factor must not assume that 1.0 is the
    // ceiling: the first two waypoints of both TrackFour rows exceed it.
    return table;
}

// Returns a reference into the shared table, so asking for a row costs no copy. An empty result
// means that the track or direction does not exist, so test the size before indexing the row
// directly.
const std::vector<float>& WayPointsSpeedFactor(int track, int direction) {
    // Static because the function returns a reference: a local vector would be destroyed on return
    // and leave the caller with a dangling one.
    static const std::vector<float> none;
    const auto& table = WayPointsSpeedFactorTable();
    // The track has to pass before the next check, which already indexes the table with it. The
    // size is cast to int so that both sides of the comparison are signed.
    if (track < 0 || track >= static_cast<int>(table.size())) return none;
    // The limit comes from the chosen track's own list of directions, so direction 2 is refused
    // while a track has two rows.
    if (direction < 0 || direction >= static_cast<int>(table[track].size())) return none;
    return table[track][direction];
}

// Suited to callers that do not want to check indices themselves. Track 0, direction 0, waypoint
// 20 gives 0.55, while track 5 gives 1.0 for any direction and waypoint, since its row comes back
// empty.
float WayPointsSpeedFactorAt(int track, int direction, int waypoint) {
    const auto& row = WayPointsSpeedFactor(track, direction);
    // Waypoints do not wrap round the lap here. TrackFour forward has 91 entries, so waypoint 91
    // gives 1.0 and not the 1.2 stored for waypoint 0; a caller that counts past the end of the
    // lap has to reduce the index first. An empty row has size 0, so this same test also covers a
    // bad track or direction.
    if (waypoint < 0 || waypoint >= static_cast<int>(row.size())) return 1.0f;
    return row[waypoint];
}
