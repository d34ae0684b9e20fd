#pragma once
#include <array>
#include <string>

#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

namespace engine {
class ScreenText;
}
class UI3D;

// A tip banner: drawn as a 3D interface item, or on a low-end device as plain screen text.
class TutorialSelect : public engine::Behaviour {
public:
    static constexpr int TIPS_COUNT = 7;

    engine::Vector3 TextPosition{0.0f};  // low-end: screen point of the text (fractions of the screen)
    engine::Vector3 TextScale{1.0f};
    engine::Ref<UI3D> ui3d;
    engine::Ref<engine::ScreenText> uiText;
    int index = 0;  // which of strTips the low-end text shows
    // The texts: the tutorial's tips 0..4, then the race's elimination and wrong-way tips. The
    // tutorial runs in the tilt scheme, which the desktop drives with the keys, so its tips name them.
    static constexpr std::array<const char*, TIPS_COUNT> kTipTexts{
        "Press LEFT or RIGHT to steer",
        "Hold DOWN or SHIFT \n  to brake",
        "Press SPACE for a \n nitro boost",
        "Hold DOWN to brake, \n while you steer to drift!",
        "Change controls in options",
        "LAST PLACE ELIMINATION",
        "WRONG DIRECTION!",
    };
    std::array<std::string, TIPS_COUNT> strTips{kTipTexts[0], kTipTexts[1], kTipTexts[2], kTipTexts[3],
                                                kTipTexts[4], kTipTexts[5], kTipTexts[6]};

protected:
    void Start() override;
};
