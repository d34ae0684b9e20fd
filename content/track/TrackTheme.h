#pragma once
#include "engine/math/Color.h"

// How a track's world looks around the road: sky, haze and ground, and what stands beside it.
struct TrackTheme {
    enum class Land { Park, City, Desert, Alpine, Coast };
    Land land = Land::Park;
    engine::Color skyTop;
    engine::Color horizon;  // also the fog's colour
    float fogDensity = 0.0f;
    engine::Color ground;
};

// The theme of track index 0..4 (others clamp).
const TrackTheme& ThemeOf(int track);
