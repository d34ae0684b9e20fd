#pragma once
#include "engine/object/Behaviour.h"

// Carried by the quick-race screen's mode group; it has no work of its own.
class QuickModeSelect : public engine::Behaviour {};
