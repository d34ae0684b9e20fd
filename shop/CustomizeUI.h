#pragma once
#include "engine/object/Behaviour.h"

// Marks the customisation page group; it does nothing by itself.
class CustomizeUI : public engine::Behaviour {};
