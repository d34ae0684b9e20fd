#pragma once

// The physics (and drawing) layers the game puts its objects on, and the masks its rays and
// cameras test against. A layer is a number 0..31; its mask is the bit 1 << layer. The tracks,
// the cars, the race, the shop and the tests all place and probe objects by these, so they are
// declared here once.
namespace Layers {

constexpr int kDefault = 0;         // the layer the cameras' culling masks select (the low-end tips banner)
constexpr int kGround = 8;          // drivable ground (a track's road): what the cars' ground rays hit
constexpr int kWalls = 9;           // side walls: centre the survival gate, throw sparks
constexpr int kCars = 10;           // every car, race and showcase; a crash blinks it off the race camera
constexpr int kNitro = 11;          // nitro canister triggers
constexpr int kInterface = 12;      // the interface camera's 3D pieces: HUD, tutorial tips, the steering wheel
constexpr int kSwitchToFast = 14;   // trigger moving the player's car to the fast racing line
constexpr int kSwitchToMedian = 15; // trigger moving the player's car to the median racing line
constexpr int kCheckPoint = 18;     // the survival run's checkpoint gate
constexpr int kFarScenery = 21;     // culled at 600 m by the race camera; no track places anything here yet
constexpr int kCoins = 22;          // coin triggers

constexpr int Mask(int layer) { return 1 << layer; }

constexpr int kGroundMask = Mask(kGround); // 256
constexpr int kWallMask = Mask(kWalls);    // 512
constexpr int kCarMask = Mask(kCars);      // 1024

}  // namespace Layers
