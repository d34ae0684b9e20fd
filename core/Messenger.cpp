#include "core/Messenger.h"

void Messenger::EnterState(STATE state) {
    // Listeners still see the state being left as current while they are called.
    const STATE leaving = currentSate;
    list.ForEach([&](EventState& l) { l.ExitState(leaving); });
    list.ForEach([&](EventState& l) { l.EnterState(state); });
    preState = currentSate;
    currentSate = state;
}

void Messenger::ExitState(STATE state) {
    list.ForEach([&](EventState& l) { l.ExitState(state); });
}
