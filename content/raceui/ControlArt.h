#pragma once
#include <memory>

namespace engine {
class Texture;
}

// The pictures of the player's on-screen controls, drawn when first read, with smoothed edges and
// enough texels for a 2560 x 1440 window (a 96-pixel pad there covers 288 pixels).
namespace controlart {

enum class Pedal { Brake, Accelerator, Nitro };

// A round button with its symbol and name: a wide pedal "BRAKE", a tall pedal with an arrow
// "GAS", a flame "NITRO". Pressed, it is lighter and ringed in white.
std::shared_ptr<engine::Texture> PedalTexture(Pedal pedal, bool pressed, int size = 320);
// The steering wheel: a rim, three spokes, a hub and a mark at the top, so its turn shows.
std::shared_ptr<engine::Texture> WheelTexture(int size = 640);

}  // namespace controlart
