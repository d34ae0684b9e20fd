/*
 * Drives a CountDown through its animation events and checks the picture, the sound and the race
 * state after them. CountDownScene builds the object graph, hands the texture handles to the
 * widget and puts the race in the countdown state; a RecordingAudios registered with
 * AudioController logs what would have been heard. PlayAnimation has to come first to load the
 * count with 3, after which each Clock lowers it by one. The race state is static and shared with
 * other code, so the scene sets it afresh on construction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "race/CountDown.h"
#include "race/GameScenceState.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/AudioController.h"
#include "ui/Audios.h"

using namespace engine;
using State = GameScenceState::GameState;

namespace {

// Stands in for the real sound component. It keeps the order of the calls, so a test can tell a
// repeated or misplaced sound from a correct run.
class RecordingAudios : public Audios {
public:
    std::vector<AUDIO_NAME> played;
    void playSound(AUDIO_NAME s) override { played.push_back(s); }
};

struct CountDownScene {
    // Declared first, so the world exists before the constructor body creates objects in it and is
    // the last member to be destroyed.
    testsupport::HeadlessWorld world;
    CountDown* countDown = nullptr;
    ScreenImage* image = nullptr;
    RecordingAudios* audios = nullptr;
    std::shared_ptr<Texture> t3 = std::make_shared<Texture>(), t2 = std::make_shared<Texture>(),
                             t1 = std::make_shared<Texture>(), go = std::make_shared<Texture>();

    explicit CountDownScene(bool withImage = true) {
        auto& sound = GameObject::Create("GameAudios");
        audios = &sound.AddComponent<RecordingAudios>();
        AudioController::init(audios);
        auto& o = GameObject::Create("CountDown");
        if (withImage) {
            image = &o.AddComponent<ScreenImage>();
            // Starts hidden, so a picture that is enabled later proves that Clock turned it on.
            image->enabled = false;
        }
        countDown = &o.AddComponent<CountDown>();
        countDown->third = t3;
        countDown->Two = t2;
        countDown->one = t1;
        countDown->GO = go;
        // Written straight to the field rather than through SetCurrentState, so no state-change
        // handling runs during setup.
        GameScenceState::currentState = State::GAME_READGO_ANIMATION_STATE;
    }
};

}  // namespace

TEST(CountDownTest, SixClockEventsShowThreeTwoOneGoThenHide) {
    CountDownScene s;
    s.countDown->PlayAnimation();
    EXPECT_EQ(s.countDown->countDown, 3);
    struct Step {
        std::shared_ptr<Texture> texture;
        bool shown;
        State state;
        std::vector<AUDIO_NAME> sounds;
    };
    // One row per event, with the sounds as the whole list so far. The count runs 3, 2, 1, 0 for
    // the four pictures; the event at -1 leaves GO up, and the one at -2 hides it and leaves -3.
    const std::vector<Step> steps = {
        {s.t3, true, State::GAME_READGO_ANIMATION_STATE, {AUDIO_NAME::Ready3}},
        {s.t2, true, State::GAME_READGO_ANIMATION_STATE, {AUDIO_NAME::Ready3, AUDIO_NAME::Ready2}},
        {s.t1, true, State::GAME_READGO_ANIMATION_STATE, {AUDIO_NAME::Ready3, AUDIO_NAME::Ready2, AUDIO_NAME::Ready1}},
        {s.go, true, State::GAME_PLAY_STATE, {AUDIO_NAME::Ready3, AUDIO_NAME::Ready2, AUDIO_NAME::Ready1, AUDIO_NAME::Go}},
        {s.go, true, State::GAME_PLAY_STATE, {AUDIO_NAME::Ready3, AUDIO_NAME::Ready2, AUDIO_NAME::Ready1, AUDIO_NAME::Go}},
        {s.go, false, State::GAME_PLAY_STATE, {AUDIO_NAME::Ready3, AUDIO_NAME::Ready2, AUDIO_NAME::Ready1, AUDIO_NAME::Go}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("Clock event " + std::to_string(i + 1));
        // Clip events arrive as messages by name.
        SendMessage(&s.countDown->gameObject(), "Clock");
        EXPECT_EQ(s.image->texture, steps[i].texture);
        EXPECT_EQ(s.image->enabled, steps[i].shown);
        EXPECT_EQ(GameScenceState::GetCurrentState(), steps[i].state);
        EXPECT_EQ(s.audios->played, steps[i].sounds);
    }
    EXPECT_EQ(s.countDown->countDown, -3);
    SendMessage(&s.countDown->gameObject(), "Clock");  // any later event changes nothing
    EXPECT_FALSE(s.image->enabled);
    EXPECT_EQ(s.audios->played.size(), 4u);
}

TEST(CountDownTest, GoMovesTheRaceToPlayOnlyFromTheCountdown) {
    for (State from : {State::GAME_PAUSE_STATE, State::GAME_PLAYER_CRASH_STATE, State::GAME_FINISH_STATE,
                       State::GAME_LOOK_ALL_CAR_STATE}) {
        CountDownScene s;
        s.countDown->PlayAnimation();
        // Three events bring the count from 3 to 0, so the next one is GO. The state is swapped
        // only now, which isolates GO's own check of it.
        for (int i = 0; i < 3; ++i) s.countDown->Clock();
        GameScenceState::currentState = from;
        s.countDown->Clock();  // GO
        EXPECT_EQ(GameScenceState::GetCurrentState(), from) << static_cast<int>(from);
        EXPECT_EQ(s.audios->played.back(), AUDIO_NAME::Go);
    }
}

TEST(CountDownTest, IdleCountdownAndStopHideThePicture) {
    CountDownScene s;
    s.countDown->Clock();  // countDown 1 before PlayAnimation: shows "1"
    EXPECT_EQ(s.image->texture, s.t1);
    s.countDown->StopAnimation();
    EXPECT_FALSE(s.image->enabled);
}

TEST(CountDownTest, WorksWithoutAPicture) {
    CountDownScene s(false);
    s.countDown->PlayAnimation();
    for (int i = 0; i < 6; ++i) s.countDown->Clock();
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
    // Sounds and the change to play do not depend on the picture: 3, 2, 1 and GO are still heard,
    // and the last two events add nothing.
    EXPECT_EQ(s.audios->played.size(), 4u);
    // No expectation follows; the call only has to return with no ScreenImage on the object.
    s.countDown->StopAnimation();
}
