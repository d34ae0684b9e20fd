#pragma once
#include <memory>
#include <string>

#include "core/EventState.h"
#include "engine/object/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {
class GameObject;
class Texture;
}  // namespace engine
class MySingleTouchPointButton;

// Runs the menu scene: shows the screen group of each menu state, creates the other screens from
// their templates, swaps the background and records where the shop must come back to. Also maps
// the back key to the previous screen.
class MainScreenManger : public EventState {
public:
    // ---- scene data ----
    engine::Ref<engine::GameObject> MainUI;
    engine::Ref<engine::GameObject> OnlineUI;
    engine::Ref<engine::GameObject> GameLogo;      // hidden while the options are open
    engine::Ref<engine::GameObject> BackGroundUI;  // its screen image takes the background texture
    engine::Ref<engine::GameObject> BkLoading;     // loading overlay with an animation clip
    engine::Ref<MySingleTouchPointButton> CareerButton;
    engine::Ref<MySingleTouchPointButton> QuickRaceButton;

    // ---- own state ----
    std::shared_ptr<engine::Texture> MainMenuBackGround;  // "beijing": main screen and online menu
    std::shared_ptr<engine::Texture> OtherBackGround;     // "beijing2": every other screen
    // Screens made from the templates of the same names; empty while none exists.
    engine::Ref<engine::GameObject> QuickRaceUI;
    engine::Ref<engine::GameObject> CareerUI;
    engine::Ref<engine::GameObject> CareerLevel;
    engine::Ref<engine::GameObject> OptionsUI;
    engine::Ref<engine::GameObject> LastShowUI;

    MainScreenManger();

    void EnterState(STATE state) override;
    void ExitState(STATE state) override;

    // Button handlers, sent by the button objects of the same names without "OnClick".
    void CareerButtonUIOnClick();
    void QuickRaceButtonUIOnClick();
    void OptionsButtonUIOnClick();
    void OptionsBackButtonUIOnClick();
    void MultiPlayerButtonUIOnClick();
    void OnlineRaceBackButtonUIOnClick();
    void ShopButtonUIOnClick();
    void MoreGameButtonUIOnClick();
    void RateButtonUIOnClick();
    void QuickRaceUIOnClick();
    void InviteRaceUIOnClick();
    void showRaceUIOnClick();
    void InvitationsButtonUIOnClick();
    void QuickStartButtonUIOnClick();
    void InviteFriendsButtonUIOnClick();
    void OnlineGoShop();

    // Waits `time` seconds after the first open, hides the host's wait view and opens the menu.
    engine::Routine WaitStartTime(float time);
    // Waits `time` seconds, then lets the career and quick-race buttons take touches again.
    engine::Routine Wait(float time);
    // Lets the career and quick-race buttons take touches; their tint stays as it is.
    void PlayMainButtonAnim();

    static std::string StyleTime(float time);
    static int SecondToMinute(int& seconds);

    // The menu state a stored `mainMenuState` code opens on; false for a code outside the table.
    static bool FirstState(int mainMenuState, STATE& state);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void SetBackground(const std::shared_ptr<engine::Texture>& texture);
    void BackKey();
};
