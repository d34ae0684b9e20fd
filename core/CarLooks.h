#pragma once
// The looks a car can wear, the same in the shop and on the track: the hue turn of each car's stock
// paint, of its paint options, and the window tints.
#include <array>

#include "engine/math/Color.h"

namespace CarLooks {

inline constexpr int kCarRows = 10;     // rows of the car tables
inline constexpr int kPaintOptions = 5;  // option 0 is the stock paint
inline constexpr int kWindowTints = 10;  // tint 0 is clear glass

// The "_HueShift" of each car's stock paint; the body textures are painted so this gives its colour.
inline constexpr std::array<float, kCarRows> kStockHueShift{0.57f, 0, 0, 0.07f, 0.07f, 0.06f, 0.6f, 0.52f, 0.57f, 0.57f};

// The "_HueShift" of paint option k of each car; entry 0 stands for the stock paint and is not read.
inline constexpr std::array<std::array<float, kPaintOptions>, kCarRows> kPaintHueShift{{
    {0, 0.3f, 0.47f, 0.15f, 1},
    {0, 0.2f, 0.45f, 0.14f, 0.02f},
    {0, 0.18f, 0.47f, 0.13f, 0},
    {0, 0.18f, 0.47f, 0.13f, 0},
    {0, 0.22f, 0.46f, 0.14f, 1},
    {0, 0.22f, 0.46f, 0.14f, 1},
    {0, 0.22f, 0.46f, 0.2f, 1},
    {0, 0.24f, 0.48f, 0.21f, 1},
    {0, 0.3f, 0.47f, 0.15f, 1},
    {0, 0.3f, 0.47f, 0.15f, 1},
}};

// The "_ChangeColor" of each window tint; entry 0 stands for clear glass and is not read.
inline constexpr std::array<engine::Color, kWindowTints> kWindowTint{{
    {0.1f, 0.2f, 0.3f, 1},
    {0.56f, 0.709f, 0.192f, 1},
    {0.184f, 0.678f, 0.611f, 1},
    {0.89f, 0.949f, 0.105f, 1},
    {0.596f, 0.09f, 0.09f, 1},
    {0.1f, 0.7f, 0.3f, 1},
    {0.1f, 0.9f, 0.3f, 1},
    {0.5f, 0.7f, 0.3f, 1},
    {0.9f, 0.9f, 0.3f, 1},
    {0.1f, 0.2f, 0.3f, 1},
}};

}  // namespace CarLooks
