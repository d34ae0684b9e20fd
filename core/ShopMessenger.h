#pragma once
#include "core/EventState.h"
#include "core/ListenerList.h"
#include "core/SHOPSTATE.h"

// Holder of the shop state: each listener leaves the old state and enters the new one in turn.
class ShopMessenger {
public:
    static inline ListenerList list;
    static inline SHOPSTATE currentSate = SHOPSTATE::NULL_STATE;
    static inline SHOPSTATE preState = SHOPSTATE::NULL_STATE;

    static void EnterState(SHOPSTATE state);
    static void EnterPreState() { EnterState(preState); }
    static SHOPSTATE GetCurrentState() { return currentSate; }
    static SHOPSTATE GetPreState() { return preState; }
    static void AddListener(EventState* listener) { list.Add(listener); }
    static void RemoveListener(EventState* listener) { list.Remove(listener); }
    static void SetNullState() { currentSate = SHOPSTATE::NULL_STATE; }
    static void ExitState(SHOPSTATE state);
};
