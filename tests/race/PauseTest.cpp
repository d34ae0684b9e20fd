/*
 * Drives the pause flow of a race by calling the handlers on logic directly, then checks the
 * state, time scale, panels, buttons and sounds they leave. GameScenceState, GameManager, GameMode
 * and Time hold this state statically, so the cases set it there first and read the result back
 * from there. A pause has to remember where it came from in prevousState, and a resume goes back
 * to that. The last test needs no race and checks the goal texts that PauseInfo makes.
 */
#include "core/SceneNames.h"
#include "tests/race/RaceFixture.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "race/PauseInfo.h"

namespace {

using namespace racetest;
using engine::Time;

// The component is used unchecked, so the source must be alive and carry an AudioSource.
bool Playing(const engine::Ref<GameObject>& source) { return source->GetComponent<engine::AudioSource>()->isPlaying(); }

class PauseTest : public RaceFixture {
protected:
    // Both sounds are started here so that finding them silent after a pause means the pause
    // stopped them. GamePause must be active too, since ApplicationPaused is expected to do
    // nothing without it.
    PauseTest() {
        AudioController::playSound(AUDIO_NAME::Music_Menu);
        AudioController::playSoundVolumeAndPitch(AUDIO_NAME::Car_Engine, 1, 1);
        logic->GamePause->SetActive(true);
    }
    void ExpectPaused() {
        EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PAUSE_STATE);
        // A tiny scale rather than zero: the float comparison allows only a few rounding steps, so
        // a full stop would fail here.
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.00001f);
        EXPECT_TRUE(logic->PauseUI->activeSelf());
        EXPECT_EQ(logic->PauseUI->transform().position(), engine::Vector3(0, 0, 0));
        EXPECT_FALSE(logic->UICamera->activeSelf());
        EXPECT_FALSE(logic->pauseButton->getEnable());
        EXPECT_FALSE(logic->adjustCamera->getEnable());
        EXPECT_FALSE(Playing(audios->objectScenceMusic));
        EXPECT_FALSE(Playing(audios->objectCarEngine));
    }
    // The mirror of ExpectPaused: the pause panel is both inactive and moved back to x = -1, and
    // both sounds play again.
    void ExpectRacing(State state) {
        EXPECT_EQ(GameScenceState::GetCurrentState(), state);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(logic->PauseUI->activeSelf());
        EXPECT_EQ(logic->PauseUI->transform().position(), engine::Vector3(-1, 0, 0));
        EXPECT_TRUE(logic->UICamera->activeSelf());
        EXPECT_TRUE(logic->pauseButton->getEnable());
        EXPECT_TRUE(logic->adjustCamera->getEnable());
        EXPECT_TRUE(Playing(audios->objectScenceMusic));
        EXPECT_TRUE(Playing(audios->objectCarEngine));
    }
    // Plays one whole key press. Script lines carry absolute frame numbers, so at frame 10 the key
    // goes down at 11 and up at 12. The first step reaches the down frame, where PauseFrame is
    // called by hand; the second releases the key so that a later call makes a new press.
    void PressEscape() {
        std::string error;
        auto script = engine::ScriptedInput::FromString(
            std::to_string(Time::frameCount() + 1) + " key Escape down\n" + std::to_string(Time::frameCount() + 2) +
                " key Escape up\n",
            &error);
        // This must come before the move below, which empties script. A failed ASSERT leaves only
        // this helper, and the calling test runs on.
        ASSERT_TRUE(script) << error;
        engine::Input::SetBackend(std::move(script));
        world.Step();
        ASSERT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
        logic->PauseFrame(GameScenceState::GetCurrentState());
        world.Step();  // the key comes up
    }
};

TEST_F(PauseTest, PauseAndResumeWithTheSounds) {
    ASSERT_TRUE(Playing(audios->objectScenceMusic));
    logic->GamePauseOnClick();
    ExpectPaused();
    EXPECT_EQ(GameScenceState::prevousState, State::GAME_PLAY_STATE);
    // Time is slowed, not stopped.
    const float before = Time::time();
    world.Step(60);
    EXPECT_GT(Time::time(), before);
    // At this scale 0.001 game seconds would take 100 real ones, far more than 60 frames, while
    // the check above fails if time stands still.
    EXPECT_LT(Time::time() - before, 0.001f);
    logic->ResumeButtonUIOnClick();
    ExpectRacing(State::GAME_PLAY_STATE);
}

