#pragma once
// The looks a car can wear, the same in the shop and on the track: the hue turn of each car's stock
// paint, of its paint options, and the window tints.
#include <array>
#include <memory>

#include "core/Catalogue.h"
#include "core/GameData.h"
#include "engine/math/Color.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace CarLooks {

// The options the shop offers of each kind (paint, decal, window), 0 the stock look: the ones the
// store's reader lets through.
inline constexpr int kOptions = GameData::CUSTOMZE_OPTION_COUNT;

inline constexpr int kCarRows = Catalogue::kCarModels;  // rows of the car tables
inline constexpr int kPaintOptions = kOptions;  // option 0 is the stock paint
inline constexpr int kWindowTints = 10;  // tint 0 is clear glass; a peer's car may wear any of them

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

// A car's paint, decal and window tint, as the shop stores them per car.
struct Choice {
    int paint = 0, decal = 0, window = 0;
};

// The stored option of one kind (0 paint, 1 decal, 2 window) for `car`; one the shop does not
// offer is logged and read as stock.
int StoredOption(int car, int kind);
// The stored choice of `car`, read as StoredOption reads each kind.
Choice Stored(int car);

// Puts a choice on car `car`'s body material ("_HueShift": the stock or the paint's hue; "_DecalTex":
// `decal`, none for the stock look) and window material ("_ChangeColor": clear or the tint); either
// material may be null. The shop's showcase and the menu's car wear their looks through this.
void Wear(engine::Material* body, engine::Material* windows, int car, const Choice& choice,
          const std::shared_ptr<engine::Texture>& decal);

}  // namespace CarLooks
