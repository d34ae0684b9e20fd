/*
 * Sets the object's x scale each frame from the scale saved in Start, not from the current one, so
 * the stretch never compounds: at width 1600 x is doubled.
 */
#include "race/SpeedRangeScale.h"

#include "engine/object/Transform.h"
#include "engine/runtime/Application.h"

engine::Vector3 SpeedRangeScale::Stretched(const engine::Vector3& start, int screenWidth) {
    return {start.x * static_cast<float>(screenWidth) / 800.0f, start.y, start.z};
}

void SpeedRangeScale::Start() { localScale = transform().localScale(); }

void SpeedRangeScale::Update() {
    tempScale = Stretched(localScale, engine::Screen::width());
    transform().SetLocalScale(tempScale);
}
