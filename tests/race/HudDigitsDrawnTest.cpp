// The race HUD's numbers on the alpine track, as the interface camera draws them in windows of
// several shapes: each glyph keeps its cell's shape, is drawn from at least as many texels as it
// covers pixels, carries a dark outline all round, and stays clear of the pause button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/hud/HudContent.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "tests/race/PlayedRace.h"

using Mode = GameMode::Mode;
using racetest::DrawnGlyphs;
using racetest::PlayedRace;
using racetest::Quick;

namespace {

constexpr int kAlpine = 3;

// Every lit texel of the glyph borders no clear texel: a dark rim lies between the glyph and
// whatever the screen shows behind it.
void ExpectOutlined(const engine::DrawnItem& item) {
    ASSERT_TRUE(item.texture);
    const engine::Texture& t = *item.texture;
    const int x0 = static_cast<int>(std::lround(item.uvRect.xMin() * t.width()));
    const int x1 = static_cast<int>(std::lround(item.uvRect.xMax() * t.width()));
    const int y0 = static_cast<int>(std::lround(item.uvRect.yMin() * t.height()));
    const int y1 = static_cast<int>(std::lround(item.uvRect.yMax() * t.height()));
    int lit = 0, dark = 0, bare = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const engine::Color c = t.GetPixel(x, y);
            if (c.a > 0.5f && c.r < 0.2f && c.g < 0.2f) ++dark;
            if (!(c.a > 0.9f && c.r > 0.8f)) continue;
            ++lit;
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                bare += t.GetPixel(x + dx, y + dy).a < 0.1f;
        }
    EXPECT_GT(lit, 20) << "no glyph in the cell";
    EXPECT_GT(dark, lit / 3) << "no dark rim";
    EXPECT_EQ(bare, 0) << "lit texels touch the backdrop";
}

}  // namespace

TEST(HudDigitsDrawnTest, DigitsKeepTheirShapeAreSharpAndOutlinedInEveryWindow) {
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{800, 480}, Size{1600, 960}, Size{1920, 700}, Size{2560, 1440}, Size{900, 900}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        PlayedRace race(Quick(Mode::NORMAL_MATCH, kAlpine), s.w, s.h);
        ASSERT_TRUE(race.ToPlay());
        race.world().StepSeconds(3.0);
        CarGameLogic* logic = race.logic();
        ASSERT_TRUE(logic);
        const float scale = std::min(s.w / 800.0f, s.h / 480.0f);
        const engine::DrawnItem* pause = nullptr;
        for (const auto& item : engine::DrawnQuery::Last())
            if (logic->GamePause && item.object.get() == logic->GamePause.get()) pause = &item;
        ASSERT_TRUE(pause) << "no pause button drawn";
        // The speed strip and the nitro bar, which the numbers must not cover.
        std::vector<engine::Rect> bars;
        for (const auto& item : engine::DrawnQuery::Under(logic->GameUIRoot.get()))
            if (item.object->name() == "SpeedRange" || item.object->name() == "SpeedRangeTrack" ||
                item.object->name() == "NitroBar")
                bars.push_back(item.screenRect);
        ASSERT_GE(bars.size(), 2u);
        for (const GameInUIShowNum* widget : {logic->SpeedShow.get(), logic->LapShow.get(), logic->PositionShow.get(),
                                              logic->TimeShow.get()}) {
            ASSERT_TRUE(widget);
            SCOPED_TRACE(widget->gameObject().name() + " \"" + DrawnGlyphs(widget) + "\"");
            const auto glyphs = engine::DrawnQuery::Under(&widget->gameObject());
            ASSERT_FALSE(glyphs.empty()) << "not drawn";
            for (const engine::DrawnItem& g : glyphs) {
                const float w = g.screenRect.width, h = g.screenRect.height;
                // The cell's shape, and a size that follows the smaller of the screen's factors.
                EXPECT_NEAR(w / h, static_cast<float>(kHudCellW) / kHudCellH, 0.02f);
                EXPECT_GE(h, 20.0f * scale);
                EXPECT_GE(g.uvRect.height * static_cast<float>(g.texture->height()), h * 0.95f) << "blurred: magnified";
                // Whole on the screen and clear of the pause button.
                EXPECT_GE(g.screenRect.x, 0.0f);
                EXPECT_LE(g.screenRect.xMax(), static_cast<float>(s.w));
                EXPECT_GE(g.screenRect.y, 0.0f);
                EXPECT_LE(g.screenRect.yMax(), static_cast<float>(s.h));
                EXPECT_FALSE(g.screenRect.Overlaps(pause->screenRect)) << "under the pause button";
                for (const engine::Rect& bar : bars) EXPECT_FALSE(g.screenRect.Overlaps(bar)) << "over a gauge";
                ExpectOutlined(g);
            }
        }
    }
}

// The time trial's lap times and the survival distance read as the clock does.
TEST(HudDigitsDrawnTest, LapTimesAndTheDistanceAreAsLegibleAsTheClock) {
    for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1920, 700}}) {
        for (const Mode mode : {Mode::TIME_TRIAL, Mode::SURVIVAL_MATCH}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " mode " + std::to_string(static_cast<int>(mode)));
            PlayedRace race(Quick(mode, kAlpine), w, h);
            ASSERT_TRUE(race.ToPlay());
            race.world().StepSeconds(3.0);
            CarGameLogic* logic = race.logic();
            const GameInUIShowNum* widget =
                mode == Mode::TIME_TRIAL ? logic->LapShowTimes[0].get() : logic->DistanceShowNum.get();
            ASSERT_TRUE(widget);
            const auto glyphs = engine::DrawnQuery::Under(&widget->gameObject());
            ASSERT_FALSE(glyphs.empty());
            const float scale = std::min(w / 800.0f, h / 480.0f);
            for (const engine::DrawnItem& g : glyphs) {
                EXPECT_NEAR(g.screenRect.width / g.screenRect.height, static_cast<float>(kHudCellW) / kHudCellH, 0.02f);
                EXPECT_GE(g.screenRect.height, 20.0f * scale);
                EXPECT_GE(g.screenRect.x, 0.0f);
                EXPECT_LE(g.screenRect.xMax(), static_cast<float>(w));
                ExpectOutlined(g);
            }
        }
    }
}
