/*
 * Turns the quick-race button messages into a race setup recorded through GameManager and
 * GameMode, then changes the scene. Both race handlers first ask RaceableItem for the track item
 * and stop on -1, so a refused click writes nothing. An item k packs track and direction: k / 2 is
 * the track, and an odd k is the reversed run. The random handler starts the list's roll and the
 * mode's roll together.
 */
#include "menu/QuickRaceUI.h"

#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/LoadScence.h"
#include "core/Messenger.h"
#include "core/SceneNames.h"
#include "core/Slots.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "menu/ExQuickRaceScrollView.h"
#include "menu/QuickRaceModeSelect.h"
#include "ui/MySingleTouchPointButton.h"

using Mode = GameMode::Mode;

// Handlers are registered under these strings, so a sender's message name must match the string,
// whatever the method is called.
QuickRaceUI::QuickRaceUI() {
    OnMessage("QuickRaceGoButtonUIOnClick", &QuickRaceUI::QuickRaceGoButtonUIOnClick);
    OnMessage("QuickRaceBackButtonUIOnClick", &QuickRaceUI::QuickRaceBackButtonUIOnClick);
    OnMessage("QuickRaceRandomButtonUIOnClick", &QuickRaceUI::QuickRaceRandomButtonUIOnClick);
    OnMessage("QuickRaceNormalButtonUIOnClick", &QuickRaceUI::QuickRaceNormalButtonUIOnClick);
}

int QuickRaceUI::RaceableItem(const char* what) const {
    if (!ExQuickRaceScript) {
        engine::Debug::LogWarning(std::string("[quickrace] ") + what + " without a track list; ignored");
        return -1;
    }
    // The click reaches us a moment after the release: the list may have moved on to a locked
    // item or started a roll since.
    if (ExQuickRaceScript->isRollState) {
        engine::Debug::LogWarning(std::string("[quickrace] ") + what + " during a random roll; ignored");
        return -1;
    }
    const int k = ExQuickRaceScript->GetSelectIndex();
    // An index equal to UnlockCount() still passes: with a count of 2, items 0, 1 and 2 are
    // accepted and 3 is refused.
    if (k < 0 || k >= ExQuickRaceScrollView::ITEM_COUNT || k > ExQuickRaceScript->UnlockCount()) {
        engine::Debug::LogWarning(std::string("[quickrace] ") + what + " on locked track item " + std::to_string(k) +
                                  "; ignored");
        return -1;
    }
    return k;
}

void QuickRaceUI::QuickRaceGoButtonUIOnClick() {
    const int k = RaceableItem("Go");
    if (k < 0) return;
    // Without a mode selector the race falls back to mode 0.
    int mode = QuickRaceModeSelectScript ? QuickRaceModeSelectScript->selectID : 0;
    if (mode < 0 || mode >= QuickRaceModeSelect::MODE_COUNT) {
        engine::Debug::LogWarning("[quickrace] mode " + std::to_string(mode) + " is unknown, racing a normal race");
        mode = 0;
    }
    GameMode::SetGameMode(static_cast<Mode>(mode));
    GameManager::isReversalTrack = 0;
    // Item 5 gives 5 % 2 = 1, reversed, on track 5 / 2 = 2; item 4 is the same track run forwards.
    if (k % 2 == 1) GameManager::isReversalTrack = 1;
    GameManager::trackNum = k / 2;
    GameManager::raceScence = scenceName[k / 2];
    GameManager::ModeType = GameManager::MODETYPE::QUICKRACE;
    GameManager::inShopType = 1;
    LoadScence::GoTo(Scenes::kShop);
}

void QuickRaceUI::QuickRaceBackButtonUIOnClick() { Messenger::EnterState(STATE::MAIN_MENU_STATE); }

void QuickRaceUI::QuickRaceRandomButtonUIOnClick() {
    // Both rolls are needed; with either script unset the click does nothing and Go keeps its
    // state.
    if (!ExQuickRaceScript || !QuickRaceModeSelectScript) return;
    engine::Random::InitState(static_cast<int>(engine::Time::time()));
    const float t = engine::Random::Range(1.8f, 2.8f);
    if (QuickRaceGoButton) QuickRaceGoButton->setEnable(false);
    ExQuickRaceScript->RandomRollItem(t);
    // The mode settles 0.2 s before the list.
    QuickRaceModeSelectScript->RandomSelect(t - 0.2f);
}

void QuickRaceUI::QuickRaceNormalButtonUIOnClick() {
    const int k = RaceableItem("the direct race");
    if (k < 0) return;
    GameMode::SetGameMode(Mode::NORMAL_MATCH);
    GameManager::numPlayers = Slots::kRacers;  // a full grid
    GameManager::trackNum = k / 2;
    GameManager::isReversalTrack = k % 2;
    LoadScence::GoTo(scenceName[k / 2]);
}
