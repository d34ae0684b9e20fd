#pragma once
#include "engine/object/Behaviour.h"

// Developer placeholder script: does nothing.
class Test1 : public engine::Behaviour {};
