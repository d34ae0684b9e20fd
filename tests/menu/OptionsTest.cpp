/*
 * Drives the options screen with simulated fingers on a headless world and compares three things
 * after each gesture: the widgets, the static game settings and the values in the preference
 * store. Tests save settings first, then open the screen, because opening reads the store.
 * Gestures advance the world after each finger change, and expectations read the result. Knob
 * tests rest on a 0 to 255 level mapped to a pixel track, scheme tests on control types 0 to 3.
 * The carousel tests reuse the same fixture, since the carousel sits inside the options screen and
 * shares its scheme.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <filesystem>
#include <unistd.h>

#include "content/Content.h"
#include "core/RaceCommand.h"
#include "race/UserControlInput.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/android/Bridge.h"
#include "engine/android/ScriptedHost.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/store/Prefs.h"
#include "menu/OptionScrollView.h"
#include "menu/OptionsControl.h"
#include "tests/support/PlayScript.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AudioController.h"
#include "ui/MainAudios.h"
#include "vehicle/QualitySet.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using engine::ScreenImage;
using engine::Vector2;
using Type = GameManager::ControlType;
using OC = OptionsControl;

// The "OptionsUI" template in a test scene with the menu's sound player, driven by test fingers.
class OptionsTest : public ::testing::Test {
protected:
    // The settings set here are statics that outlive a test, so each test starts by resetting
    // them. Grade 4 cannot come from a stored level, as 255 / 64 is 3, so a later 3 proves that
    // the screen loaded the quality. Input takes ownership of the finger backend; the raw pointer
    // is kept to steer it.
    OptionsTest() {
        engine::Screen::SetSize(800, 480);
        RegisterContent();
        auto f = std::make_unique<uitest::Fingers>();
        fingers = f.get();
        engine::Input::SetBackend(std::move(f));
        GameManager::currentScence = 0;
        GameManager::isgalaxyY = false;
        GameManager::currentType = Type::G_SENSOR_AUTO_ACC;
        QualitySet::QualityGrade = 4;
    }
    // The low-end flag is static, so it is cleared here even when a test that set it stops early
    // on a failed assertion.
    ~OptionsTest() override { GameManager::isgalaxyY = false; }

    // Save any stored setting a test needs before calling this, as the screen picks it up while
    // opening. The result goes into fixture fields because gtest's ASSERT macros need a function
    // returning void. The sound player is created first, and the final step gives the new objects
    // one frame before a test touches them.
    void Open() {
        GameObject* audio = engine::Instantiate("AudioController");
        ASSERT_NE(audio, nullptr);
        player = audio->GetComponent<MainAudios>();
        screen = engine::Instantiate("OptionsUI");
        ASSERT_NE(screen, nullptr);
        options = screen->GetComponent<OptionsControl>();
        ASSERT_NE(options, nullptr);
        world.Step();
    }

    // Buttons and knobs share one array, so the same index constants address both.
    ScreenImage* Item(int k) const { return options->UIbtton[k]->GetComponent<ScreenImage>(); }
    // Read afresh from the drawn rectangle on each call, so it follows a knob that was dragged or
    // a screen that was resized.
    Vector2 Centre(int k) const { return Item(k)->GetScreenRect().center(); }
    // A knob's place on its track, as the screen shows it.
    float KnobX(int k) const { return options->KnobXOf(k); }
    // Whether the frame of the chosen steering kind is drawn on that kind's button.
    bool FrameOn(int button) const {
        // Centres are compared, not rectangles, so the frame may be larger than the button it
        // surrounds. Half a pixel of slack absorbs layout rounding.
        const Vector2 frame = options->SelectUI->GetComponent<ScreenImage>()->GetScreenRect().center();
        const Vector2 on = Centre(button);
        return std::fabs(frame.x - on.x) < 0.5f && std::fabs(frame.y - on.y) < 0.5f;
    }
    // A tick can be missing in three ways: no object, an inactive object or parent, or an image
    // without a texture. Each counts as not shown.
    bool Shown(const engine::Ref<GameObject>& o) const {
        return o && o->activeInHierarchy() && o->GetComponent<ScreenImage>()->texture != nullptr;
    }

    // Press and release each get a frame of their own; without the step between them the screen
    // would have no frame in which the finger is down.
    void Tap(Vector2 p) {
        fingers->Down(0, p);
        world.Step();
        fingers->Lift(0, p);
        world.Step();
    }
    void TapItem(int k) { Tap(Centre(k)); }
    // Presses a knob, drags it by dx in two moves and lets go.
    void Drag(int k, float dx) {
        // The start point is taken once, before the press. The knob moves during the drag, so
        // asking for its centre again would add the movement twice.
        const Vector2 p = Centre(k);
        fingers->Down(0, p);
        world.Step();
        fingers->Move(0, p + Vector2(dx * 0.5f, 0));
        world.Step();
        fingers->Move(0, p + Vector2(dx, 0));
        world.Step();
        fingers->Lift(0, p + Vector2(dx, 0));
        world.Step();
    }
    // Two levels share one stored integer, eight bits each. For music, byte 0 is sound and byte 1
    // is music; for sensitivity, byte 0 is tilt and byte 1 is the wheel. The default stands in
    // while the key has not been stored.
    int StoredByte(const std::string& key, int def, int byte) const {
        return GameData::GetNBitValue(8, Prefs::GetInt(key, def), byte);
    }

    // As a member, the world is built before the constructor body runs, so it already exists when
    // the content is registered there.
    testsupport::HeadlessWorld world;
    uitest::Fingers* fingers = nullptr;
    MainAudios* player = nullptr;
    GameObject* screen = nullptr;
    OptionsControl* options = nullptr;
};

TEST_F(OptionsTest, AFreshStorePlacesTheKnobsFromTheDefaults) {
    Open();
    // All pixel positions expected below depend on this 200 px track, which follows from the 800 x
    // 480 screen. A level of 255 lands at 255 * 200 / 256 = 199.2, cut to 199.
    ASSERT_EQ(options->largestLen, 200);
    // 255 / 256 of the travel for sound, music and quality; half for the sensitivity byte 128.
    EXPECT_EQ(KnobX(OC::SOUND_KNOB), 199);
    EXPECT_EQ(KnobX(OC::MUSIC_KNOB), 199);
    EXPECT_EQ(KnobX(OC::SENSITIVE_KNOB), 100);
    EXPECT_EQ(KnobX(OC::QUALITY_KNOB), 199);
    EXPECT_EQ(QualitySet::QualityGrade, 3);
    // The knob position divides the level by 256, but the setting divides it by 255, so that a
    // full level gives exactly 1.
    EXPECT_FLOAT_EQ(GameManager::controlSensitive, 128.0f / 255.0f);
    // Tilt with automatic throttle in the menu offers the tutorials, ticked (they will be shown).
    EXPECT_EQ(options->optionItemCount, 8);
    EXPECT_TRUE(Shown(options->TurtorialAccFlagUI));
    EXPECT_TRUE(Shown(options->AutoAccFlagUI));
    EXPECT_TRUE(FrameOn(OC::TILT_BUTTON));
    EXPECT_EQ(Item(OC::TILT_BUTTON)->color, options->activeColor);
    EXPECT_EQ(Item(OC::WHEEL_BUTTON)->color, options->normalColor);
}

// The knob stops at the ends of its track, and positions below 10 px count as zero. On 200 px, x =
// 10 stores 10 * 255 / 200 = 12.75, rounded to 13, while x = 9 stores 0.
TEST_F(OptionsTest, DraggingAKnobStoresItsLevelOnEveryMove) {
    Open();
    // From 199: to the left end, into the dead zone, just past it, to the middle and to the right end.
    struct Case {
        float dx;
        int x;
        int stored;
    } cases[] = {{-300, 0, 0}, {-190, 9, 0}, {-189, 10, 13}, {-99, 100, 128}, {+300, 200, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        // Start each case from the default level.
        GameData::SaveQualitySet(255);
        // Saving alone does not move the knob. Without this call a case would start where the
        // previous one ended, and its dx would no longer lead to the expected x.
        options->InitQulitySet();
        Drag(OC::QUALITY_KNOB, c.dx);
        EXPECT_EQ(KnobX(OC::QUALITY_KNOB), c.x);
        EXPECT_EQ(Prefs::GetInt(GameData::QUALITY_VALUE, -1), c.stored);
        // Integer division turns the level into a grade from 0 to 3: 13 gives 0, 128 gives 2 and
        // 255 gives 3.
        EXPECT_EQ(QualitySet::QualityGrade, c.stored / 64);
        // The release must end the hold completely: no active slider, no remembered finger and the
        // normal colour again.
        EXPECT_EQ(options->sliderID, OC::NO_SLIDER);
        EXPECT_EQ(options->fingerId, -1);
        EXPECT_EQ(Item(OC::QUALITY_KNOB)->color, options->normalColor);
    }
    // Held and moved, not yet released: already stored.
    const Vector2 p = Centre(OC::QUALITY_KNOB);
    fingers->Down(0, p);
    world.Step();
    EXPECT_EQ(Item(OC::QUALITY_KNOB)->color, options->activeColor);
    // The last case left the knob at the right end, 200 rather than 199, so moving 100 px to the
    // left lands exactly on 100.
    fingers->Move(0, p - Vector2(100, 0));
    world.Step();
    EXPECT_EQ(KnobX(OC::QUALITY_KNOB), 100);
    EXPECT_EQ(Prefs::GetInt(GameData::QUALITY_VALUE, -1), 128);
    fingers->Lift(0, p - Vector2(100, 0));
    world.Step();
}

TEST_F(OptionsTest, TheMusicSliderSetsTheVolumeAndSwitchesTheMusicOffAtTheLeftEnd) {
    Open();
    // The music has to be running first, otherwise the checks on volume and stopping would have
    // nothing to act on.
    AudioController::playSound(AUDIO_NAME::Music_Menu);
    auto* music = player->objectMusicMenu->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(music->isPlaying());

    Drag(OC::MUSIC_KNOB, -99);  // to 100 px
    const int half = 128;
    EXPECT_EQ(StoredByte(GameData::MUSIC_VALUE, GameData::DEFAULT_MUSIC, 1), half);
    EXPECT_EQ(StoredByte(GameData::MUSIC_VALUE, GameData::DEFAULT_MUSIC, 0), 255) << "the sound byte is kept";
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->volume(), half / 255.0f, 1e-4f);

    // Far more than the remaining 100 px, so the knob stops at 0. Level 0 does not just mute: the
    // music flag goes off and the source stops playing.
    Drag(OC::MUSIC_KNOB, -300);
    EXPECT_EQ(StoredByte(GameData::MUSIC_VALUE, GameData::DEFAULT_MUSIC, 1), 0);
    EXPECT_FALSE(GameData::isMusicing);
    EXPECT_FALSE(music->isPlaying());

    // Back above the dead zone the music starts again at the new level.
    Drag(OC::MUSIC_KNOB, +60);
    EXPECT_TRUE(GameData::isMusicing);
    EXPECT_TRUE(music->isPlaying());
    // The expected level comes from the mapping function itself, whose numbers
    // OptionsSliderMapping checks separately.
    EXPECT_NEAR(music->volume(), OC::KnobValue(60, 200) / 255.0f, 1e-4f);
}

TEST_F(OptionsTest, TheSoundSliderSwitchesTheSoundEffects) {
    Open();
    Drag(OC::SOUND_KNOB, -300);
    EXPECT_EQ(StoredByte(GameData::MUSIC_VALUE, GameData::DEFAULT_MUSIC, 0), 0);
    EXPECT_FALSE(GameData::isSounding);
    // A press of a button item now plays nothing.
    AudioController::playSound(AUDIO_NAME::ButtonPress);
    EXPECT_FALSE(player->objectButtonPress->GetComponent<engine::AudioSource>()->isPlaying());
    // From 0 this overshoots the 200 px track, so the knob stops at the right end and stores 255,
    // which is volume 255 / 255 = 1.
    Drag(OC::SOUND_KNOB, +220);
    EXPECT_EQ(StoredByte(GameData::MUSIC_VALUE, GameData::DEFAULT_MUSIC, 0), 255);
    EXPECT_TRUE(GameData::isSounding);
    EXPECT_FLOAT_EQ(GameData::soundVolume, 1.0f);
}

// The tilt and wheel buttons choose the steering kind with manual throttle, whatever the throttle
// was before. The automatic throttle button keeps the steering and flips only the throttle. The
// rows form a chain, each starting from the scheme the previous tap left, so they cannot be
// reordered freely.
TEST_F(OptionsTest, TheSchemeButtonsChangeAndStoreTheScheme) {
    struct Case {
        Type from;
        int button;
        Type to;
        bool tutorials;  // item 7 offered
        bool autoTick;
        // Selects both the steering tip and the sensitivity byte: 0 for tilt, 1 for the wheel.
        int sensitiveType;
    } cases[] = {
        {Type::G_SENSOR_AUTO_ACC, OC::TILT_BUTTON, Type::G_SENSOR_MAN_ACC, false, false, 0},
        {Type::G_SENSOR_MAN_ACC, OC::AUTO_ACC_BUTTON, Type::G_SENSOR_AUTO_ACC, true, true, 0},
        {Type::G_SENSOR_AUTO_ACC, OC::WHEEL_BUTTON, Type::STEER_MAN_ACC, false, false, 1},
        {Type::STEER_MAN_ACC, OC::AUTO_ACC_BUTTON, Type::STEER_AUTO_ACC, false, true, 1},
        {Type::STEER_AUTO_ACC, OC::AUTO_ACC_BUTTON, Type::STEER_MAN_ACC, false, false, 1},
        {Type::STEER_MAN_ACC, OC::TILT_BUTTON, Type::G_SENSOR_MAN_ACC, false, false, 0},
    };
    // Must come before Open, which loads the stored scheme; the first row relies on it.
    GameData::SaveControlType(static_cast<int>(cases[0].from));
    Open();
    for (const Case& c : cases) {
        // Packs the starting scheme and the button into one number, so a failure message
        // identifies the row.
        SCOPED_TRACE(static_cast<int>(c.from) * 10 + c.button);
        ASSERT_EQ(GameManager::currentType, c.from);
        TapItem(c.button);
        EXPECT_EQ(GameManager::currentType, c.to);
        EXPECT_EQ(Prefs::GetInt(GameData::CONTROL_TYPE, -1), static_cast<int>(c.to));
        EXPECT_EQ(options->optionItemCount, c.tutorials ? 8 : 7);
        EXPECT_EQ(options->UIbtton[OC::TUTORIAL_BUTTON]->activeSelf(), c.tutorials);
        EXPECT_EQ(Shown(options->AutoAccFlagUI), c.autoTick);
        EXPECT_EQ(options->sensitiveType, c.sensitiveType);
        EXPECT_TRUE(FrameOn(c.sensitiveType ? OC::WHEEL_BUTTON : OC::TILT_BUTTON));
        EXPECT_EQ(options->TipsSteerUI->GetComponent<ScreenImage>()->texture, options->TipsSteerTexture[c.sensitiveType]);
        // The brake tip has two pictures: index 0 for tilt with manual throttle, index 1 for the
        // other three schemes.
        EXPECT_EQ(options->TipsBrakeUI->GetComponent<ScreenImage>()->texture,
                  options->TipsBrakeTexture[c.to == Type::G_SENSOR_MAN_ACC ? 0 : 1]);
        // Each press also starts the next case's scheme, so go on from here.
        if (&c + 1 != std::end(cases)) {
            ASSERT_EQ(GameManager::currentType, (&c + 1)->from);
        }
    }
}

TEST_F(OptionsTest, EachSteeringKindEditsItsOwnSensitivityByte) {
    GameData::SaveSenstive(200, 1);  // wheel byte 200, tilt byte 128
    Open();
    EXPECT_EQ(KnobX(OC::SENSITIVE_KNOB), 100);
    Drag(OC::SENSITIVE_KNOB, -300);
    EXPECT_EQ(StoredByte(GameData::CONTROL_SENSTIVE, GameData::DEFAULT_SENSTIVE, 0), 0);
    EXPECT_EQ(StoredByte(GameData::CONTROL_SENSTIVE, GameData::DEFAULT_SENSTIVE, 1), 200);
    EXPECT_FLOAT_EQ(GameManager::controlSensitive, 0.0f);

    // Changing the steering kind also moves the knob and the live sensitivity to the wheel's own
    // byte. It still holds 200, although the tilt byte was just dragged to 0.
    TapItem(OC::WHEEL_BUTTON);
    EXPECT_EQ(KnobX(OC::SENSITIVE_KNOB), 156) << "int(200 / 256 * 200)";
    EXPECT_FLOAT_EQ(GameManager::controlSensitive, 200.0f / 255.0f);
    Drag(OC::SENSITIVE_KNOB, +300);
    EXPECT_EQ(StoredByte(GameData::CONTROL_SENSTIVE, GameData::DEFAULT_SENSTIVE, 1), 255);
    EXPECT_EQ(StoredByte(GameData::CONTROL_SENSTIVE, GameData::DEFAULT_SENSTIVE, 0), 0);
    EXPECT_FLOAT_EQ(GameManager::controlSensitive, 1.0f);
}

// The tick means the tutorials will be shown, and it is on in a fresh store. Taking it off stores
// 2, putting it back stores 0. Reading with a default of -1 tells a stored 0 from a key that was
// never written.
TEST_F(OptionsTest, TheTutorialsToggleStoresTwoAndZero) {
    Open();
    ASSERT_TRUE(Shown(options->TurtorialAccFlagUI));
    TapItem(OC::TUTORIAL_BUTTON);
    EXPECT_EQ(Prefs::GetInt(GameData::SHOW_TUTORIALS, -1), 2);
    EXPECT_FALSE(Shown(options->TurtorialAccFlagUI));
    TapItem(OC::TUTORIAL_BUTTON);
    EXPECT_EQ(Prefs::GetInt(GameData::SHOW_TUTORIALS, -1), 0);
    EXPECT_TRUE(Shown(options->TurtorialAccFlagUI));
}

// A button acts on the release, and only if the finger is still over it. A cancelled press must
// also forget the finger, or the next tap could not start a new one.
TEST_F(OptionsTest, AReleaseOutsideTheButtonCancelsThePress) {
    Open();
    const Vector2 p = Centre(OC::TILT_BUTTON);
    fingers->Down(0, p);
    world.Step();
    fingers->Move(0, p + Vector2(0, 120));
    world.Step();
    fingers->Lift(0, p + Vector2(0, 120));
    world.Step();
    EXPECT_EQ(GameManager::currentType, Type::G_SENSOR_AUTO_ACC);
    EXPECT_EQ(options->fingerId, -1);
    EXPECT_EQ(Item(OC::TILT_BUTTON)->color, options->normalColor);
}

TEST_F(OptionsTest, TheRaceOptionsNeverOfferTheTutorials) {
    // Set before opening, since the item count is settled as the screen loads. With any scheme 0
    // in the menu, where this value is 0, there would be eight items.
    GameManager::currentScence = 1;
    Open();
    EXPECT_EQ(options->optionItemCount, 7);
    EXPECT_FALSE(options->UIbtton[OC::TUTORIAL_BUTTON]->activeInHierarchy());
    // Tilt leads to scheme 1 and the throttle toggle back to 0, the one scheme that offers the
    // tutorials in the menu. This shows that the scene is checked again on a scheme change, not
    // just on opening.
    TapItem(OC::TILT_BUTTON);
    TapItem(OC::AUTO_ACC_BUTTON);  // back to scheme 0
    EXPECT_EQ(GameManager::currentType, Type::G_SENSOR_AUTO_ACC);
    EXPECT_EQ(options->optionItemCount, 7);
    EXPECT_FALSE(options->UIbtton[OC::TUTORIAL_BUTTON]->activeInHierarchy());
    GameManager::currentScence = 0;
}

TEST_F(OptionsTest, LowEndDevicesKeepToTiltAndSayWhy) {
    auto host = std::make_unique<engine::android::ScriptedHost>();
    // The bridge takes over the host below, so this plain pointer is kept to read the recorded
    // calls.
    engine::android::ScriptedHost* android = host.get();
    engine::android::Bridge::SetHost(std::move(host));
    GameManager::InitView();
    GameManager::isgalaxyY = true;
    // A wheel scheme left in the store is replaced by scheme 0 on opening, and the correction is
    // written back.
    GameData::SaveControlType(static_cast<int>(Type::STEER_AUTO_ACC));
    Open();
    EXPECT_EQ(GameManager::currentType, Type::G_SENSOR_AUTO_ACC);
    EXPECT_EQ(Prefs::GetInt(GameData::CONTROL_TYPE, -1), 0);
    TapItem(OC::WHEEL_BUTTON);
    EXPECT_EQ(GameManager::currentType, Type::G_SENSOR_AUTO_ACC);
    const auto toasts = android->CallsTo("internalShowTotal");
    // One message in total: the refused tap reports itself, while the silent correction during
    // opening does not.
    ASSERT_EQ(toasts.size(), 1u);
    ASSERT_EQ(toasts[0].args.size(), 1u);
    EXPECT_EQ(std::get<std::string>(toasts[0].args[0]), "Sorry!, This option is not supported on this device");
}

TEST_F(OptionsTest, ASwitchedOnScreenReadsTheStoreAgain) {
    Open();
    screen->SetActive(false);
    GameData::SaveMusic(128, 0);
    GameData::SaveControlType(static_cast<int>(Type::STEER_MAN_ACC));
    // No step follows before the checks, so the store must be read during activation itself, not
    // on a later frame. Sound level 128 puts the knob at 128 * 200 / 256 = 100.
    screen->SetActive(true);
    EXPECT_EQ(KnobX(OC::SOUND_KNOB), 100);
    EXPECT_EQ(GameManager::currentType, Type::STEER_MAN_ACC);
    EXPECT_EQ(options->optionItemCount, 7);
}

// The settings go to the store file when the game loses the focus, come back after a restart, and
// the race takes its control scheme from there.
TEST_F(OptionsTest, SettingsSurviveARestartAndTheRaceTakesTheScheme) {
    // The process id keeps test processes running at the same time from sharing one file.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("torvane-options-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "prefs.json";
    Prefs::UseFile(file);
    Open();
    TapItem(OC::WHEEL_BUTTON);
    Drag(OC::SENSITIVE_KNOB, +300);
    Drag(OC::QUALITY_KNOB, -150);  // 49 px
    // 49 * 255 / 200 is about 62, just under the 64 needed for grade 1, so the reloaded grade is 0
    // and the skid marks are off.
    const int quality = OC::KnobValue(49, 200);
    Drag(OC::MUSIC_KNOB, -300);
    // Losing the focus is what writes the settings to the file; the reload below finds them only
    // because of this.
    engine::Application::SetFocus(false);

    // A new run: the store read back from its file, the record at its launch values.
    Prefs::UseFile(file);
    // The statics still hold the old run's values. Resetting them ensures that what is checked
    // later came from the file.
    GameManager::currentType = Type::G_SENSOR_AUTO_ACC;
    GameManager::controlSensitive = 0;
    GameData::init();
    EXPECT_EQ(QualitySet::QualityGrade, quality / 64);
    EXPECT_FALSE(QualitySet::GetEnableEffectType(QualitySet::SetType::CAR_SKID_MARK)) << "skid marks need grade 1";
    EXPECT_FALSE(GameData::isMusicing);
    EXPECT_TRUE(GameData::isSounding);

    StartRace(RaceSpec{false, 0, GameMode::Mode::NORMAL_MATCH, 0, false});
    world.Step(5);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "TrackOne");
    ASSERT_NE(GameObject::FindObjectOfType<UserControlInput>(), nullptr);
    EXPECT_EQ(GameManager::currentType, Type::STEER_MAN_ACC);
    EXPECT_EQ(StoredByte(GameData::CONTROL_SENSTIVE, GameData::DEFAULT_SENSTIVE, 1), 255);
    // The store leaves the file before its directory is deleted, so later tests do not keep using
    // a removed path.
    Prefs::UseMemory();
    std::filesystem::remove_all(dir);
}

// The mapping needs no world or fixture. A fraction counts as the next whole pixel: 9.2 becomes
// 10, and 10 * 255 / 220 = 11.6 gives 12, while 9.0 stays in the dead zone and gives 0. A track
// length of zero or less gives 0 instead of a division by zero.
TEST(OptionsSliderMapping, KnobPositionsAndStoredLevels) {
    struct Case {
        float x;
        int len;
        int value;
    } cases[] = {{0, 220, 0}, {9.2f, 220, 12}, {9.0f, 220, 0}, {10, 220, 12}, {110, 220, 128}, {219, 220, 254},
                 {220, 220, 255}, {50, 0, 0}, {50, -5, 0}};
    for (const Case& c : cases) EXPECT_EQ(OC::KnobValue(c.x, c.len), c.value) << c.x << " of " << c.len;
    // The two mappings are not exact inverses: level 255 sits at 219, but 219 reads back as 254.
    // Code must therefore not store a level again from a knob that has not moved.
    EXPECT_EQ(OC::KnobX(255, 220), 219);
    EXPECT_EQ(OC::KnobX(128, 220), 110);
    EXPECT_EQ(OC::KnobX(0, 220), 0);
    // The items' hit test grows small rectangles by 10 px and excludes the edges.
    const engine::Rect knob{100, 100, 28, 34};
    // Grown by 10 px, the knob covers x from 90 to 138 and y from 90 to 144. That takes in (95,
    // 95), while x = 90 lies on the edge and misses.
    EXPECT_TRUE(OC::inArea(Vector2(95, 95), knob));
    EXPECT_FALSE(OC::inArea(Vector2(90, 110), knob));
    // Large enough not to be grown, so its own left edge at x = 100 is already outside and 101 is
    // the first whole pixel inside.
    const engine::Rect big{100, 100, 140, 60};
    EXPECT_FALSE(OC::inArea(Vector2(100, 120), big));
    EXPECT_TRUE(OC::inArea(Vector2(101, 120), big));
}

// ---- the scheme carousel ----

class OptionsCarouselTest : public OptionsTest {
protected:
    void OpenCarousel() {
        Open();
        carousel = screen->GetComponentInChildren<OptionScrollView>();
        ASSERT_NE(carousel, nullptr);
    }
    // One item is active at rest and two during a slide, the leaving and the arriving one, so the
    // count also tells whether the slide has finished.
    int VisibleItems() const {
        int n = 0;
        for (auto& item : carousel->Items) n += item->activeInHierarchy() ? 1 : 0;
        return n;
    }
    OptionScrollView* carousel = nullptr;
};

TEST_F(OptionsCarouselTest, ButtonsSlideTheNextSchemeInAndStoreIt) {
    GameData::SaveControlType(3);
    OpenCarousel();
    EXPECT_EQ(carousel->currentControlID, 3);
    EXPECT_EQ(VisibleItems(), 1);
    // Calling the handler directly skips the delay between a tap and its message. The scheme and
    // the store change at once; only the picture takes time to follow.
    carousel->RightButtonUIOnClick();
    EXPECT_EQ(carousel->currentControlID, 0) << "3 wraps to 0";
    EXPECT_EQ(GameManager::currentType, Type::G_SENSOR_AUTO_ACC);
    EXPECT_EQ(Prefs::GetInt(GameData::CONTROL_TYPE, -1), 0) << "the race reads the scheme from the store";
    carousel->LeftButtonUIOnClick();  // ignored during the slide
    EXPECT_EQ(carousel->currentControlID, 0);
    world.Step(30);
    EXPECT_TRUE(carousel->isRoll);
    EXPECT_EQ(VisibleItems(), 2);
    // Together with the 30 frames above this makes 62, just past the 60 frames of the slide.
    world.Step(32);
    EXPECT_FALSE(carousel->isRoll);
    EXPECT_EQ(VisibleItems(), 1);
    EXPECT_TRUE(carousel->Items[0]->activeSelf());
    EXPECT_NEAR(carousel->Items[0]->transform().localPosition().x, 0.0f, 0.01f);
    carousel->LeftButtonUIOnClick();
    EXPECT_EQ(carousel->currentControlID, 3) << "0 wraps to 3";
}

TEST_F(OptionsCarouselTest, SwipesOfMoreThanFivePixelsTurnTheCarousel) {
    OpenCarousel();
    const Vector2 c = carousel->RectObject->GetComponent<ScreenImage>()->GetScreenRect().center();
    auto swipe = [&](float dx) {
        fingers->Down(0, c);
        world.Step();
        fingers->Move(0, c + Vector2(dx, 0));
        world.Step();
        fingers->Lift(0, c + Vector2(dx, 0));
        world.Step();
    };
    // Exactly five pixels is still not a swipe; the limit has to be exceeded.
    swipe(-5);
    EXPECT_FALSE(carousel->isRoll);
    EXPECT_EQ(carousel->currentControlID, 0);
    swipe(-6);  // to the left: the next scheme
    EXPECT_TRUE(carousel->isRoll);
    EXPECT_EQ(carousel->currentControlID, 1);
    // Lets the slide finish, because a turn requested while one is running is ignored.
    world.Step(70);
    swipe(+40);
    EXPECT_EQ(carousel->currentControlID, 0);
}

}  // namespace

// One scheme on the whole screen: what the carousel turns to is what the ticks, tips, frame and
// the store say, and what the scheme buttons choose is the picture the carousel shows.
TEST_F(OptionsCarouselTest, TheCarouselAndTheSchemeButtonsShowAndStoreOneScheme) {
    OpenCarousel();
    struct Step {
        const char* what;
        int button;  // carousel: -1 left, +1 right; 0: the item below
        int item;
        int scheme;
    };
    // Starting from scheme 0, the rows lead through 1, 2, 3, 2, 1, 0 and 3. Each result depends on
    // the one before it, and carousel and buttons alternate so that either side has to pick up the
    // other's change.
    const Step steps[] = {
        {"right", +1, 0, 1},       {"right", +1, 0, 2},        {"toggle", 0, OC::AUTO_ACC_BUTTON, 3},
        {"left", -1, 0, 2},        {"tilt", 0, OC::TILT_BUTTON, 1}, {"left", -1, 0, 0},
        {"wheel", 0, OC::WHEEL_BUTTON, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.button == 0) {
            TapItem(s.item);
        } else {
            // The carousel's own arrow buttons, tapped; their message follows 0.2 s after the lift.
            engine::Transform* arrow = carousel->transform().Find(s.button < 0 ? "LeftButtonUI" : "RightButtonUI");
            ASSERT_NE(arrow, nullptr);
            Tap(arrow->gameObject().GetComponent<ScreenImage>()->GetScreenRect().center());
        }
        world.Step(90);  // the message comes 0.2 s after the tap; the slide takes 60 frames
        const int type = s.scheme;
        // The scheme number encodes both choices: 2 and 3 steer with the wheel, and the even
        // numbers use automatic throttle.
        const bool wheel = type >= 2, autoAcc = type == 0 || type == 2;
        EXPECT_EQ(static_cast<int>(GameManager::currentType), type);
        EXPECT_EQ(Prefs::GetInt(GameData::CONTROL_TYPE, -1), type) << "the race reads the store";
        EXPECT_EQ(carousel->currentControlID, type);
        EXPECT_EQ(VisibleItems(), 1);
        EXPECT_TRUE(carousel->Items[type]->activeInHierarchy());
        EXPECT_EQ(Shown(options->AutoAccFlagUI), autoAcc);
        EXPECT_EQ(options->sensitiveType, wheel ? 1 : 0);
        EXPECT_TRUE(FrameOn(wheel ? OC::WHEEL_BUTTON : OC::TILT_BUTTON));
        EXPECT_EQ(options->TipsSteerUI->GetComponent<ScreenImage>()->texture, options->TipsSteerTexture[wheel ? 1 : 0]);
        EXPECT_EQ(options->optionItemCount, type == 0 ? 8 : 7) << "the tutorials go with tilt and auto throttle";
    }
}

// A low-end device never gets a wheel scheme: the carousel steps over them and the throttle
// toggle stays on tilt.
TEST_F(OptionsCarouselTest, ALowEndDeviceIsOfferedTiltSchemesOnly) {
    GameManager::isgalaxyY = true;
    OpenCarousel();
    // Right goes from 0 to 1, then passes over 2 and 3 back to 0. Left from 0 passes over 3 and 2
    // to 1, then returns to 0.
    const int expected[] = {1, 0, 1, 0};
    for (int step = 0; step < 4; ++step) {
        engine::SendMessage(&carousel->gameObject(), step < 2 ? "RightButtonUIOnClick" : "LeftButtonUIOnClick");
        world.Step(70);
        EXPECT_EQ(carousel->currentControlID, expected[step]) << step;
        EXPECT_EQ(Prefs::GetInt(GameData::CONTROL_TYPE, -1), expected[step]) << step;
        TapItem(OC::AUTO_ACC_BUTTON);
        world.Step(2);
        // Flipping the lowest bit changes the throttle and keeps the steering, so 0 and 1 swap and
        // a wheel scheme is never reached.
        EXPECT_EQ(Prefs::GetInt(GameData::CONTROL_TYPE, -1), expected[step] ^ 1) << step;
        EXPECT_LT(static_cast<int>(GameManager::currentType), 2);
        // The second tap undoes the first, so the next turn starts from the scheme in the expected
        // list.
        TapItem(OC::AUTO_ACC_BUTTON);
        world.Step(2);
    }
}

// A hold the screen never sees end (the finger lifts among others, or the panel is hidden while a
// knob is held) is over: the next tap works and stores nothing wrong.
TEST_F(OptionsTest, AHoldWhoseReleaseWasNeverSeenDoesNotStickToTheNextTap) {
    struct Case {
        const char* name;
        bool hide;
    };
    for (const Case c : {Case{"two fingers", false}, Case{"panel hidden while held", true}}) {
        SCOPED_TRACE(c.name);
        Open();
        // Level 200 puts the knob at 156, which would read back as 199. A hold that wrongly went
        // on would thus show up as a changed level, even without any movement.
        GameData::SaveMusic(200, 0);
        options->InitMusic();
        const Vector2 knob = Centre(OC::SOUND_KNOB);
        fingers->Down(0, knob);
        world.Step();
        EXPECT_EQ(options->sliderID, OC::SOUND_KNOB);
        if (c.hide) {
            // The finger lifts while the whole panel is inactive, so the screen gets no frame in
            // which to see the release.
            screen->SetActiveRecursively(false);
            fingers->Lift(0, knob);
            world.Step(2);
            screen->SetActiveRecursively(true);
            world.Step();
        } else {
            // A second finger is down when the first one lifts, so the holding finger's release
            // comes while another touch is still active.
            fingers->Down(1, {700.0f, 20.0f});
            world.Step();
            fingers->Lift(0, knob);
            world.Step();
            fingers->Lift(1, {700.0f, 20.0f});
            world.Step();
        }
        // Read at run time because the store carries over between the two cases: the first case's
        // tap has already flipped the scheme when the second begins.
        const int scheme = Prefs::GetInt(GameData::CONTROL_TYPE, 0);
        TapItem(OC::AUTO_ACC_BUTTON);
        EXPECT_EQ(Prefs::GetInt(GameData::CONTROL_TYPE, -1), scheme ^ 1) << "the tap was lost";
        EXPECT_EQ(StoredByte(GameData::MUSIC_VALUE, GameData::DEFAULT_MUSIC, 0), 200) << "the sound level changed";
        EXPECT_EQ(Item(OC::SOUND_KNOB)->color, options->normalColor);
        EXPECT_EQ(options->fingerId, -1);
        // Removes this case's screen so that the next Open does not leave two of them reacting to
        // the same fingers.
        engine::Destroy(screen);
        world.Step();
    }
}

// Tapping a knob without moving it keeps the stored level, however often.
TEST_F(OptionsTest, TappingAKnobKeepsItsStoredLevel) {
    Open();
    struct Case {
        int knob;
        int stored;
        std::function<int()> read;
    };
    GameData::SaveMusic(255, 0);
    GameData::SaveMusic(237, 1);
    GameData::SaveSenstive(200, 0);
    GameData::SaveQualitySet(255);
    // The saves above bypass the screen, so each group of knobs is reloaded before its position is
    // recorded.
    options->InitMusic();
    options->InitQulitySet();
    options->ChangeControl();
    const Case cases[] = {
        {OC::SOUND_KNOB, 255, [this] { return StoredByte(GameData::MUSIC_VALUE, GameData::DEFAULT_MUSIC, 0); }},
        {OC::MUSIC_KNOB, 237, [this] { return StoredByte(GameData::MUSIC_VALUE, GameData::DEFAULT_MUSIC, 1); }},
        {OC::SENSITIVE_KNOB, 200, [this] { return StoredByte(GameData::CONTROL_SENSTIVE, GameData::DEFAULT_SENSTIVE, 0); }},
        {OC::QUALITY_KNOB, 255, [] { return Prefs::GetInt(GameData::QUALITY_VALUE, -1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knob);
        const float x = KnobX(c.knob);
        for (int tap = 0; tap < 5; ++tap) {
            TapItem(c.knob);
            EXPECT_EQ(c.read(), c.stored) << "tap " << tap;
            EXPECT_EQ(KnobX(c.knob), x);
        }
    }
}

// The wheel over the scheme carousel turns it as a swipe does, one scheme a notch, and stores it.
TEST_F(OptionsCarouselTest, TheWheelTurnsTheCarousel) {
    OpenCarousel();
    const Vector2 c = carousel->RectObject->GetComponent<ScreenImage>()->GetScreenRect().center();
    const std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
    // Frame numbers count from the current frame. The notches at 2, 80 and 160 are far enough
    // apart for each 60-frame slide to end before the next, and the checks after 70, 150 and 230
    // frames fall after each slide. Notch -1 goes to the next scheme, +1 to the previous one.
    testsupport::PlayScriptFrom(engine::Time::frameCount(), "1 mouse " + at + "\n2 wheel -1\n80 wheel 1\n160 wheel 1\n");
    world.Step(70);
    EXPECT_EQ(carousel->currentControlID, 1);
    EXPECT_EQ(Prefs::GetInt(GameData::CONTROL_TYPE, -1), 1);
    world.Step(80);
    EXPECT_EQ(carousel->currentControlID, 0);
    world.Step(80);
    EXPECT_EQ(carousel->currentControlID, 3) << "0 wraps to 3";
    EXPECT_EQ(Prefs::GetInt(GameData::CONTROL_TYPE, -1), 3);
}

// The track scales with the window: 200 px at 800 wide, 400 at 1600 and 100 at 400. Levels must be
// computed from the current length; with the old one, the middle of the larger track, 200 px,
// would read as 255 instead of 128.
TEST_F(OptionsTest, AfterAWindowResizeTheKnobsTravelTheWholeTrackTheyNowLieOn) {
    Open();
    ASSERT_EQ(options->largestLen, 200);
    struct Case {
        int w, h;
        float dx;     // from wherever the knob is
        float x;      // where it stops
        int stored;
    };
    // Larger: the track is 400 px and the right end is 255 again; its middle is half. Smaller again:
    // the knob cannot run past the shorter track.
    const Case cases[] = {{1600, 960, +1000, 400, 255}, {1600, 960, -200, 200, 128},
                          {800, 480, +1000, 200, 255}, {400, 240, +1000, 100, 255}, {400, 240, -50, 50, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " dx " + std::to_string(c.dx));
        engine::Screen::Resize(c.w, c.h);
        // The step lets the screen take in the new size before the track is measured and the knob
        // is pressed.
        world.Step();
        const float track = options->SliderValue[0]->GetComponent<ScreenImage>()->pixelInset.width;
        Drag(OC::SOUND_KNOB, c.dx);
        EXPECT_FLOAT_EQ(KnobX(OC::SOUND_KNOB), c.x);
        EXPECT_LE(KnobX(OC::SOUND_KNOB), track) << "the knob stays on its track";
        EXPECT_EQ(StoredByte(GameData::MUSIC_VALUE, GameData::DEFAULT_MUSIC, 0), c.stored);
    }

    // A knob held while the window changes size lets go: its press was measured on the old track.
    engine::Screen::Resize(800, 480);
    world.Step();
    const Vector2 p = Centre(OC::QUALITY_KNOB);
    fingers->Down(0, p);
    world.Step();
    ASSERT_EQ(options->sliderID, OC::QUALITY_KNOB);
    engine::Screen::Resize(1600, 960);
    world.Step();
    EXPECT_EQ(options->sliderID, OC::NO_SLIDER);
    EXPECT_EQ(options->fingerId, -1);
    EXPECT_EQ(Item(OC::QUALITY_KNOB)->color, options->normalColor);
    fingers->Lift(0, p);
    world.Step();
    // The screen size is shared state, so the usual size is put back for whatever runs next.
    engine::Screen::Resize(800, 480);
}
