// The race HUD as the player sees it: the races as content builds them, played on the real loop,
// read back through what the interface camera draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>

#include "core/GameManager.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Mesh.h"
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
// The second size doubles both sides of the first, so the aspect ratio stays the same and only the
// scale differs.
const ScreenSize kSizes[] = {{800, 480}, {1600, 960}};

// True as soon as one item drawn under the widget came from this camera. A null widget counts as
// not drawn, so the caller's expectation fails instead of the test crashing.
bool DrawnBy(const GameInUIShowNum* widget, const engine::Camera* cam) {
    if (!widget) return false;
    auto items = engine::DrawnQuery::Under(&widget->gameObject());
    for (const auto& i : items)
        if (i.camera.get() == cam) return true;
    return false;
}

// Ink of the picture a glyph quad draws, by quarter: upper-left, upper-right, lower-left, lower-right.
struct Ink {
    float ul = 0, ur = 0, ll = 0, lr = 0;
};
// Sums the alpha of the texels inside the item's UV rectangle, quarter by quarter. The edges are
// rounded to whole texels and the far ones are exclusive: a cell from 16 to 32 reads texels 16 to
// 31. The item must have a texture.
Ink InkOf(const engine::DrawnItem& item) {
    Ink ink;
    const engine::Texture& t = *item.texture;
    const int x0 = static_cast<int>(std::lround(item.uvRect.xMin() * t.width()));
    const int x1 = static_cast<int>(std::lround(item.uvRect.xMax() * t.width()));
    const int y0 = static_cast<int>(std::lround(item.uvRect.yMin() * t.height()));
    const int y1 = static_cast<int>(std::lround(item.uvRect.yMax() * t.height()));
    const float mx = (x0 + x1) * 0.5f, my = (y0 + y1) * 0.5f;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float a = t.GetPixel(x, y).a;
            // Texel centres are compared with the middle of the cell. In a cell from 0 to 16 the
            // middle is 8, so texel 7 (centre 7.5) counts as left and texel 8 (centre 8.5) as
            // right, which gives equal halves.
            const bool right = x + 0.5f > mx, up = y + 0.5f > my;  // texture rows run bottom-up
            (up ? (right ? ink.ur : ink.ul) : (right ? ink.lr : ink.ll)) += a;
        }
    return ink;
}

// The separator glyphs as painted where the widget's quads sample: a slash leans, a colon
// stands straight.
void ExpectSeparators(const GameInUIShowNum* widget, bool slash) {
    // A failed ASSERT leaves only this helper; the calling test goes on with its next check.
    ASSERT_TRUE(widget);
    int seen = 0;
    for (const auto& item : engine::DrawnQuery::Under(&widget->gameObject())) {
        const char glyph = HudGlyphAt(item.uvRect.center());
        if (glyph != '/' && glyph != ':') continue;
        ++seen;
        const Ink ink = InkOf(item);
        const float total = ink.ul + ink.ur + ink.ll + ink.lr;
        // The total is the divisor below, so a cell with next to no ink has to stop here.
        ASSERT_GT(total, 1.0f) << "an empty cell";
        // Lean: ink on the rising diagonal minus ink on the falling one; a sideways shift of the
        // glyph in its cell leaves it unchanged.
        const float lean = (ink.ur + ink.ll - ink.ul - ink.lr) / total;
        // A slash with 4 in each rising quarter and 1 in each of the others gives (8 - 2) / 10 =
        // 0.6. A colon with its ink spread evenly gives 0. A lean from 0.1 to 0.25 passes as
        // neither.
        if (slash) EXPECT_GT(lean, 0.25f) << "no slash drawn";
        else EXPECT_LT(std::fabs(lean), 0.1f) << "no colon drawn";
    }
    // Without this a widget that draws no separator at all would pass, because the loop would have
    // checked nothing.
    EXPECT_GT(seen, 0);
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
        // The lap is certain this early in the race and is compared exactly. The place depends on
        // how the cars got away, and the clock may read 1 or 2 s, so those two are matched by
        // pattern.
        EXPECT_EQ(DrawnGlyphs(logic->LapShow.get()), "1/3");
        EXPECT_TRUE(std::regex_match(DrawnGlyphs(logic->PositionShow.get()), std::regex("[1-4]/4")))
            << DrawnGlyphs(logic->PositionShow.get());
        EXPECT_TRUE(std::regex_match(DrawnGlyphs(logic->TimeShow.get()), std::regex("00:0[12]:[0-9]{2}")))
            << DrawnGlyphs(logic->TimeShow.get());
        ExpectSeparators(logic->LapShow.get(), true);
        ExpectSeparators(logic->PositionShow.get(), true);
        ExpectSeparators(logic->TimeShow.get(), false);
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
            // The maximum edges are exclusive, so one is taken off to get the last texel the quad
            // covers.
            const int x1 = static_cast<int>(std::lround(item.uvRect.xMax() * atlas.width())) - 1;
            const int y0 = static_cast<int>(std::lround(item.uvRect.yMin() * atlas.height()));
            const int y1 = static_cast<int>(std::lround(item.uvRect.yMax() * atlas.height())) - 1;
            // Every row is read, but only at the left and right edges of the cell. With x0 = 16
            // and x1 = 31 the columns are 15, 16, 17 and 30, 31, 32; ink in them could show as a
            // stray strip beside the glyph.
            for (int y = y0; y <= y1; ++y)
                for (int x : {x0 - 1, x0, x0 + 1, x1 - 1, x1, x1 + 1}) {
                    // A cell at the border of the atlas has no texel beyond it to read.
                    if (x < 0 || x >= atlas.width()) continue;
                    EXPECT_LT(atlas.GetPixel(x, y).a, 0.02f) << "texel " << x << "," << y << " at a cell edge";
                }
            if (HudGlyphAt(item.uvRect.center()) == ':') ++colons;
        }
        // A clock such as 00:01:23 has two colons. The count also proves that the loop saw the
        // clock's glyphs and did not pass on an empty list.
        EXPECT_EQ(colons, 2);
    }
}

