#pragma once
#include "core/SHOPSTATE.h"
#include "core/STATE.h"
#include "engine/object/Behaviour.h"

// Base of the screen controllers that listen to the menu or shop state holder.
class EventState : public engine::Behaviour {
public:
    virtual void EnterState(STATE state) {}
    virtual void ExitState(STATE state) {}
    virtual void EnterShopState(SHOPSTATE state) {}
    virtual void ExitShopState(SHOPSTATE state) {}
};
