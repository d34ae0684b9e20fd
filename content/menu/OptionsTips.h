#pragma once
#include <array>

// The options screen's tips, by texture name: what a desktop player steers, brakes and boosts
// with. The tilt schemes are played on the keys and the pad's stick there, the wheel with the mouse.
namespace optionstips {

struct Tip {
    const char* texture;
    const char* text;
};

inline constexpr std::array<Tip, 2> kSteer{{
    {"OptionsTipsSteer0", "STEER: ARROWS, A/D OR PAD STICK"},
    {"OptionsTipsSteer1", "DRAG THE WHEEL WITH THE MOUSE"},
}};
// [0] the tilt scheme with pedals; [1] every other scheme.
inline constexpr std::array<Tip, 2> kBrake{{
    {"OptionsTipsBrake0", "GAS: UP OR W  BRAKE: DOWN/SHIFT"},
    {"OptionsTipsBrake1", "BRAKE: DOWN/SHIFT  NITRO: SPACE"},
}};

}  // namespace optionstips