TEST(HudDrawnTest, TimeTrialShowsItsLapListRow) {
    PlayedRace race(Quick(Mode::TIME_TRIAL));
    ASSERT_TRUE(race.ToPlay());
    race.world().StepSeconds(2.0);
    CarGameLogic* logic = race.logic();
    // Fatal, because slot 0 is dereferenced on the next line.
    ASSERT_TRUE(logic->LapShowTimes.size() > 0 && logic->LapShowTimes[0]);
    const GameInUIShowNum* row = logic->LapShowTimes[0].get();
    // The text check below is given the row but no camera, so the camera that draws it is checked
    // separately.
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
    // The number of digits is left open, since the distance depends on how far the car got in 3 s;
    // the closing "m" is required.
    EXPECT_TRUE(std::regex_match(DrawnGlyphs(distance), std::regex("[0-9]+m"))) << DrawnGlyphs(distance);
}

TEST(HudDrawnTest, NitroGaugeIsDrawnAndFillsWithThePool) {
    PlayedRace race(Quick(Mode::NORMAL_MATCH), 800, 480, false);
    ASSERT_TRUE(race.ToPlay());
    CarGameLogic* logic = race.logic();
    // Finds the gauge by the identity of the controller's material, then turns "_Progress" into
    // the filled share: this material counts what is missing, so 0 means full and 1 empty. The
    // result -1 means that the camera draws no such item, which keeps a missing gauge apart from
    // an empty one at 0.
    auto drawnFill = [&]() -> float {
        for (const auto& item : engine::DrawnQuery::By(race.uiCamera()))
            if (item.material && item.material == logic->NitroRangeMaterial) return 1.0f - item.material->GetFloat("_Progress");
        return -1.0f;
    };
    const int me = GameManager::myID;
    GameManager::AllPlayer[me].nitro = 0.0f;
    // The gauge eases towards the pool instead of jumping, so each new amount gets 2 s to settle
    // before it is read.
    race.world().StepSeconds(2.0);
    const float empty = drawnFill();
    ASSERT_GE(empty, 0.0f) << "the interface camera draws no nitro gauge";
    EXPECT_LT(empty, 0.05f);
    GameManager::AllPlayer[me].nitro = GameManager::MAX_NITROL;
    race.world().StepSeconds(2.0);
    EXPECT_GT(drawnFill(), 0.9f);
}

// The speed strip fills from its left end over a dark track of the same size: the gauge's mesh
// runs u from 1 on the left, so its material reveals from that end.
TEST(HudDrawnTest, SpeedGaugeFillsFromTheLeftOverItsTrack) {
    for (const ScreenSize size : kSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        PlayedRace race(Quick(Mode::NORMAL_MATCH), size.w, size.h, false);
        ASSERT_TRUE(race.ToPlay());
        race.world().StepSeconds(0.5);
        CarGameLogic* logic = race.logic();
        ASSERT_TRUE(logic->SpeedRange);
        const engine::DrawnItem* gauge = nullptr;
        const engine::DrawnItem* track = nullptr;
        // Held in a local because gauge and track point into it; they would dangle if the loop ran
        // over a temporary.
        const auto drawn = engine::DrawnQuery::Under(logic->SpeedRange.get());
        for (const auto& item : drawn) {
            // The gauge is the queried object itself, while the track is known only by its name.
            if (item.object.get() == logic->SpeedRange.get()) gauge = &item;
            else if (item.object && item.object->name() == "SpeedRangeTrack") track = &item;
        }
        ASSERT_TRUE(gauge) << "no speed gauge drawn";
        ASSERT_TRUE(track) << "no track behind the speed gauge";
        EXPECT_EQ(gauge->camera.get(), race.uiCamera());
        EXPECT_EQ(track->camera.get(), race.uiCamera());
        // The expected edges are written for 800 by 480 and scaled up. At 1600 by 960 the left
        // edge is 178.5 * 2 = 357, and the tolerance grows to 3 pixels with it.
        const float sx = size.w / 800.0f, sy = size.h / 480.0f;
        for (const auto* item : {gauge, track}) {
            EXPECT_NEAR(item->screenRect.xMin(), 178.5f * sx, 1.5f * sx);
            EXPECT_NEAR(item->screenRect.xMax(), 621.5f * sx, 1.5f * sx);
            EXPECT_NEAR(item->screenRect.yMax(), 478.0f * sy, 1.5f * sy);
        }
        ASSERT_TRUE(gauge->material);
        EXPECT_EQ(gauge->material->GetFloat("_FromEnd"), 1.0f);
        // The end it fills from is the left: the mesh's leftmost corners carry u = 1.
        const auto* filter = logic->SpeedRange->GetComponent<engine::MeshFilter>();
        ASSERT_TRUE(filter && filter->mesh);
        const auto& verts = filter->mesh->vertices();
        const auto& uv = filter->mesh->uv();
        // A vertex index is used to look up its UV below, so both arrays must have the same
        // length, and an empty one would give min_element nothing to point at.
        ASSERT_EQ(verts.size(), uv.size());
        ASSERT_FALSE(verts.empty());
        // Of several corners with the same smallest x this gives the first, and its u stands for
        // the left end.
        const auto left = std::min_element(verts.begin(), verts.end(), [](auto& a, auto& b) { return a.x < b.x; });
        EXPECT_EQ(uv[static_cast<size_t>(left - verts.begin())].x, 1.0f);
    }
}
