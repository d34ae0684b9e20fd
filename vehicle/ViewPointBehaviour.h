#pragma once
#include "engine/object/Behaviour.h"

// Marks a camera view point in the track scenes. Its only work is a guide drawn in the level
// editor, so at run time it does nothing.
class ViewPointBehaviour : public engine::Behaviour {};