TEST_F(PauseTest, PausingTwiceLeavesOnePause) {
    logic->GamePauseOnClick();
    logic->ApplicationPaused();  // the app goes to the background while the menu is open
    logic->GamePauseOnClick();
    ExpectPaused();
    // If a repeated pause stored the current state again, this would be GAME_PAUSE_STATE and the
    // resume would lead back into the pause.
    EXPECT_EQ(GameScenceState::prevousState, State::GAME_PLAY_STATE);
    logic->ResumeButtonUIOnClick();
    ExpectRacing(State::GAME_PLAY_STATE);
    // A stray second resume changes nothing.
    logic->ResumeButtonUIOnClick();
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
}

TEST_F(PauseTest, PauseDuringTheCrashReturnsToIt) {
    // Written straight to the field to change the state alone. SetCurrentState can do more: for
    // the frame rate dialog it also slows time.
    GameScenceState::currentState = State::GAME_PLAYER_CRASH_STATE;
    logic->GamePauseOnClick();
    logic->ResumeButtonUIOnClick();
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAYER_CRASH_STATE);
}

TEST_F(PauseTest, AppToTheBackgroundPausesOnlyWhileThePauseButtonShows) {
    logic->ApplicationPaused();
    ExpectPaused();
    logic->ResumeButtonUIOnClick();
    // The pause button's object decides here, not the race state, which is still GAME_PLAY_STATE
    // after the resume.
    logic->GamePause->SetActive(false);  // at the finish
    logic->ApplicationPaused();
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PauseTest, OnlineRacesHaveNoPauseAndNoRestart) {
    GameMode::SetGameMode(GameMode::Mode::ONLINE_MATCH);
    logic->GamePauseOnClick();
    logic->ApplicationPaused();
    logic->RestartButtonUIOnClick();
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // An empty pending scene shows that the restart was refused, not merely delayed to a later
    // frame.
    EXPECT_TRUE(engine::SceneManager::pendingScene().empty());
}

// The same key does three things depending on what is open: it pauses from play, closes the
// options back to the pause menu, and resumes from that menu.
TEST_F(PauseTest, EscapePausesAndEscapeInTheOptionsGoesBackToTheMenu) {
    PressEscape();  // in play
    ExpectPaused();
    logic->OptionsButtonUIOnClick();
    EXPECT_TRUE(logic->OptionsUI->activeSelf());
    EXPECT_FALSE(logic->PauseUI->activeSelf());
    EXPECT_FALSE(logic->UICamera->activeSelf());
    PressEscape();  // closes the options, not the pause
    EXPECT_FALSE(logic->OptionsUI->activeSelf());
    EXPECT_EQ(logic->OptionsUI->transform().localPosition(), engine::Vector3(-1, 0, 0));
    ExpectPaused();
    PressEscape();
    ExpectRacing(State::GAME_PLAY_STATE);
}

TEST_F(PauseTest, FrameRateDialogYesPausesWithTheOptionsAndResumesToPlay) {
    GameScenceState::SetCurrentState(State::GAME_PERFORMANCE_TIPS_STATE);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.00001f);
    // Raised by hand so that the checks after the answer can tell that Yes clears both flags.
    MySingleTouchPointButton::isDialogState = true;
    MyButton::isDialogState = true;
    logic->PerformanceYesOnClick();
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PAUSE_STATE);
    // The state to return to is play, not the dialog's own state, or resuming would bring the
    // player back to the dialog.
    EXPECT_EQ(GameScenceState::prevousState, State::GAME_PLAY_STATE);
    EXPECT_FALSE(MySingleTouchPointButton::isDialogState);
    EXPECT_FALSE(MyButton::isDialogState);
    EXPECT_TRUE(logic->OptionsUI->activeSelf());
    EXPECT_FALSE(logic->PauseUI->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.00001f);  // slowed until the player resumes
    logic->OptionsBackButtonUIOnClick();
    EXPECT_TRUE(logic->PauseUI->activeSelf());
    logic->ResumeButtonUIOnClick();
    ExpectRacing(State::GAME_PLAY_STATE);
    EXPECT_TRUE(GameData::ReadFpsTips());
}

TEST_F(PauseTest, FrameRateDialogNoReturnsToPlay) {
    GameScenceState::SetCurrentState(State::GAME_PERFORMANCE_TIPS_STATE);
    logic->PerformanceNoOnClick();
    ExpectRacing(State::GAME_PLAY_STATE);
    EXPECT_EQ(engine::Prefs::GetInt("show_fps_tips"), 1);
    // An answer without the dialog open does nothing.
    logic->PerformanceNoOnClick();
    // Yes is tried as well because with the dialog open it would lead to a pause, so the state
    // check below would catch it.
    logic->PerformanceYesOnClick();
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
}

