// The options screen as drawn on the desktop: its tips name what a desktop player presses.
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "content/UiContent.h"
#include "content/menu/OptionsTips.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "menu/OptionsControl.h"
#include "tests/support/DrawnView.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using Type = GameManager::ControlType;

// Whether two pictures show the same text: the same coverage, whatever the colours.
bool SameInk(const engine::Texture& a, const engine::Texture& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    const auto& pa = a.pixels();
    const auto& pb = b.pixels();
    for (size_t i = 3; i < pa.size(); i += 4)
        if (pa[i] != pb[i]) return false;
    return true;
}

// The tip text whose label is the picture drawn under `tip`, or "" when no tip's label is.
std::string DrawnTip(const engine::GameObject* tip) {
    std::string text;
    const engine::Color white{1, 1, 1, 1};
    for (const engine::DrawnItem& item : engine::DrawnQuery::Under(tip)) {
        if (!item.texture) continue;
        const int w = item.texture->width() / UiContent::kTexelsPerReferencePixel;
        const int h = item.texture->height() / UiContent::kTexelsPerReferencePixel;
        for (const auto* table : {&optionstips::kSteer, &optionstips::kBrake})
            for (const optionstips::Tip& t : *table)
                if (SameInk(*item.texture, *UiContent::LabelTexture(t.text, w, h, white, white))) text += t.text;
    }
    return text;
}

TEST(OptionsDrawnTest, EverySchemesTipsNameDesktopControlsClearOfTheKnobs) {
    struct Case {
        Type scheme;
        const char* steerWord;  // what the steering tip must name
        const char* brakeWord;
    };
    const Case cases[] = {
        {Type::G_SENSOR_AUTO_ACC, "A/D", "DOWN"},
        {Type::G_SENSOR_MAN_ACC, "A/D", "UP OR W"},
        {Type::STEER_AUTO_ACC, "MOUSE", "DOWN"},
        {Type::STEER_MAN_ACC, "MOUSE", "DOWN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scheme));
        testsupport::HeadlessWorld world;
        testsupport::WatchDrawn watch;
        engine::Screen::SetSize(800, 480);
        RegisterContent();
        GameManager::isgalaxyY = false;
        GameData::SaveControlType(static_cast<int>(c.scheme));
        engine::GameObject* screen = engine::Instantiate("OptionsUI");
        ASSERT_NE(screen, nullptr);
        auto* options = screen->GetComponent<OptionsControl>();
        ASSERT_NE(options, nullptr);
        world.Step(2);
        ASSERT_EQ(GameManager::currentType, c.scheme);
        const std::string steer = DrawnTip(options->TipsSteerUI.get());
        const std::string brake = DrawnTip(options->TipsBrakeUI.get());
        EXPECT_NE(steer.find(c.steerWord), std::string::npos) << steer;
        EXPECT_NE(brake.find(c.brakeWord), std::string::npos) << brake;
        // Clear of everything else on the panel, the knobs at the right end of their tracks (a fresh
        // store's sound, music and quality) too.
        for (const engine::GameObject* tip : {options->TipsSteerUI.get(), options->TipsBrakeUI.get()}) {
            const auto own = engine::DrawnQuery::Under(tip);
            ASSERT_EQ(own.size(), 1u);
            const engine::Rect r = own[0].screenRect;
            for (const engine::DrawnItem& item : engine::DrawnQuery::Under(screen)) {
                if (item.object.get() == tip || item.object->name() == "OptionsPanel") continue;
                const engine::Rect o = item.screenRect;
                const bool clear = o.xMax() < r.x || r.xMax() < o.x || o.yMax() < r.y || r.yMax() < o.y;
                EXPECT_TRUE(clear) << tip->name() << " touches " << item.object->name();
            }
        }
        // A desktop has no tilt sensor and no touch screen.
        for (const std::string& tip : {steer, brake})
            for (const char* phoneWord : {"PHONE", "TILT", "TAP", "TOUCH", "ON SCREEN", "ON-SCREEN"})
                EXPECT_EQ(tip.find(phoneWord), std::string::npos) << tip;
    }
}

}  // namespace
