// The mini-map as the interface camera draws it through a race, in windows of several shapes: its
// round window stays whole on the screen and clear of the HUD's numbers, the buttons and the
// pads, and lies on a dark disc with a light rim, so it reads over snow, sky and buildings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "race/UserControlInput.h"
#include "tests/race/PlayedRace.h"
#include "tests/support/DrawnView.h"

using Mode = GameMode::Mode;

namespace {

struct Circle {
    engine::Vector2 centre;
    float radius;
};

// A round picture on a drawn quad: the circle in it.
Circle InscribedCircle(const engine::DrawnItem& item) {
    const auto& v = item.screenVertices;
    return {testsupport::Centre(item), v.size() == 4 ? glm::length(v[1] - v[0]) * 0.5f : 0.0f};
}

bool CircleMeetsRect(const Circle& c, const engine::Rect& r) {
    const float nx = std::clamp(c.centre.x, r.xMin(), r.xMax()), ny = std::clamp(c.centre.y, r.yMin(), r.yMax());
    return glm::length(c.centre - engine::Vector2(nx, ny)) < c.radius;
}

}  // namespace

TEST(MiniMapDrawnTest, TheMapIsWholeOnTheScreenClearOfTheHudAndOnADarkDisc) {
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{800, 480}, Size{1280, 720}, Size{1600, 960}, Size{1920, 700}, Size{900, 900}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        racetest::PlayedRace race(racetest::Quick(Mode::NORMAL_MATCH, 3), s.w, s.h, false, 1);
        ASSERT_TRUE(race.ToPlay());
        CarGameLogic* logic = race.logic();
        UserControlInput* input = GameScenceState::UserControlInputScriptsStatic.get();
        ASSERT_TRUE(logic && logic->MiniMapGameObject && input);
        const engine::Transform* backdropTransform = logic->MiniMapGameObject->transform().Find("MiniMapBackdrop");
        ASSERT_TRUE(backdropTransform) << "the map has no backdrop";
        const float scale = std::min(s.w / 800.0f, s.h / 480.0f);
        int frames = 0;
        // The map turns with the car: look at it as the race goes round.
        for (int frame = 0; frame < 60 * 20; frame += 30) {
            race.world().Step(30);
            const engine::DrawnItem* map = testsupport::Drawn(logic->MiniMapGameObject.get());
            const engine::DrawnItem* backdrop = testsupport::Drawn(&backdropTransform->gameObject());
            ASSERT_TRUE(map && backdrop);
            ++frames;
            const bool round = map->material && map->material->GetFloat("_Round") > 0.5f;
            // What of the map shows: the circle in its quad when round, else the turned quad itself.
            std::vector<engine::Vector2> outline;
            const Circle disc = InscribedCircle(*map);
            if (round) {
                for (int k = 0; k < 16; ++k) {
                    const float a = k * 6.2831853f / 16.0f;
                    outline.push_back(disc.centre + disc.radius * engine::Vector2(std::cos(a), std::sin(a)));
                }
            } else {
                outline = map->screenVertices;
            }
            for (const engine::Vector2& p : outline) {
                EXPECT_GE(p.x, 0.0f) << "cut by the left edge";
                EXPECT_LE(p.x, static_cast<float>(s.w));
                EXPECT_GE(p.y, 0.0f);
                EXPECT_LE(p.y, static_cast<float>(s.h));
            }
            // The dark disc lies all round the map's window.
            const Circle under = InscribedCircle(*backdrop);
            EXPECT_GE(under.radius, disc.radius);
            EXPECT_NEAR(glm::length(under.centre - disc.centre), 0.0f, 1.0f);
            EXPECT_GE(disc.radius, 60.0f * scale) << "too small to read";
            // Clear of the numbers, the buttons and the pads.
            std::vector<const engine::GameObject*> others = {logic->LapShow.get() ? &logic->LapShow->gameObject() : nullptr,
                                                             logic->PositionShow.get() ? &logic->PositionShow->gameObject() : nullptr,
                                                             logic->GamePause.get(), input->NitroObj.get(), input->BrakeObj.get()};
            for (const engine::GameObject* other : others)
                for (const engine::DrawnItem& item : engine::DrawnQuery::Under(other))
                    EXPECT_FALSE(CircleMeetsRect(under, item.screenRect)) << "the map covers " << item.object->name();
        }
        EXPECT_GT(frames, 10);
        // Dark inside, a light rim.
        const engine::DrawnItem* backdrop = testsupport::Drawn(&backdropTransform->gameObject());
        ASSERT_TRUE(backdrop && backdrop->texture);
        const engine::Texture& t = *backdrop->texture;
        const engine::Color middle = t.GetPixel(t.width() / 2, t.height() / 2);
        const engine::Color rim = t.GetPixel(t.width() / 2, t.height() - 1 - t.height() / 50);
        EXPECT_GT(middle.a, 0.5f);
        EXPECT_LT(middle.r + middle.g + middle.b, 0.6f);
        EXPECT_GT(rim.r + rim.g + rim.b, 2.2f);
    }
}
