#pragma once

// Where "MainMenu" opens when a scene returns to it. The race and the shop write these codes into
// GameManager::mainMenuState before they leave; the menu writes the one of each screen it enters
// into GameManager::mainInShopState, for the shop to hand back; MainScreenManger::FirstState
// decodes them. The record keeps them as plain ints; a code outside this list opens no screen.
namespace MenuReturn {

enum Code : int {
    MAIN_MENU = 0,       // the main screen
    CAREER_BRIEFING = 1, // the race briefing of the chosen career level
    QUICK_RACE = 2,      // the quick-race selection
    CAREER_TOPICS = 3,   // the career topics
    CAREER_LEVELS = 4,   // the career levels of the current topic
    ONLINE_MENU = 10,    // the online menu
};

}  // namespace MenuReturn
