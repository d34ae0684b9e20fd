#pragma once
#include <array>
#include <string>

#include "engine/object/Behaviour.h"

// Picks one of four fonts for the screen text on its object by the screen width, at creation.
class FontSelect : public engine::Behaviour {
public:
    // A font as a screen text takes it: a DejaVu face by name and a pixel size.
    struct Font {
        std::string name;
        int size = 0;
    };
    static constexpr int FONT_MINI = 0;
    static constexpr int FONT_SMALL = 1;
    static constexpr int FONT_MIDDLE = 2;
    static constexpr int FONT_LARGE = 3;
    static constexpr int MAX_FONTS_COUNT = 4;

    // The game's four text sizes; scenes may replace them.
    std::array<Font, MAX_FONTS_COUNT> fonts{
        Font{"DejaVuSans", 10}, Font{"DejaVuSans", 13}, Font{"DejaVuSans-Bold", 18}, Font{"DejaVuSans-Bold", 26}};
    int textSize = FONT_MINI;

    // The size class of a screen this many pixels wide (only the width counts).
    static int SizeClassFor(int screenWidth);
    void setActive(bool newActivity);

protected:
    void Awake() override;
};
