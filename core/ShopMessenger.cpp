/*
 * Passes shop state changes to the listeners and updates preState and currentSate after the walk,
 * so listeners still read the old state.
 */
#include "core/ShopMessenger.h"

void ShopMessenger::EnterState(SHOPSTATE state) {
    const SHOPSTATE leaving = currentSate;
    list.ForEach([&](EventState& l) {
        l.ExitShopState(leaving);
        l.EnterShopState(state);
    });
    preState = currentSate;
    currentSate = state;
}

void ShopMessenger::ExitState(SHOPSTATE state) {
    list.ForEach([&](EventState& l) { l.ExitShopState(state); });
}
