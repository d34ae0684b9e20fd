#pragma once

// Degrees per radian as the driving and the race controls were tuned with: 57.29578, one float
// step above engine::Mathf::Rad2Deg (180 / pi), so the cars keep the lines they were tuned on.
inline constexpr float kRadToDeg = 57.29578f;
