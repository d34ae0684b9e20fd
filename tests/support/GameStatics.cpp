// Puts the game's static state back to its start-up values before every test, so the suite gives
// the same results in one process as under CTest's process per test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "bridge/OnlineManager.h"
#include "bridge/VideoAdsControl.h"
#include "content/Content.h"
#include "core/GameData.h"
#include "core/GameIdentity.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/Messenger.h"
#include "core/ShopMessenger.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "menu/LastShowUI.h"
#include "race/CarGameLogic.h"
#include "race/GameScenceState.h"
#include "race/UserControlInput.h"
#include "shop/CarShow.h"
#include "shop/CardItemSrollView.h"
#include "shop/CashItemSrollView.h"
#include "shop/ShopScreenManger.h"
#include "core/WarnOnce.h"
#include "tests/support/GameStatics.h"
#include "ui/AudioController.h"
#include "ui/ImageEqualRatioScale.h"
#include "ui/ImageScale.h"
#include "ui/MyButton.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ScrollView.h"
#include "vehicle/QualitySet.h"

namespace {

// Holds the start-up state as a list of actions rather than values: each registered static adds
// one closure that either assigns a saved copy back or empties an event. The type of each static
// is forgotten behind `std::function<void()>`, so an int, a container and a pointer can share one
// list. `Taken()` fills the list once, and `ResetGameStatics()` replays it before each test.
class Snapshot {
public:
    // `value` is captured by reference and written on each replay, so it must outlive the
    // snapshot; statics do, a local would not. T must be copyable and assignable. For a pointer
    // only the pointer itself is put back, not changes made to the object it points to.
    template <class T>
    void Keep(T& value) {
        // The copy is shared because `std::function` needs a copyable closure, which a captured
        // `unique_ptr` would prevent.
        auto saved = std::make_shared<T>(value);
        // Assigns from the copy without moving out of it, so the same value can be restored any
        // number of times.
        restore_.push_back([&value, saved] { value = *saved; });
    }
    // For events nothing is saved: a replay leaves the event with no handlers, including any that
    // were added before the snapshot. A handler left by one test is therefore not called in the
    // next.
    template <class... A>
    void Clear(engine::Event<A...>& event) {
        restore_.push_back([&event] { event.Clear(); });
    }
    // Replays in the order of registration and leaves the list intact for the next test.
    void Restore() {
        for (auto& r : restore_) r();
    }

private:
    std::vector<std::function<void()>> restore_;
};

// The list is built on the first call and reused afterwards, so the values kept are those found at
// that call. A static missing from the list carries its last value into the next test of the same
// process. For example, a test that sets `playerBetNum` to 12345 has it undone only because it is
// kept below.
Snapshot& Taken() {
    static Snapshot s = [] {
        Snapshot k;
        using GM = GameManager;
        // The cross-scene record.
        k.Keep(GM::trackNum); k.Keep(GM::nextLoadScence); k.Keep(GM::isReversalTrack); k.Keep(GM::currentPass);
        k.Keep(GM::currentSelectLevel); k.Keep(GM::inShopType); k.Keep(GM::carBox); k.Keep(GM::playerBetNum);
        k.Keep(GM::cardCostAll); k.Keep(GM::ModeType); k.Keep(GM::raceScence); k.Keep(GM::cardCheckTime);
        k.Keep(GM::isDoubleMoney); k.Keep(GM::isDoubleNitro); k.Keep(GM::isHasNitrolCard); k.Keep(GM::ScreenScale);
        k.Keep(GM::ScreenScaleRec); k.Keep(GM::playerConis); k.Keep(GM::pickUpCoins); k.Keep(GM::mainMenuState);
        k.Keep(GM::mainInShopState); k.Keep(GM::MAX_NITROL); k.Keep(GM::controlSensitive); k.Keep(GM::bIsOpen);
        k.Keep(GM::playerCarLowSpeed); k.Keep(GM::playerCarHightSpeed); k.Keep(GM::currentScence);
        k.Keep(GM::selectLevel); k.Keep(GM::onlineType); k.Keep(GM::raceLapCount); k.Keep(GM::currentType);
        k.Keep(GM::GameManagerScript); k.Keep(GM::AllPlayer); k.Keep(GM::playerStartPosition);
        k.Keep(GM::playerInFinishedPosition); k.Keep(GM::playerRaceTime); k.Keep(GM::playerBestLapTime);
        k.Keep(GM::numPlayers); k.Keep(GM::orginNumPlayers); k.Keep(GM::currentCarType); k.Keep(GM::myID);
        k.Keep(GM::carRandType); k.Keep(GM::isgalaxyY); k.Keep(GM::currentGameCount); k.Keep(GM::jc);
        k.Keep(GM::currentActivity); k.Keep(GM::offers); k.Keep(GM::isOnlineHost); k.Keep(GM::myOnlineID); k.Keep(GM::hostIds);
        k.Keep(GM::timeDiff); k.Keep(GM::gameStartTime); k.Keep(GM::isTimeSyn); k.Keep(GM::ltime);
        k.Keep(GM::maxPeerTimes); k.Keep(GM::currentTimes); k.Keep(GM::map1); k.Keep(GM::map2); k.Keep(GM::map3);
        k.Keep(GM::data1); k.Keep(GM::data2); k.Keep(GM::data3); k.Keep(GM::data4); k.Keep(GM::netid1);
        k.Keep(GM::netid2); k.Keep(GM::netid3); k.Keep(GM::netid4); k.Keep(GM::earlyCarInfos);
        k.Keep(GM::currentCarPerformaceParameter);
        k.Clear(GM::ConsumeFinished); k.Clear(GM::onVideoCompletedA); k.Clear(GM::onFetchCompletedA);
        k.Clear(GM::onVideoStartedA);
        k.Keep(GameMode::currentGameMode);
        // What the store was last read into.
        k.Keep(GameData::playerSelectCar); k.Keep(GameData::playerOwnCar); k.Keep(GameData::carUpdateLevel);
        k.Keep(GameData::LevelUnLockNum); k.Keep(GameData::playerConis); k.Keep(GameData::levelPassGrade);
        k.Keep(GameData::controlValue); k.Keep(GameData::controlType); k.Keep(GameData::musicValue);
        k.Keep(GameData::qualityValue); k.Keep(GameData::betcoins); k.Keep(GameData::isMusicing);
        k.Keep(GameData::isSounding); k.Keep(GameData::musicVolume); k.Keep(GameData::soundVolume);
        k.Keep(GameData::playerSelectPaint); k.Keep(GameData::playerSelectCustomze); k.Keep(GameData::playerRated);
        k.Keep(GameData::playertutorials); k.Keep(GameData::showfpsTips);
        // State holders, modal flags and shared screen values.
        k.Keep(Messenger::list); k.Keep(Messenger::currentSate); k.Keep(Messenger::preState);
        k.Keep(ShopMessenger::list); k.Keep(ShopMessenger::currentSate); k.Keep(ShopMessenger::preState);
        k.Keep(ImageScale::screenScale); k.Keep(ImageScale::isInit);
        k.Keep(ImageEqualRatioScale::screenScale); k.Keep(ImageEqualRatioScale::isInit);
        k.Keep(MyButton::isDialogState); k.Keep(MySingleTouchPointButton::isDialogState);
        k.Keep(CardItemSrollView::isDialogState); k.Keep(CashItemSrollView::isDialogState);
        k.Keep(ShopScreenManger::isDialogState); k.Keep(CarShow::isEnable);
        k.Keep(AudioController::audios); k.Keep(ScrollView::currentValue); k.Keep(LastShowUI::isFirst);
        k.Keep(QualitySet::QualityGrade);
        // The race's statics.
        k.Keep(CarGameLogic::autopilot); k.Keep(UserControlInput::desktopKeys);
        k.Keep(GameScenceState::carGameLogicSciptsStatic); k.Keep(GameScenceState::UserControlInputScriptsStatic);
        k.Keep(GameScenceState::currentState); k.Keep(GameScenceState::prevousState);
        k.Keep(GameScenceState::GameScenceStateScript);
        // Online and video.
        k.Keep(OnlineManager::OnlineManagerInstance); k.Clear(OnlineManager::onConnecteda);
        k.Clear(OnlineManager::onDisconnectedFromRooma); k.Keep(VideoAdsControl::pendingRewards);
        k.Keep(OnlineManager::roomLost); k.Keep(OnlineManager::leftSlots);
        // The closures refer to the statics and to their shared copies, not to `k`, so handing the
        // snapshot out by value is sound.
        return k;
    }();
    return s;
}

// Scene, template and texture registries are emptied per suite, the statics per test. Content
// registered in a suite's set-up thus lasts through its tests but must be registered again by the
// next suite.
class ResetBetweenTests : public ::testing::EmptyTestEventListener {
    // Before the suite's own set-up: a suite may register content once for all its tests.
    void OnTestSuiteStart(const ::testing::TestSuite&) override {
        engine::SceneManager::ClearRegistry();
        engine::Templates::ClearRegistry();
        engine::Textures::Clear();
    }
    // Runs before the fixture is constructed, so what a fixture or its `SetUp` writes to these
    // statics stands for the test.
    void OnTestStart(const ::testing::TestInfo&) override { testsupport::ResetGameStatics(); }
};

// The snapshot is taken at the first test's start, once every static of the program is set up.
// As the program does, the test program tells the engine the game's reference screen and gives it
// the game's shaders first: a test may lay out or make the game's materials without the rest of
// the content.
const bool registered = [] {
    engine::SetReferenceScreen(kReferenceScreenWidth, kReferenceScreenHeight);
    RegisterShaders();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBetweenTests);
    // The value itself is not read; initialising it is what runs the steps above. GoogleTest owns
    // the appended listener and deletes it.
    return true;
}();

}  // namespace

namespace testsupport {

void ResetGameStatics() {
    // On the first call this also takes the snapshot, so the assignments change nothing then and
    // only the events are emptied.
    Taken().Restore();
    // A load requested by a test that ended before the next frame would otherwise still be waiting
    // in the following test.
    engine::SceneManager::CancelPendingLoad();
    engine::Screen::SetSize(800, 480);  // the size a process starts with
    // Warnings given once per process could otherwise be used up by an earlier test, and a later
    // one that looks for the line in its captured log would miss it.
    ForgetWarnings();
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace testsupport
