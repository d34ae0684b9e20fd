// The player's on-screen controls as drawn in every scheme and in windows of several shapes: each
// pad is round and whole on the screen, none covers another, each carries its own symbol, and the
// pads and the wheel are drawn from at least as many texels as they cover pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "race/UserControlInput.h"
#include "tests/race/PlayedRace.h"
#include "tests/support/DrawnView.h"

using Mode = GameMode::Mode;

namespace {

// White ink (the symbol and the name) in the middle of a pad's picture, and its colour elsewhere.
int WhiteTexels(const engine::Texture& t) {
    int n = 0;
    for (int y = t.height() / 5; y < t.height() * 4 / 5; ++y)
        for (int x = t.width() / 5; x < t.width() * 4 / 5; ++x) {
            const engine::Color c = t.GetPixel(x, y);
            n += c.a > 0.9f && c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
        }
    return n;
}

}  // namespace

TEST(ControlPadsDrawnTest, PadsAreWholeOnTheScreenApartAndSharpInEveryScheme) {
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{800, 480}, Size{1920, 700}, Size{2560, 1440}, Size{900, 900}}) {
        for (int type : {1, 2, 3}) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " type " + std::to_string(type));
            racetest::PlayedRace race(racetest::Quick(Mode::TIME_TRIAL), s.w, s.h, false, type);
            ASSERT_TRUE(race.ToPlay());
            race.world().Step(2);
            UserControlInput* input = GameScenceState::UserControlInputScriptsStatic.get();
            ASSERT_TRUE(input);
            std::vector<engine::Rect> pads;
            for (engine::GameObject* pad : {input->BrakeObj.get(), input->AcceleratorObj.get(), input->NitroObj.get(),
                                            input->NitroObj1.get()}) {
                const engine::DrawnItem* drawn = testsupport::Drawn(pad);
                if (!drawn) continue;
                SCOPED_TRACE(pad->name());
                const engine::Rect r = drawn->screenRect;
                EXPECT_GE(r.x, 0.0f);
                EXPECT_GE(r.y, 0.0f);
                EXPECT_LE(r.xMax(), static_cast<float>(s.w));
                EXPECT_LE(r.yMax(), static_cast<float>(s.h));
                EXPECT_NEAR(r.width, r.height, 0.5f) << "not round";
                ASSERT_TRUE(drawn->texture);
                EXPECT_GE(static_cast<float>(drawn->texture->width()), r.width * 0.95f) << "magnified: blurred";
                EXPECT_GT(WhiteTexels(*drawn->texture), drawn->texture->width() * drawn->texture->height() / 60)
                    << "no symbol";
                for (const engine::Rect& other : pads) EXPECT_FALSE(r.Overlaps(other)) << "pads overlap";
                pads.push_back(r);
            }
            EXPECT_EQ(pads.size(), type == 2 ? 2u : type == 3 ? 3u : 4u);
            if (type >= 2) {
                const engine::DrawnItem* wheel = testsupport::Drawn(input->SteerWheel.get());
                ASSERT_TRUE(wheel) << "no wheel drawn";
                ASSERT_TRUE(wheel->texture);
                EXPECT_GE(static_cast<float>(wheel->texture->width()), wheel->screenRect.width * 0.95f) << "magnified";
            }
        }
    }
}

// Brake, throttle and nitro each have a picture of their own, and a pressed pad looks pressed.
TEST(ControlPadsDrawnTest, EachPadHasItsOwnPictureAndAPressedLook) {
    racetest::PlayedRace race(racetest::Quick(Mode::TIME_TRIAL), 800, 480, false, 1);
    ASSERT_TRUE(race.ToPlay());
    UserControlInput* input = GameScenceState::UserControlInputScriptsStatic.get();
    ASSERT_TRUE(input);
    const std::shared_ptr<engine::Texture> pictures[] = {input->brakeNormalTexture, input->accNormalTexture,
                                                         input->NitroNormalTexture, input->brakeActiveTexture,
                                                         input->accActiveTexture,   input->NitroActiveTexture};
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b) {
            ASSERT_TRUE(pictures[a] && pictures[b]);
            EXPECT_NE(pictures[a]->pixels(), pictures[b]->pixels()) << a << " and " << b << " look alike";
        }
}
