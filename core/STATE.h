/*
 * Names the states Messenger hands to its listeners, with NULL_STATE before the first change.
 */
#pragma once

// Main-menu states.
enum class STATE {
    MAIN_MENU_STATE = 0,
    OPTIONS_STATE = 1,
    QUICK_RACE_STATE = 2,
    CAREER_TOPIC_PASS_STATE = 3,
    CAREER_LEVEL_PASS_STATE = 4,
    CAREER_LAST_SHOW_STATE = 5,
    ONLINE_MENU_STATE = 6,
    NULL_STATE = 7,
};
