#pragma once
#include "core/EventState.h"
#include "core/ListenerList.h"
#include "core/STATE.h"

// Holder of the main-menu state: all listeners leave the old state before any enters the new one.
class Messenger {
public:
    static inline ListenerList list;
    static inline STATE currentSate = STATE::NULL_STATE;
    static inline STATE preState = STATE::NULL_STATE;

    static void EnterState(STATE state);
    static void EnterPreState() { EnterState(preState); }
    static STATE GetCurrentState() { return currentSate; }
    static STATE GetPreState() { return preState; }
    static void AddListener(EventState* listener) { list.Add(listener); }
    static void RemoveListener(EventState* listener) { list.Remove(listener); }
    static void SetNullState() { currentSate = STATE::NULL_STATE; }
    static void ExitState(STATE state);
};
