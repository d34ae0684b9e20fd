/*
 * Checks which source, clip, volume and pitch the menu, shop and race players use for each sound
 * id, and what pausing, stopping and the music and sound switches do to them. A test builds a
 * player in a headless engine, acts on it directly or through the static AudioController, steps
 * frames and reads the AudioSource state. Building a player makes it the one AudioController
 * forwards to, so with several players built the static calls reach the newest. The switches and
 * levels live in GameData's statics, which the fixture sets to on and full before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/audio/AudioPlayers.h"
#include "core/GameData.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/AudioController.h"
#include "ui/GameAudios.h"
#include "ui/MainAudios.h"
#include "ui/ShopAudios.h"

void RegisterAudioContent();

using engine::AudioSource;
using engine::GameObject;
using engine::Ref;

namespace {

// Both pointers are dereferenced unchecked, so the object must be alive and carry an AudioSource.
AudioSource& Src(const Ref<GameObject>& object) { return *object->GetComponent<AudioSource>(); }
// A source without a clip gives an empty name, so a comparison fails instead of crashing on a null
// clip.
std::string ClipName(const Ref<GameObject>& object) {
    auto& clip = Src(object).clip();
    return clip ? clip->name() : "";
}

// As a member, world is constructed before the constructor's body runs, so the engine is already
// started when content is registered.
struct AudioPlayersTest : ::testing::Test {
    testsupport::HeadlessWorld world;
    AudioPlayersTest() {
        // This runs for each test, while the registries are emptied per suite, so registering the
        // same content repeatedly has to be allowed.
        RegisterAudioContent();  // the registries are emptied between suites
        GameData::isMusicing = GameData::isSounding = true;
        GameData::musicVolume = GameData::soundVolume = 1.0f;
    }
    // The scope stays open until the component has been looked up and closes on return. T has to
    // be a component that the creator puts on the root object it returns, because the lookup
    // result is not checked.
    template <class T>
    T& Build(GameObject& (*create)(GameObject*)) {
        engine::BuildScope scope;
        return *create(nullptr).GetComponent<T>();
    }
    MainAudios& Menu() { return Build<MainAudios>(CreateMenuAudios); }
    ShopAudios& Shop() { return Build<ShopAudios>(CreateShopAudios); }
    GameAudios& Race() { return Build<GameAudios>(CreateGameAudios); }
};

// The arguments hardly matter: the calls are made while no player is registered, and the check is
// that each one returns without touching a missing player. A new facade operation belongs in this
// list too.
void CallEveryFacadeOperation() {
    AudioController::playSound(AUDIO_NAME::Music_Menu);
    AudioController::playSoundVolume(AUDIO_NAME::Car_Drif, 1);
    AudioController::playSoundVolumeAndPitch(AUDIO_NAME::Car_Engine, 1, 1);
    AudioController::SetSoundsVolume(AUDIO_NAME::Car_Drif, 1);
    AudioController::SetSoundsVolumeAndPitch(AUDIO_NAME::Car_Engine, 1, 1);
    AudioController::stopSound(AUDIO_NAME::Music_Menu);
    AudioController::stopAllSounds();
    AudioController::turnOffMusic();
    AudioController::turnOnMusic();
    AudioController::pauseSounds();
    AudioController::resumeSounds();
    AudioController::SetSoundVolume();
    AudioController::SetMusicVolume();
}

}  // namespace

TEST_F(AudioPlayersTest, FacadeDropsEveryCallWithoutALivePlayer) {
    // Clears the reference by hand to get the state before any player exists. The second half
    // reaches the same state by destroying the player.
    AudioController::audios.reset();
    CallEveryFacadeOperation();  // boot scene: nobody registered
    GameAudios& race = Race();
    EXPECT_EQ(AudioController::audios.get(), &race);
    AudioController::playSound(AUDIO_NAME::Brake);
    EXPECT_TRUE(Src(race.objectBrake).isPlaying());
    engine::Destroy(&race.gameObject());
    // The destruction is given a frame to take effect before the reference is expected to read as
    // empty.
    world.Step();
    EXPECT_FALSE(AudioController::audios);
    CallEveryFacadeOperation();  // loader scene: the player is gone
}

TEST_F(AudioPlayersTest, TheLastPlayerCreatedWins) {
    Menu();
    ShopAudios& shop = Shop();
    EXPECT_EQ(AudioController::audios.get(), &shop);
}

// No frame is stepped between Instantiate and the check, so the player has to register itself
// during creation, not in a later update.
TEST_F(AudioPlayersTest, MenuTemplateCarriesTheMenuPlayer) {
    GameObject* root = engine::Instantiate("AudioController");
    ASSERT_NE(root, nullptr);
    auto* menu = root->GetComponent<MainAudios>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(AudioController::audios.get(), menu);
    AudioController::playSound(AUDIO_NAME::Music_Menu);
    EXPECT_TRUE(Src(menu->objectMusicMenu).isPlaying());
    EXPECT_EQ(ClipName(menu->objectMusicMenu), "MusicMenu");
}

// Each player's table: the id, the source object it plays on, the clip, whether it loops.
struct Entry {
    AUDIO_NAME id;
    const char* source;
    const char* clip;
    bool loop;
};

// Each row is checked straight after it is played, because rows may share a source and the next
// one replaces the clip. In the menu, SlideHorizontal and SlideVertical both play on objectSlider.
void CheckTable(Audios& player, const std::vector<Entry>& table) {
    for (const Entry& e : table) {
        player.playSound(e.id);
        // The source is looked up by name below the player, so the table also pins the names of
        // the child objects.
        GameObject* g = player.transform().Find(e.source) ? &player.transform().Find(e.source)->gameObject() : nullptr;
        // A failed ASSERT leaves this helper alone, not the calling test; the remaining rows are
        // then skipped.
        ASSERT_NE(g, nullptr) << e.source;
        Ref<GameObject> ref(g);
        EXPECT_TRUE(Src(ref).isPlaying()) << static_cast<int>(e.id);
        EXPECT_EQ(ClipName(ref), e.clip) << static_cast<int>(e.id);
        EXPECT_EQ(Src(ref).loop(), e.loop) << static_cast<int>(e.id);
    }
}

// Three ids share objectButtonPress, so the clip name is what tells them apart.
TEST_F(AudioPlayersTest, MenuPlaysEachIdOnItsSourceWithItsClip) {
    CheckTable(Menu(), {{AUDIO_NAME::Music_Menu, "objectMusicMenu", "MusicMenu", true},
                        {AUDIO_NAME::ButtonPress, "objectButtonPress", "ButtonPress", false},
                        {AUDIO_NAME::Button_ShopAndOption, "objectButtonPress", "ButtonShopAndOptions", false},
                        {AUDIO_NAME::Button_RacingType, "objectButtonPress", "ButtonRacingType", false},
                        {AUDIO_NAME::Slide_In, "objectSliderIn", "SlideIn", false},
                        {AUDIO_NAME::Slide_Horizontal, "objectSlider", "SlideHorizontal", false},
                        {AUDIO_NAME::Slide_Vertical, "objectSlider", "SlideVertical", false}});
}

// Music_Menu is the id for music in all three players; here it stands for MusicShop, and in the
// race for MusicRace.
TEST_F(AudioPlayersTest, ShopPlaysEachIdOnItsSourceWithItsClip) {
    CheckTable(Shop(), {{AUDIO_NAME::Music_Menu, "objectMusicMenu", "MusicShop", true},
                        {AUDIO_NAME::ButtonPress, "objectButtonPress", "ButtonPress", false},
                        {AUDIO_NAME::CarShow_Up, "objectCarShow", "CarShowUp", false},
                        {AUDIO_NAME::CarShow_Down, "objectCarShow", "CarShowDown", false},
                        {AUDIO_NAME::Card_Equip, "objectOther", "CardEquip", false},
                        {AUDIO_NAME::Card_Unload, "objectOther", "CardUnload", false},
                        {AUDIO_NAME::Shop_Page, "objectOther", "ShopPage", false},
                        {AUDIO_NAME::Button_Bet, "objectOther", "ButtonBet", false},
                        {AUDIO_NAME::Button_ChangeCars, "objectCarChange", "CarChange", false}});
}

// The source names do not follow the ids: Nitrol plays on objectCoins, while Boost plays on
// objectNitrol. Go by the table when changing either.
TEST_F(AudioPlayersTest, RacePlaysEachIdOnItsSourceWithItsClip) {
    CheckTable(Race(), {{AUDIO_NAME::Music_Menu, "objectScenceMusic", "MusicRace", true},
                        {AUDIO_NAME::ButtonPress, "objectButtonPress", "ButtonPress", false},
                        {AUDIO_NAME::Car_Engine, "objectCarEngine", "CarEngine", true},
                        {AUDIO_NAME::Car_Drif, "objectCarDrif", "CarDrif", true},
                        {AUDIO_NAME::Car_ColideCar, "objectCarColide", "CarColideCar", false},
                        {AUDIO_NAME::Car_ColideWall, "objectCarColide", "CarColideWall", false},
                        {AUDIO_NAME::Ready3, "objectCountDown", "CountDown3", false},
                        {AUDIO_NAME::Ready2, "objectCountDown", "CountDown2", false},
                        {AUDIO_NAME::Ready1, "objectCountDown", "CountDown1", false},
                        {AUDIO_NAME::Go, "objectCountDown", "Go", false},
                        {AUDIO_NAME::Nitrol, "objectCoins", "Nitrol", false},
                        {AUDIO_NAME::Coins, "objectCoins", "Coins", false},
                        {AUDIO_NAME::Boost, "objectNitrol", "Boost", false},
                        {AUDIO_NAME::Brake, "objectBrake", "Brake", false}});
}

TEST_F(AudioPlayersTest, IdsWithoutAnEntryDoNothing) {
    // The argument is ignored and the scan covers all live objects, so each later check also
    // proves that the players built earlier are still silent.
    auto silent = [](GameObject&) {
        for (GameObject* g : GameObject::AllObjects())
            if (auto* s = g->GetComponent<AudioSource>(); s && s->isPlaying()) return false;
        return true;
    };
    MainAudios& menu = Menu();
    for (auto id : {AUDIO_NAME::Car_Engine, AUDIO_NAME::Coins, AUDIO_NAME::None, AUDIO_NAME::Car_Switch})
        menu.playSound(id);
    EXPECT_TRUE(silent(menu.gameObject()));
    ShopAudios& shop = Shop();
    for (auto id : {AUDIO_NAME::Slide_In, AUDIO_NAME::Button_RacingType, AUDIO_NAME::None}) shop.playSound(id);
    EXPECT_TRUE(silent(shop.gameObject()));
    GameAudios& race = Race();
    for (auto id : {AUDIO_NAME::Card_Equip, AUDIO_NAME::Friction, AUDIO_NAME::Button_ChangeCars, AUDIO_NAME::None})
        race.playSound(id);
    // An id may be known to one way of playing and not to another. Coins has an entry for
    // playSound but none here, and Car_Drif can be started with a volume but not with a volume and
    // pitch.
    race.PlaySoundsVolume(AUDIO_NAME::Coins, 1);
    race.PlaySoundsVolumeAndPitch(AUDIO_NAME::Car_Drif, 1, 1);
    EXPECT_TRUE(silent(race.gameObject()));
}

// Goes through the four combinations of the two switches on all three players. The calls go to the
// players directly, because the facade would reach just the newest one.
TEST_F(AudioPlayersTest, MusicAndSoundSwitchesDecideWhatPlays) {
    struct Case {
        bool music, sound;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (auto c : cases) {
        GameData::isMusicing = c.music;
        GameData::isSounding = c.sound;
        // The two levels differ, so a player that used the music level for a sound, or the
        // reverse, would fail the volume checks.
        GameData::musicVolume = 0.6f;
        GameData::soundVolume = 0.3f;
        // New players are built for each case, so no source is still playing from the case before.
        // The older ones stay in the world but are not looked at again.
        MainAudios& menu = Menu();
        ShopAudios& shop = Shop();
        GameAudios& race = Race();
        std::vector<std::pair<Audios*, std::pair<Ref<GameObject>, Ref<GameObject>>>> players{
            {&menu, {menu.objectMusicMenu, menu.objectButtonPress}},
            {&shop, {shop.objectMusicMenu, shop.objectButtonPress}},
            {&race, {race.objectScenceMusic, race.objectButtonPress}}};
        for (auto& [player, sources] : players) {
            player->playSound(AUDIO_NAME::Music_Menu);
            player->playSound(AUDIO_NAME::ButtonPress);
            EXPECT_EQ(Src(sources.first).isPlaying(), c.music) << c.music << c.sound;
            EXPECT_EQ(Src(sources.second).isPlaying(), c.sound) << c.music << c.sound;
            if (c.music) {
                EXPECT_FLOAT_EQ(Src(sources.first).volume(), 0.6f);
            }
            if (c.sound) {
                EXPECT_FLOAT_EQ(Src(sources.second).volume(), 0.3f);
            }
        }
        // The calls that take a volume obey the sound switch as well, for the engine loop no less
        // than for the brake.
        race.PlaySoundsVolume(AUDIO_NAME::Brake, 1);
        race.PlaySoundsVolumeAndPitch(AUDIO_NAME::Car_Engine, 1, 1);
        EXPECT_EQ(Src(race.objectBrake).isPlaying(), c.sound);
        EXPECT_EQ(Src(race.objectCarEngine).isPlaying(), c.sound);
    }
}

TEST_F(AudioPlayersTest, TheNextSoundOnASharedSourceCutsTheFirstOff) {
    GameAudios& race = Race();
    race.playSound(AUDIO_NAME::Ready3);
    // Five frames move the position off 0, so that reading 0 after the next sound proves a restart
    // and not a clip that never advanced.
    world.Step(5);
    EXPECT_GT(Src(race.objectCountDown).time(), 0.0f);
    race.playSound(AUDIO_NAME::Go);
    EXPECT_EQ(ClipName(race.objectCountDown), "Go");
    EXPECT_FLOAT_EQ(Src(race.objectCountDown).time(), 0.0f);
    EXPECT_TRUE(Src(race.objectCountDown).isPlaying());

    // Nitrol and Coins share one source in the same way, so picking up a coin ends the nitro
    // sound.
    race.playSound(AUDIO_NAME::Nitrol);
    world.Step(2);
    race.playSound(AUDIO_NAME::Coins);
    EXPECT_EQ(ClipName(race.objectCoins), "Coins");
    EXPECT_FLOAT_EQ(Src(race.objectCoins).time(), 0.0f);
    race.playSound(AUDIO_NAME::Boost);  // the boost has a source of its own
    EXPECT_EQ(ClipName(race.objectCoins), "Coins");
    EXPECT_TRUE(Src(race.objectCoins).isPlaying());
}

TEST_F(AudioPlayersTest, OneShotsEndWithTheirClip) {
    GameAudios& race = Race();
    race.playSound(AUDIO_NAME::Coins);
    const float length = Src(race.objectCoins).clip()->length();
    // At 60 frames a second this stops about 3 frames before the clip's end. The 0.1 s below is 6
    // frames, which lands about 3 frames past it, leaving room for StepSeconds rounding to whole
    // frames.
    world.StepSeconds(length - 0.05);
    EXPECT_TRUE(Src(race.objectCoins).isPlaying());
    world.StepSeconds(0.1);
    EXPECT_FALSE(Src(race.objectCoins).isPlaying());
}

// A race in play: music, engine and drift loops running, a beep on the countdown source.
struct RaceInPlay : AudioPlayersTest {
    // Initialised after the base fixture's constructor and before the body below, so the content
    // is registered by then and the facade calls in the body reach this player.
    GameAudios& race = Race();
    RaceInPlay() {
        AudioController::playSound(AUDIO_NAME::Music_Menu);
        AudioController::playSoundVolumeAndPitch(AUDIO_NAME::Car_Engine, 0.5f, 1.2f);
        // Volume 0 still counts as playing: the drift loop runs silently, and a pause has to
        // record it like the others.
        AudioController::playSoundVolume(AUDIO_NAME::Car_Drif, 0.0f);
        AudioController::playSound(AUDIO_NAME::Go);
        // Six frames are 0.1 s: long enough for the positions to leave 0, short enough for the Go
        // beep to be still sounding.
        world.Step(6);
    }
};

// Pausing records in one flag per source whether it was playing, and resuming works from those
// flags. Sources that were idle must stay out of the record, or a resume would start sounds nobody
// had asked for.
TEST_F(RaceInPlay, PauseHoldsEachPlayingSourceAndResumeContinuesIt) {
    const float engineAt = Src(race.objectCarEngine).time();
    AudioController::pauseSounds();
    EXPECT_TRUE(race.isPause);
    EXPECT_TRUE(race.isScenceMusicPlaying && race.isCarEnginePlaying && race.isCarDrifPlaying && race.isCountDownPlaying);
    EXPECT_FALSE(race.isCoinsPlaying || race.isNitrolPlaying || race.isCarColidePlaying || race.isButtonPressPlaying);
    for (auto* o : {&race.objectScenceMusic, &race.objectCarEngine, &race.objectCarDrif, &race.objectCountDown})
        EXPECT_FALSE(Src(*o).isPlaying());
    // Half a second passes under the pause. A source that kept running would have moved on from
    // engineAt.
    world.Step(30);
    AudioController::resumeSounds();
    EXPECT_FALSE(race.isPause);
    for (auto* o : {&race.objectScenceMusic, &race.objectCarEngine, &race.objectCarDrif, &race.objectCountDown})
        EXPECT_TRUE(Src(*o).isPlaying());
    EXPECT_FLOAT_EQ(Src(race.objectCarEngine).time(), engineAt);
}

TEST_F(RaceInPlay, ASecondPauseKeepsTheFirstRecord) {
    AudioController::pauseSounds();
    AudioController::pauseSounds();  // everything is paused now; a fresh record would be all false
    EXPECT_TRUE(race.isScenceMusicPlaying && race.isCarEnginePlaying && race.isCountDownPlaying);
    AudioController::resumeSounds();
    EXPECT_TRUE(Src(race.objectScenceMusic).isPlaying());
    EXPECT_TRUE(Src(race.objectCarEngine).isPlaying());
}

TEST_F(RaceInPlay, AResumeWithoutAPausePlaysTheLastRecordAgain) {
    AudioController::pauseSounds();
    AudioController::resumeSounds();
    // Stopping a sound does not take it out of the record of the last pause, so the second resume
    // starts the engine again, from 0 because it was stopped and not paused.
    AudioController::stopSound(AUDIO_NAME::Car_Engine);
    // No frame runs between this reading and the comparison below, so the music's position must
    // match exactly; a restart would put it back to 0.
    const float musicAt = Src(race.objectScenceMusic).time();
    AudioController::resumeSounds();
    EXPECT_TRUE(Src(race.objectCarEngine).isPlaying());
    EXPECT_FLOAT_EQ(Src(race.objectCarEngine).time(), 0.0f);
    EXPECT_FLOAT_EQ(Src(race.objectScenceMusic).time(), musicAt);  // still playing: not restarted
}

TEST_F(RaceInPlay, SoundSwitchedOffDuringThePauseStaysOffOnResume) {
    AudioController::pauseSounds();
    // The first argument is a level from 0 to 255 and the second picks the channel, 0 for sound
    // and 1 for music. Level 0 also turns the channel's switch off, and on resume that switch
    // outweighs the recorded flags.
    GameData::SaveMusic(0, 0);  // the pause menu's sound slider to 0
    AudioController::resumeSounds();
    EXPECT_FALSE(Src(race.objectCarEngine).isPlaying());
    EXPECT_FALSE(Src(race.objectCarDrif).isPlaying());
    EXPECT_FALSE(Src(race.objectCountDown).isPlaying());
    EXPECT_TRUE(Src(race.objectScenceMusic).isPlaying());
}

TEST_F(RaceInPlay, MusicSwitchedOffDuringThePauseStaysOffOnResume) {
    AudioController::pauseSounds();
    // Here the music channel goes off instead; the engine loop has to come back regardless, as the
    // two switches are independent.
    GameData::SaveMusic(0, 1);
    AudioController::resumeSounds();
    EXPECT_FALSE(Src(race.objectScenceMusic).isPlaying());
    EXPECT_TRUE(Src(race.objectCarEngine).isPlaying());
}

TEST_F(RaceInPlay, SoundBackOnDuringThePauseLeavesTheEngineToTheResume) {
    AudioController::pauseSounds();
    // The slider goes to 0 and back up within one pause. The first save stops the engine loop, so
    // its old position is lost even though the sound is on again by the time of the resume.
    GameData::SaveMusic(0, 0);
    GameData::SaveMusic(200, 0);
    AudioController::SetSoundVolume();  // the engine was recorded: nothing now
    EXPECT_FALSE(Src(race.objectCarEngine).isPlaying());
    AudioController::resumeSounds();
    EXPECT_TRUE(Src(race.objectCarEngine).isPlaying());
    EXPECT_FLOAT_EQ(Src(race.objectCarEngine).time(), 0.0f);  // it was stopped, so it starts over
}

TEST_F(RaceInPlay, TheBrakeLoopPlaysThroughAPauseUntilEverythingStops) {
    // Started with a volume, the brake loops; through playSound it plays once, as the race table
    // shows.
    AudioController::playSoundVolume(AUDIO_NAME::Brake, 0.5f);
    AudioController::pauseSounds();
    // Two seconds pass under the pause. The brake source is not among those a pause holds, so
    // stopAllSounds is what ends it.
    world.Step(120);
    EXPECT_TRUE(Src(race.objectBrake).isPlaying());
    EXPECT_TRUE(Src(race.objectBrake).loop());
    AudioController::stopAllSounds();
    for (GameObject* g : GameObject::AllObjects())
        if (auto* s = g->GetComponent<AudioSource>()) {
            EXPECT_FALSE(s->isPlaying()) << g->name();
        }
}

TEST_F(AudioPlayersTest, SetSoundVolumeStartsTheLoopsOfARaceBegunWithSoundOff) {
    GameData::isSounding = false;
    GameAudios& race = Race();
    // With sound off, neither loop starts here. Without a later call to start them, a race begun
    // in silence would have no engine or drift sound after the player turns sound on.
    AudioController::playSoundVolumeAndPitch(AUDIO_NAME::Car_Engine, 0, 0);
    AudioController::playSoundVolume(AUDIO_NAME::Car_Drif, 0);
    EXPECT_FALSE(Src(race.objectCarEngine).isPlaying());
    AudioController::SetSoundVolume();  // still off: nothing
    EXPECT_FALSE(Src(race.objectCarEngine).isPlaying());
    GameData::SaveMusic(128, 0);
    // Both loops start at volume 0, not at the saved level of 128/255, and the engine at pitch 0.
    // They are audible once later calls set a volume for the car's state.
    AudioController::SetSoundVolume();
    AudioSource& engine = Src(race.objectCarEngine);
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_FLOAT_EQ(engine.volume(), 0.0f);
    EXPECT_FLOAT_EQ(engine.pitch(), 0.0f);
    world.Step(30);
    EXPECT_TRUE(engine.isPlaying());  // pitch 0: silent, holding, still playing
    EXPECT_FLOAT_EQ(engine.time(), 0.0f);
    EXPECT_TRUE(Src(race.objectCarDrif).isPlaying());
    EXPECT_FLOAT_EQ(Src(race.objectCarDrif).volume(), 0.0f);
}

TEST_F(AudioPlayersTest, SetMusicVolumeStartsTheMusicOrOnlyChangesItsVolume) {
    GameAudios& race = Race();
    // Level 0 turns the music switch off, so the following SetMusicVolume must not start anything.
    GameData::SaveMusic(0, 1);
    AudioController::SetMusicVolume();  // off: nothing
    EXPECT_FALSE(Src(race.objectScenceMusic).isPlaying());
    GameData::SaveMusic(102, 1);  // 0.4
    AudioController::SetMusicVolume();
    AudioSource& music = Src(race.objectScenceMusic);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_NEAR(music.volume(), 0.4f, 1e-6f);
    world.Step(20);
    const float at = music.time();
    GameData::SaveMusic(255, 1);
    // The music is already playing, so this changes the volume and leaves the position alone. No
    // frame runs after the reading of at, so a restart would show as 0.
    AudioController::SetMusicVolume();
    EXPECT_FLOAT_EQ(music.volume(), 1.0f);
    EXPECT_FLOAT_EQ(music.time(), at);
}

// The counterpart of the test above: there a silent source is started by SetMusicVolume, while
// here the source is silent because of the pause and must stay so. The new level is still applied
// at once, so the music resumes at the right volume.
TEST_F(AudioPlayersTest, MusicLevelChangedInThePauseKeepsTheMusicPausedAndInPlace) {
    GameAudios& race = Race();
    GameData::SaveMusic(102, 1);
    AudioController::SetMusicVolume();
    AudioSource& music = Src(race.objectScenceMusic);
    world.Step(20);
    AudioController::pauseSounds();  // the race's pause
    ASSERT_FALSE(music.isPlaying());
    const float at = music.time();
    GameData::SaveMusic(200, 1);
    // Sets the volume to 200/255, about 0.784, without starting playback.
    AudioController::SetMusicVolume();
    // Frames are run so that music wrongly started by the call above would also show as a changed
    // position.
    world.Step(10);
    EXPECT_FALSE(music.isPlaying()) << "no music under the pause menu";
    EXPECT_NEAR(music.volume(), 200.0f / 255.0f, 1e-3f);
    EXPECT_FLOAT_EQ(music.time(), at);
    AudioController::resumeSounds();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(music.time(), at) << "it goes on from where it was";
}

TEST_F(AudioPlayersTest, MusicOffStopsTheMenuMusic) {
    MainAudios& menu = Menu();
    AudioController::playSound(AUDIO_NAME::Music_Menu);
    // A level as low as 9 already counts as off, not just 0. The save itself stops the menu music,
    // with no SetMusicVolume call, and the next playSound is refused.
    GameData::SaveMusic(9, 1);
    EXPECT_FALSE(Src(menu.objectMusicMenu).isPlaying());
    AudioController::playSound(AUDIO_NAME::Music_Menu);
    EXPECT_FALSE(Src(menu.objectMusicMenu).isPlaying());
}

// Volume updates for running loops treat the switch differently. The engine takes its new volume
// and pitch even with sound off, while the drift ignores the update until sound is on again.
TEST_F(AudioPlayersTest, EngineFollowsTheCarWithSoundOffButTheDriftDoesNot) {
    GameAudios& race = Race();
    GameData::soundVolume = 0.5f;
    AudioController::playSoundVolumeAndPitch(AUDIO_NAME::Car_Engine, 0, 0);
    AudioController::playSoundVolume(AUDIO_NAME::Car_Drif, 0);
    GameData::isSounding = false;
    AudioController::SetSoundsVolumeAndPitch(AUDIO_NAME::Car_Engine, 0.8f, 1.7f);
    AudioController::SetSoundsVolume(AUDIO_NAME::Car_Drif, 0.8f);
    // The requested volume is multiplied by the sound level: 0.8 * 0.5 = 0.4. The pitch is passed
    // on unscaled.
    EXPECT_FLOAT_EQ(Src(race.objectCarEngine).volume(), 0.4f);
    EXPECT_FLOAT_EQ(Src(race.objectCarEngine).pitch(), 1.7f);
    EXPECT_FLOAT_EQ(Src(race.objectCarDrif).volume(), 0.0f);
    GameData::isSounding = true;
    AudioController::SetSoundsVolume(AUDIO_NAME::Car_Drif, 0.8f);
    EXPECT_FLOAT_EQ(Src(race.objectCarDrif).volume(), 0.4f);
}

// Friction has no clip of its own in playSound; it is started with a volume and borrows the
// countdown's source, so a countdown beep and the friction loop cannot sound together.
TEST_F(AudioPlayersTest, FrictionLoopsOnTheCountdownSourceAndStopsThere) {
    GameAudios& race = Race();
    GameData::soundVolume = 0.5f;
    AudioController::playSoundVolume(AUDIO_NAME::Friction, 0.5f);
    AudioSource& s = Src(race.objectCountDown);
    EXPECT_EQ(ClipName(race.objectCountDown), "Friction");
    EXPECT_TRUE(s.loop());
    // 0.5 asked for times the level of 0.5 gives 0.25; asking for 1.0 below gives 0.5.
    EXPECT_FLOAT_EQ(s.volume(), 0.25f);
    AudioController::SetSoundsVolume(AUDIO_NAME::Friction, 1.0f);
    EXPECT_FLOAT_EQ(s.volume(), 0.5f);
    AudioController::stopSound(AUDIO_NAME::Friction);
    EXPECT_FALSE(s.isPlaying());
}

// The shop's stop calls cover some of its sources and not others. stopSound knows the button but
// not the car show, and stopAllSounds ends the car show and the music but leaves objectOther to
// finish its clip.
TEST_F(AudioPlayersTest, ShopButtonStopLeavesTheCarShowPlaying) {
    ShopAudios& shop = Shop();
    AudioController::playSound(AUDIO_NAME::CarShow_Up);
    AudioController::playSound(AUDIO_NAME::ButtonPress);
    AudioController::stopSound(AUDIO_NAME::ButtonPress);
    EXPECT_FALSE(Src(shop.objectButtonPress).isPlaying());
    EXPECT_TRUE(Src(shop.objectCarShow).isPlaying());
    AudioController::stopSound(AUDIO_NAME::CarShow_Up);  // no entry: nothing
    EXPECT_TRUE(Src(shop.objectCarShow).isPlaying());
    AudioController::playSound(AUDIO_NAME::Music_Menu);
    AudioController::playSound(AUDIO_NAME::Card_Equip);
    AudioController::stopAllSounds();
    EXPECT_FALSE(Src(shop.objectCarShow).isPlaying());
    EXPECT_FALSE(Src(shop.objectMusicMenu).isPlaying());
    EXPECT_TRUE(Src(shop.objectOther).isPlaying());  // the shop's other sounds run out by themselves
}

TEST_F(AudioPlayersTest, MenuStopsOnlyItsListedSources) {
    MainAudios& menu = Menu();
    AudioController::playSound(AUDIO_NAME::Music_Menu);
    AudioController::playSound(AUDIO_NAME::Slide_In);
    AudioController::playSound(AUDIO_NAME::Slide_Vertical);
    AudioController::stopSound(AUDIO_NAME::Slide_In);  // no stop entry
    EXPECT_TRUE(Src(menu.objectSliderIn).isPlaying());
    // Stopping works on the source and not on the clip, so the horizontal id ends the vertical
    // slide that is playing there.
    AudioController::stopSound(AUDIO_NAME::Slide_Horizontal);  // same source as the vertical slide
    EXPECT_FALSE(Src(menu.objectSlider).isPlaying());
    // The slide-in source is left out of this as well as of stopSound, so it plays to its end.
    AudioController::stopAllSounds();
    EXPECT_FALSE(Src(menu.objectMusicMenu).isPlaying());
    EXPECT_TRUE(Src(menu.objectSliderIn).isPlaying());
}

TEST_F(AudioPlayersTest, MenuPauseHoldsTheMusicAndResumeContinuesIt) {
    MainAudios& menu = Menu();
    AudioController::playSound(AUDIO_NAME::Music_Menu);
    world.Step(10);
    const float at = Src(menu.objectMusicMenu).time();
    // On the menu this pauses the music instead of stopping it: the flag remembers that it was
    // playing, and its position is kept for turnOnMusic.
    AudioController::turnOffMusic();
    EXPECT_TRUE(menu.isMusicMenuPlaying);
    EXPECT_FALSE(Src(menu.objectMusicMenu).isPlaying());
    // Ten frames pass while the music is off, so the equal position at the end shows that it was
    // held there and neither ran on nor started over.
    world.Step(10);
    AudioController::turnOnMusic();
    EXPECT_TRUE(Src(menu.objectMusicMenu).isPlaying());
    EXPECT_FLOAT_EQ(Src(menu.objectMusicMenu).time(), at);
}