TEST_F(PauseTest, RestartLoadsTheSameTrackAndKeepsAnUnsettledBet) {
    GameManager::playerBetNum = 300;
    GameManager::numPlayers = 2;  // two cars knocked out
    // kTracks[2] is "TrackThird"; the restart must leave it as the scene to load after the loader,
    // which is the pending one.
    GameManager::nextLoadScence = Scenes::kTracks[2];
    for (int k = 0; k < 2; ++k) {
        GameObject& car = GameObject::Create("car" + std::to_string(k + 1));
        GameManager::AllPlayer[k].carObject = car;
    }
    // A second handle to the first car. The restart empties the one in AllPlayer, so only this one
    // can show that the object itself is gone, and it is read after a step to let the destruction
    // take place.
    engine::Ref<GameObject> car1 = GameManager::AllPlayer[0].carObject;
    logic->GamePauseOnClick();
    logic->RestartButtonUIOnClick();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(GameManager::numPlayers, 4);
    EXPECT_EQ(GameManager::playerBetNum, 300);
    EXPECT_EQ(GameManager::nextLoadScence, "TrackThird");
    EXPECT_EQ(engine::SceneManager::pendingScene(), "LoadScence");
    EXPECT_FALSE(GameManager::AllPlayer[0].carObject);
    EXPECT_FALSE(Playing(audios->objectScenceMusic));
    world.Step();
    EXPECT_FALSE(car1);
}

TEST_F(PauseTest, QuitToTheMenuOpensTheScreenOfTheRaceKind) {
    struct Case {
        GameManager::MODETYPE kind;
        GameMode::Mode mode;
        int menu;
    };
    // The mode is looked at before the race kind: a career race gives 4 and a quick race 2, but an
    // online match gives 0 for either kind.
    const Case cases[] = {
        {GameManager::MODETYPE::CAREER, GameMode::Mode::NORMAL_MATCH, 4},
        {GameManager::MODETYPE::CAREER, GameMode::Mode::SURVIVAL_MATCH, 4},
        {GameManager::MODETYPE::QUICKRACE, GameMode::Mode::TIME_TRIAL, 2},
        {GameManager::MODETYPE::QUICKRACE, GameMode::Mode::ONLINE_MATCH, 0},
        {GameManager::MODETYPE::CAREER, GameMode::Mode::ONLINE_MATCH, 0},
    };
    for (const Case& c : cases) {
        GameManager::ModeType = c.kind;
        GameMode::SetGameMode(c.mode);
        // Slowed again for each row, because the handler restores 1.0 and the next row's check
        // would otherwise pass by itself.
        Time::SetTimeScale(0.00001f);
        logic->PauseMenuButtonUIOnClick();
        EXPECT_EQ(GameManager::mainMenuState, c.menu) << static_cast<int>(c.mode);
        EXPECT_EQ(GameManager::nextLoadScence, "MainMenu");
        EXPECT_EQ(engine::SceneManager::pendingScene(), "LoadScence");
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    }
}

