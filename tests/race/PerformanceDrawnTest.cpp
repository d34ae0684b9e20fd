// The slow-device dialog over a race as the screen shows it: a shade over everything behind it,
// so the tutorial tip and the HUD do not read through the dialog.
#include <gtest/gtest.h>

#include <string>

#include "tests/race/PlayedRace.h"

namespace {

using State = GameScenceState::GameState;

bool Under(const engine::DrawnItem& item, const engine::GameObject* root) {
    for (const engine::Transform* t = item.object ? &item.object->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

TEST(PerformanceDrawnTest, TheDialogsShadeCoversTheRaceBehindIt) {
    for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1600, 960}}) {
        SCOPED_TRACE(w);
        engine::Screen::Resize(w, h);  // a new layout generation for the screen scale
        racetest::PlayedRace race(racetest::Quick(GameMode::Mode::TIME_TRIAL), w, h, false, 0);
        ASSERT_TRUE(race.ToPlay());
        race.world().StepSeconds(3.0);  // the first tutorial tip is up
        CarGameLogic* logic = race.logic();
        ASSERT_TRUE(logic);
        GameScenceState::SetCurrentState(State::GAME_PERFORMANCE_TIPS_STATE);
        race.world().Step(3);
        const engine::GameObject* dialog = logic->performanceDialog.get();
        ASSERT_TRUE(dialog);
        const auto& drawn = engine::DrawnQuery::Last();
        // The dialog's first screen item is its shade: the whole screen, in front of every other item.
        size_t first = drawn.size();
        for (size_t i = 0; i < drawn.size() && first == drawn.size(); ++i)
            if (drawn[i].screenLayer() && Under(drawn[i], dialog)) first = i;
        ASSERT_LT(first, drawn.size()) << "the dialog is not drawn";
        const engine::DrawnItem& shade = drawn[first];
        EXPECT_NE(shade.object->name(), "PerformancePanel") << "no shade under the panel";
        EXPECT_LE(shade.screenRect.x, 0.0f);
        EXPECT_LE(shade.screenRect.y, 0.0f);
        EXPECT_GE(shade.screenRect.xMax(), static_cast<float>(w));
        EXPECT_GE(shade.screenRect.yMax(), static_cast<float>(h));
        ASSERT_TRUE(shade.texture);
        EXPECT_GE(shade.texture->GetPixel(0, 0).a, 0.5f) << "too light to dim what is behind";
        for (size_t i = first + 1; i < drawn.size(); ++i)
            EXPECT_TRUE(Under(drawn[i], dialog)) << drawn[i].object->name() << " is drawn over the shade";
        GameScenceState::SetCurrentState(State::GAME_PLAY_STATE);
        engine::Time::SetTimeScale(1.0f);
    }
}

}  // namespace
