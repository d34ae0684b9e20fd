// The pictures a race draws that no rule reads (skid marks, particles, turning wheels, the map),
// as the player sees them in a race that is drawn.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/Slots.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "tests/race/PlayedRace.h"
#include "vehicle/CarControl.h"
#include "vehicle/Skidmarks.h"

using racetest::PlayedRace;
using racetest::Quick;

namespace {

// Counts the quads that have an area. Six indices make a quad, and one whose first three indices
// are equal is collapsed and paints nothing: 0,0,0,0,0,0 counts as none.
int DrawnQuads(const Skidmarks& marks) {
    const auto t = marks.mesh->triangles();
    int n = 0;
    // Adding to i, rather than subtracting from the unsigned size, keeps an empty list from
    // wrapping around.
    for (std::size_t i = 0; i + 5 < t.size(); i += 6) n += !(t[i] == t[i + 1] && t[i] == t[i + 2]);
    return n;
}

}  // namespace

TEST(RaceEffectsDrawnTest, SkidMarksParticlesWheelsAndTheMapShowInARaceThatIsDrawn) {
    // The autopilot is on by default, so the car drives without any input.
    PlayedRace race(Quick(GameMode::Mode::NORMAL_MATCH));
    ASSERT_TRUE(race.ToPlay());
    CarGameLogic* logic = race.logic();
    ASSERT_TRUE(logic && logic->MiniMapGameObject);
    Skidmarks* marks = engine::GameObject::FindObjectOfType<Skidmarks>();
    ASSERT_TRUE(marks);
    CarControl* car = GameManager::AllPlayer[static_cast<std::size_t>(GameManager::myID)].carControlScripts.get();
    ASSERT_TRUE(car && car->frontWheels[0]);
    const engine::Quaternion wheelAtStart = car->frontWheels[0]->localRotation();
    int framesWithMarks = 0, framesWithParticles = 0, framesWithMap = 0;
    bool mapMoved = false;
    engine::Rect firstMap{};
    // 2400 frames; the map has to be drawn in more than 1800 of them.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        race.world().Step();
        bool markDrawn = false;
        for (const engine::DrawnItem& item : engine::DrawnQuery::Last())
            if (item.object.get() == &marks->gameObject()) markDrawn = true;
        // Both are needed, as the mesh can be drawn while all its quads are collapsed.
        framesWithMarks += markDrawn && DrawnQuads(*marks) > 0;
        framesWithParticles += !engine::RenderSystem::Gather().particles.empty();
        const auto map = engine::DrawnQuery::Under(logic->MiniMapGameObject.get());
        if (!map.empty()) {
            // The first frame with a map only stores the reference. Scrolling is looked for in the
            // texture coordinates, since the map can move inside a frame that stays put on the
            // screen.
            if (framesWithMap++ == 0) firstMap = map[0].uvRect;
            mapMoved = mapMoved || map[0].uvRect.x != firstMap.x || map[0].uvRect.y != firstMap.y;
        }
    }
    EXPECT_GT(framesWithMarks, 0);
    EXPECT_GT(framesWithParticles, 0);
    EXPECT_GT(framesWithMap, 60 * 30);
    EXPECT_TRUE(mapMoved) << "the map scrolls with the player";
    EXPECT_NE(car->frontWheels[0]->localRotation(), wheelAtStart) << "the wheels roll";
    // Each other car's plate wears its place in the race.
    int plates = 0;
    for (int id = 0; id < Slots::kRacers; ++id) {
        CarControl* other = GameManager::AllPlayer[static_cast<std::size_t>(id)].carControlScripts.get();
        // Skips empty slots, the player's own car and cars without a plate.
        if (!other || id == GameManager::myID || !other->RankPlane) continue;
        auto* plate = other->RankPlane->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(plate && plate->material());
        const int rank = logic->GetCarRank(id);
        // An ASSERT, because rank is used as an index into RankNum just below.
        ASSERT_LT(rank, static_cast<int>(other->RankNum.size()));
        EXPECT_EQ(plate->material()->mainTexture(), other->RankNum[static_cast<std::size_t>(rank)]) << id;
        ++plates;
    }
    // Without this the loop could skip every car and still pass.
    EXPECT_GT(plates, 0);
}