TEST_F(PauseTest, DisconnectionReturnsToTheMainMenuAtNormalSpeed) {
    GameMode::SetGameMode(GameMode::Mode::ONLINE_MATCH);
    Time::SetTimeScale(0.00001f);
    logic->onDisconnectedFromRoom();
    EXPECT_EQ(GameManager::mainMenuState, 0);
    EXPECT_EQ(GameManager::nextLoadScence, "MainMenu");
    EXPECT_EQ(engine::SceneManager::pendingScene(), "LoadScence");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PauseTest, PauseMenuShowsTheDisplayedGoals) {
    GameManager::currentSelectLevel = 5;  // career time trial: the display table's 68 / 71 / 76
    GameMode::SetGameMode(GameMode::Mode::TIME_TRIAL);
    logic->GamePauseOnClick();
    // Minutes, seconds and hundredths: 68 seconds is 1 minute and 8 seconds, so "01:08:00". The
    // raw 68 stays in requirestr.
    EXPECT_EQ(logic->ShowRewardValueNum[0]->showNum, "01:08:00");
    EXPECT_EQ(logic->ShowRewardValueNum[1]->showNum, "01:11:00");
    EXPECT_EQ(logic->ShowRewardValueNum[2]->showNum, "01:16:00");
    EXPECT_EQ(logic->ShowRewardInfoNum[0]->showNum, "$2000");
    EXPECT_EQ(logic->ShowRewardInfoNum[2]->showNum, "$1000");
    EXPECT_EQ(logic->LapInfValue->showNum, "2");
    EXPECT_EQ(TextureOf(logic->TitleName), logic->TitleTexture[2].get());
    EXPECT_FLOAT_EQ(logic->requirestr[0], 68);
    // The menu must be closed before the mode changes, since a pause during a pause is ignored and
    // the labels would keep the time trial's goals.
    logic->ResumeButtonUIOnClick();

    GameMode::SetGameMode(GameMode::Mode::KONCKOUT_MATCH);
    GameManager::currentSelectLevel = 2;
    logic->GamePauseOnClick();
    EXPECT_EQ(logic->ShowRewardValueNum[0]->showNum, "r:1");
    EXPECT_EQ(logic->ShowRewardValueNum[2]->showNum, "r:3");
    EXPECT_FALSE(logic->LapInfo->activeSelf());
    EXPECT_EQ(TextureOf(logic->TitleName), logic->TitleTexture[1].get());
}

TEST(PauseInfoTest, GoalsByRaceKindAndMode) {
    using Mode = GameMode::Mode;
    using Kind = GameManager::MODETYPE;
    struct Case {
        Grading::Race race;
        std::array<const char*, 3> reward, require;
        int title;
        bool laps;
    };
    // Quick race goals are scaled from the first one: 70 x 1.05 = 73.5 seconds gives "01:13:50"
    // and 70 x 1.12 = 78.4 gives "01:18:40". Career rewards fall to 80 and 50 percent, as in 4000,
    // 3200, 2000.
    const Case cases[] = {
        {{Kind::CAREER, Mode::NORMAL_MATCH, 0, 0}, {"$2000", "$1600", "$1000"}, {"r:1", "r:2", "r:3"}, 0, true},
        {{Kind::CAREER, Mode::SURVIVAL_MATCH, 1, 3}, {"$2000", "$1600", "$1000"}, {"5000m", "4700m", "4200m"}, 3, false},
        {{Kind::CAREER, Mode::TIME_TRIAL, 3, 12}, {"$4000", "$3200", "$2000"}, {"01:02:00", "01:05:00", "01:10:00"}, 2, true},
        {{Kind::QUICKRACE, Mode::SURVIVAL_MATCH, 0, 0}, {"$5000", "$3000", "$1000"}, {"5000m", "4750m", "4400m"}, 3, false},
        {{Kind::QUICKRACE, Mode::TIME_TRIAL, 0, 0}, {"$5000", "$3000", "$1000"}, {"01:10:00", "01:13:50", "01:18:40"}, 2, true},
        // 52 x 1.05 and 52 x 1.12 to the hundredth, as grading compares them, not cut below it.
        {{Kind::QUICKRACE, Mode::TIME_TRIAL, 1, 0}, {"$5000", "$3000", "$1000"}, {"00:52:00", "00:54:60", "00:58:24"}, 2, true},
        {{Kind::QUICKRACE, Mode::KONCKOUT_MATCH, 2, 7}, {"$5000", "$3000", "$1000"}, {"r:1", "r:2", "r:3"}, 1, false},
    };
    for (const Case& c : cases) {
        const PauseInfo info = PauseInfo::Make(c.race, 3);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(info.rewardText[k], c.reward[k]) << c.race.level;
            EXPECT_EQ(info.requireText[k], c.require[k]) << c.race.level;
        }
        EXPECT_EQ(info.title, c.title);
        EXPECT_EQ(info.showLaps, c.laps);
    }
    const PauseInfo online = PauseInfo::Make({Kind::QUICKRACE, Mode::ONLINE_MATCH, 0, 0}, 3);
    // No title belongs to an online race, so -1 must not be used as an index into the title
    // textures. The rewards are still filled in, but the goals stay empty.
    EXPECT_EQ(online.title, -1);
    EXPECT_EQ(online.rewardText[0], "$5000");
    EXPECT_TRUE(online.requireText[0].empty());
    // The fraction appears only when there is one.
    EXPECT_EQ(PauseInfo::FloatText(73.5f), "73.5");
    EXPECT_EQ(PauseInfo::FloatText(4750.0f), "4750");
}

}  // namespace
