// The pause menu played on the real loop: the race music under it stays paused and keeps its place
// whatever the options panel's music slider does, and the marks it shows are those grading uses.
#include <gtest/gtest.h>

#include <string>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "menu/OptionsControl.h"
#include "tests/race/PlayedRace.h"
#include "tests/support/PlayScript.h"
#include "ui/GameAudios.h"
#include "ui/ShowNum.h"

using State = GameScenceState::GameState;

namespace {

// Takes only the object's own drawn rectangle, not those of its children, so a tap lands on the
// button itself.
engine::Vector2 DrawnCentre(const engine::GameObject* object) {
    for (const auto& item : engine::DrawnQuery::Under(object))
        if (item.object.get() == object && item.screenRect.width > 0.0f) return item.screenRect.center();
    // A point off the screen stands for "not drawn"; a caller can tell it by a negative x.
    return {-1.0f, -1.0f};
}

// Frames count from the start given to PlayScriptFrom, so each script begins again at 0.
std::string Line(int frame, const std::string& command) { return std::to_string(frame) + " " + command + "\n"; }
std::string At(engine::Vector2 p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}

}  // namespace

TEST(PauseMusicTest, MusicPausedByThePauseMenuStaysPausedWhateverTheMusicSliderDoes) {
    // Both runs drag the slider to 0 under the pause menu; they differ in whether the music is
    // switched on again before the race resumes.
    for (const bool backOn : {true, false}) {
        SCOPED_TRACE(backOn ? "slider to 0 and back" : "slider to 0");
        racetest::PlayedRace race(racetest::Quick(GameMode::Mode::NORMAL_MATCH), 800, 480, false, 0);
        ASSERT_TRUE(race.ToPlay());
        // Lets the track move on from its beginning, so that a restart can be told from a kept
        // place.
        race.world().StepSeconds(2.0);
        auto* audios = engine::GameObject::FindObjectOfType<GameAudios>();
        ASSERT_TRUE(audios && audios->objectScenceMusic);
        auto* music = audios->objectScenceMusic->GetComponent<engine::AudioSource>();
        ASSERT_TRUE(music && music->isPlaying()) << "no race music";
        CarGameLogic* logic = race.logic();

        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, Line(0, "key Escape down") + Line(2, "key Escape up"));
        race.world().Step(6);
        ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_PAUSE_STATE);
        // Read once the pause has taken hold; the later checks compare against this position.
        const float place = music->time();
        const engine::Transform* optionsButton = logic->PauseUI->transform().Find("PausePanel/OptionsButtonUI");
        ASSERT_TRUE(optionsButton);
        const engine::Vector2 options = DrawnCentre(&optionsButton->gameObject());
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, Line(0, "touch 0 " + At(options)) + Line(3, "lift 0"));
        race.world().Step(8);
        ASSERT_TRUE(logic->OptionsUI->activeSelf());
        auto* panel = logic->OptionsUI->GetComponent<OptionsControl>();
        ASSERT_TRUE(panel);
        const engine::Vector2 knob = DrawnCentre(panel->UIbtton[OptionsControl::MUSIC_KNOB].get());
        ASSERT_GT(knob.x, 0.0f) << "no music knob drawn";
        // Down to the left end, held, then (or not) back to the right end.
        std::string drag = Line(0, "touch 0 " + At(knob));
        // The finger moves 40 pixels left each frame, 400 in all by frame 10, and is not lifted
        // there.
        for (int k = 1; k <= 10; ++k) drag += Line(k, "touch 0 " + At(knob - engine::Vector2(40.0f * k, 0.0f)));
        // The way back runs in frames 21 to 30, from 360 pixels left of the starting point to the
        // point itself, within the same touch.
        if (backOn)
            for (int k = 1; k <= 10; ++k) drag += Line(20 + k, "touch 0 " + At(knob + engine::Vector2(40.0f * (k - 10), 0.0f)));
        // The lift at frame 40 falls inside the 50 frames stepped below, so the whole drag is
        // played while the music is watched.
        drag += Line(40, "lift 0");
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, drag);
        // Checked on every frame, because music that started and stopped again during the drag
        // would not show in a single check at the end.
        for (int i = 0; i < 50; ++i) {
            race.world().Step(1);
            EXPECT_FALSE(music->isPlaying()) << "the music plays under the pause menu, frame " << i;
        }
        // The setting follows the slider even though the paused source stays silent: off at 0, on
        // again after the way back.
        EXPECT_EQ(GameData::isMusicing, backOn);
        EXPECT_NEAR(music->time(), place, 0.05f) << "the music lost its place";

        // Back to the race.
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, Line(0, "key Escape down") + Line(2, "key Escape up") +
                                                                        Line(10, "key Escape down") + Line(12, "key Escape up"));
        // Two presses are needed: the first leaves the options panel for the pause menu, the
        // second resumes the race. Twenty frames cover both, the last key going up at frame 12.
        race.world().Step(20);
        ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
        // Resuming brings the music back only if the slider left it on.
        EXPECT_EQ(music->isPlaying(), backOn);
        if (backOn) {
            EXPECT_GE(music->time(), place) << "the music started over";
        }
        engine::Input::Reset();
    }
}

// The pause menu of a quick time trial on the second track shows the silver mark 52 x 1.05 to the
// hundredth, as grading compares a lap with it.
TEST(PauseGoalsTest, ThePauseMenuShowsTheTimeTrialMarksToTheHundredth) {
    racetest::PlayedRace race(racetest::Quick(GameMode::Mode::TIME_TRIAL, 1), 800, 480, false, 0);
    ASSERT_TRUE(race.ToPlay());
    // The marks expected below are for this difficulty, so another one stops the test here.
    ASSERT_EQ(GameManager::currentSelectLevel, 0) << "the stock car races at the first difficulty";
    testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, Line(0, "key Escape down") + Line(2, "key Escape up"));
    race.world().Step(6);
    ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_PAUSE_STATE);
    CarGameLogic* logic = race.logic();
    EXPECT_EQ(logic->ShowRewardValueNum[0]->showNum, "00:52:00");
    // The text reads minutes, seconds and hundredths: 52 x 1.05 = 54.60. The third mark, 58.24,
    // equals 52 x 1.12 and would lose its last digit if rounded to tenths.
    EXPECT_EQ(logic->ShowRewardValueNum[1]->showNum, "00:54:60");
    EXPECT_EQ(logic->ShowRewardValueNum[2]->showNum, "00:58:24");
    engine::Input::Reset();
}
