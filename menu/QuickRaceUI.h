#pragma once
#include <array>
#include <string>

#include "core/SceneNames.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

class ExQuickRaceScrollView;
class MySingleTouchPointButton;
class QuickRaceModeSelect;

// The quick-race screen's buttons and the hand-over: Go writes the chosen mode, track and
// direction into the cross-scene record and opens the shop, where the car is chosen and the race
// starts.
class QuickRaceUI : public engine::Behaviour {
public:
    // ---- scene data ----
    engine::Ref<MySingleTouchPointButton> QuickRaceGoButton;
    engine::Ref<ExQuickRaceScrollView> ExQuickRaceScript;
    engine::Ref<QuickRaceModeSelect> QuickRaceModeSelectScript;
    // The track scenes by track index, the same list as GameManager::trackName.
    std::array<std::string, Scenes::kTrackCount> scenceName = Scenes::kTracks;

    QuickRaceUI();

    void QuickRaceGoButtonUIOnClick();
    void QuickRaceBackButtonUIOnClick();
    void QuickRaceRandomButtonUIOnClick();
    // A direct race on the list's track, without the shop; the template decides whether a button
    // sends it.
    void QuickRaceNormalButtonUIOnClick();

private:
    // The list's resting item, or -1 (logged) when it cannot be raced.
    int RaceableItem(const char* what) const;
};
