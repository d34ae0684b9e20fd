// The mini-map of each track as content builds it: its road must stand out over any backdrop
// (snow, sky, sand), so the light road carries a dark edge all round.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "tests/race/PlayedRace.h"

using Mode = GameMode::Mode;

namespace {

// The weights add up to 1, so white gives 1 and black gives 0, which puts the thresholds 0.7 and
// 0.3 on one scale.
float Luminance(const engine::Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
bool Light(const engine::Color& c) { return c.a > 0.5f && Luminance(c) > 0.7f; }

}  // namespace

TEST(MiniMapReadableTest, TheRoadHasADarkEdgeOnEveryTrack) {
    for (int track = 0; track < 5; ++track) {
        SCOPED_TRACE("track " + std::to_string(track));
        racetest::PlayedRace race(racetest::Quick(Mode::NORMAL_MATCH, track), 800, 480, false, 0);
        ASSERT_TRUE(race.ToPlay());
        CarGameLogic* logic = race.logic();
        ASSERT_TRUE(logic && logic->MiniMapGameObject);
        auto* renderer = logic->MiniMapGameObject->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->material());
        const std::shared_ptr<engine::Texture> map = renderer->material()->mainTexture();
        ASSERT_TRUE(map);
        const int w = map->width(), h = map->height();
        int road = 0, rim = 0, bare = 0;
        // The outermost pixels are left out as centres, so the four neighbours read below always
        // lie inside the map.
        for (int y = 1; y + 1 < h; ++y)
            for (int x = 1; x + 1 < w; ++x) {
                const engine::Color c = map->GetPixel(x, y);
                if (Light(c)) {
                    ++road;
                    continue;
                }
                const bool touchesRoad = Light(map->GetPixel(x - 1, y)) || Light(map->GetPixel(x + 1, y)) ||
                                         Light(map->GetPixel(x, y - 1)) || Light(map->GetPixel(x, y + 1));
                if (!touchesRoad) continue;
                ++rim;
                // A rim pixel passes only if it is opaque as well as dark: transparent black has
                // luminance 0 but fails on alpha. A mid grey of 0.5 is neither road nor dark, so
                // it counts as bare.
                if (!(c.a > 0.6f && Luminance(c) < 0.3f)) ++bare;
            }
        // Without these two lower bounds an empty map would pass, because where there is no rim
        // pixel there is no bare one either.
        EXPECT_GT(road, 100) << "no road drawn";
        EXPECT_GT(rim, 0);
        EXPECT_EQ(bare, 0) << "of " << rim << " pixels along the road's edge, these are not dark";
    }
}
