/*
 * Names the states ShopMessenger hands to its listeners, starting from NULL_STATE.
 */
#pragma once

// Shop states.
enum class SHOPSTATE {
    SHOP_MAIN_STATE = 0,
    CAR_MAIN_STATE = 1,
    CAR_CUSTOME_STASE = 2,
    CAR_UPGRADE_STATE = 3,
    CASH_STATE = 4,
    CARD_STATE = 5,
    CAR_FULLSCREEN_SHOW_STATE = 6,
    NULL_STATE = 7,
};
