#pragma once
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Texture;
}  // namespace engine
class CarGameLogic;

// The race HUD's content: textures, materials and the lap-row and distance templates
// (RegisterHudContent), and builders the race scene builder calls for each track scene.
void RegisterHudContent();

// Atlas of the HUD numbers: rows of 12 cells of kHudCell pixels, "0".."9", the row's separator,
// "m". Row 0 separates times with ":", row 1 counts laps and places with "/". Each glyph has a dark
// outline of kHudOutline pixels, so it reads over snow and sky, and keeps kHudCellPad clear pixels
// beyond it to every cell edge, so neither a scaled glyph nor a smaller picture of the atlas
// samples its neighbour. A cell is drawn no larger than its texels at 2560 x 1440.
inline constexpr int kHudCellW = 48;
inline constexpr int kHudCellH = 72;
inline constexpr int kHudCellPad = 4;
inline constexpr int kHudOutline = 4;
inline constexpr int kHudAtlasRows = 2;
inline constexpr int kHudTimeRow = 0;
inline constexpr int kHudCountRow = 1;
// The glyph the atlas holds at (row, cell); '?' outside it.
char HudGlyph(int row, int cell);
// The glyph painted at a point of the atlas texture (u, v from the bottom-left, as meshes sample).
char HudGlyphAt(engine::Vector2 uv);

// The whole-track map: the racing line drawn as a light road with a dark edge on a clear square of `size` pixels,
// x from the top-left corner object to the bottom-right one, and y = 1 - z share (as the
// mini-map reads it).
std::shared_ptr<engine::Texture> DrawMiniMapTexture(const std::vector<engine::Vector3>& line, const engine::Vector3& tl,
                                                    const engine::Vector3& br, int size = 256);

// Gives the main camera its intro clip for the track (a sweep over the grid ending in the
// "OverLookScence" event), the cover material and CarSmoothFollow.
void BuildRaceCamera(engine::GameObject& mainCamera, int track);

// Builds the HUD under a root, the countdown, the tips and the mini-map, and wires them into the
// race controller. `uiCamera` is the interface camera; `line` the median racing line for the map.
void BuildRaceHud(CarGameLogic& logic, engine::GameObject& uiCamera, const std::vector<engine::Vector3>& line);
