// The race HUD as the player sees it: the races as content builds them, played on the real loop,
// read back through what the interface camera draws.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "core/GameManager.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "tests/race/PlayedRace.h"

using Mode = GameMode::Mode;
using racetest::DrawnGlyphs;
using racetest::PlayedRace;
using racetest::Quick;

namespace {

struct ScreenSize {
    int w, h;
};
const ScreenSize kSizes[] = {{800, 480}, {1600, 960}};

bool DrawnBy(const GameInUIShowNum* widget, const engine::Camera* cam) {
    if (!widget) return false;
    auto items = engine::DrawnQuery::Under(&widget->gameObject());
    for (const auto& i : items)
        if (i.camera.get() == cam) return true;
    return false;
}

}  // namespace

TEST(HudDrawnTest, LapAndPlaceCountWithASlashAndTheClockWithColons) {
    for (const ScreenSize s : kSizes) {
        SCOPED_TRACE(std::to_string(s.w));
        PlayedRace race(Quick(Mode::NORMAL_MATCH), s.w, s.h);
        ASSERT_TRUE(race.ToPlay());
        race.world().StepSeconds(1.5);
        CarGameLogic* logic = race.logic();
        ASSERT_TRUE(logic);
        EXPECT_EQ(DrawnGlyphs(logic->LapShow.get()), "1/3");
        EXPECT_TRUE(std::regex_match(DrawnGlyphs(logic->PositionShow.get()), std::regex("[1-4]/4")))
            << DrawnGlyphs(logic->PositionShow.get());
        EXPECT_TRUE(std::regex_match(DrawnGlyphs(logic->TimeShow.get()), std::regex("00:0[12]:[0-9]{2}")))
            << DrawnGlyphs(logic->TimeShow.get());
    }
}

TEST(HudDrawnTest, GlyphCellsKeepClearEdgesSoNoNeighbourBleedsIn) {
    for (const ScreenSize s : kSizes) {
        SCOPED_TRACE(std::to_string(s.w));
        PlayedRace race(Quick(Mode::NORMAL_MATCH), s.w, s.h);
        ASSERT_TRUE(race.ToPlay());
        race.world().StepSeconds(1.0);
        const GameInUIShowNum* clock = race.logic()->TimeShow.get();
        ASSERT_TRUE(clock);
        int colons = 0;
        for (const auto& item : engine::DrawnQuery::Under(&clock->gameObject())) {
            ASSERT_TRUE(item.texture);
            const engine::Texture& atlas = *item.texture;
            // The texels the quad samples, one texel beyond each side for the filter's reach.
            const int x0 = static_cast<int>(std::lround(item.uvRect.xMin() * atlas.width()));
            const int x1 = static_cast<int>(std::lround(item.uvRect.xMax() * atlas.width())) - 1;
            const int y0 = static_cast<int>(std::lround(item.uvRect.yMin() * atlas.height()));
            const int y1 = static_cast<int>(std::lround(item.uvRect.yMax() * atlas.height())) - 1;
            for (int y = y0; y <= y1; ++y)
                for (int x : {x0 - 1, x0, x0 + 1, x1 - 1, x1, x1 + 1}) {
                    if (x < 0 || x >= atlas.width()) continue;
                    EXPECT_LT(atlas.GetPixel(x, y).a, 0.02f) << "texel " << x << "," << y << " at a cell edge";
                }
            if (HudGlyph(kHudTimeRow, static_cast<int>(x0 / kHudCellW)) == ':') ++colons;
        }
        EXPECT_EQ(colons, 2);
    }
}

TEST(HudDrawnTest, TimeTrialShowsItsLapListRow) {
    PlayedRace race(Quick(Mode::TIME_TRIAL));
    ASSERT_TRUE(race.ToPlay());
    race.world().StepSeconds(2.0);
    CarGameLogic* logic = race.logic();
    ASSERT_TRUE(logic->LapShowTimes.size() > 0 && logic->LapShowTimes[0]);
    const GameInUIShowNum* row = logic->LapShowTimes[0].get();
    EXPECT_TRUE(DrawnBy(row, race.uiCamera()));
    EXPECT_TRUE(std::regex_match(DrawnGlyphs(row), std::regex("00:0[0-9]:[0-9]{2}"))) << DrawnGlyphs(row);
}

TEST(HudDrawnTest, SurvivalShowsTheDistanceInMetres) {
    PlayedRace race(Quick(Mode::SURVIVAL_MATCH));
    ASSERT_TRUE(race.ToPlay());
    race.world().StepSeconds(3.0);
    const GameInUIShowNum* distance = race.logic()->DistanceShowNum.get();
    ASSERT_TRUE(distance);
    EXPECT_TRUE(DrawnBy(distance, race.uiCamera()));
    EXPECT_TRUE(std::regex_match(DrawnGlyphs(distance), std::regex("[0-9]+m"))) << DrawnGlyphs(distance);
}

TEST(HudDrawnTest, NitroGaugeIsDrawnAndFillsWithThePool) {
    PlayedRace race(Quick(Mode::NORMAL_MATCH), 800, 480, false);
    ASSERT_TRUE(race.ToPlay());
    CarGameLogic* logic = race.logic();
    auto drawnFill = [&]() -> float {
        for (const auto& item : engine::DrawnQuery::By(race.uiCamera()))
            if (item.material && item.material == logic->NitroRangeMaterial) return 1.0f - item.material->GetFloat("_Progress");
        return -1.0f;
    };
    const int me = GameManager::myID;
    GameManager::AllPlayer[me].nitro = 0.0f;
    race.world().StepSeconds(2.0);
    const float empty = drawnFill();
    ASSERT_GE(empty, 0.0f) << "the interface camera draws no nitro gauge";
    EXPECT_LT(empty, 0.05f);
    GameManager::AllPlayer[me].nitro = GameManager::MAX_NITROL;
    race.world().StepSeconds(2.0);
    EXPECT_GT(drawnFill(), 0.9f);
}
