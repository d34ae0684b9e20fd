#pragma once
namespace engine {
class GameObject;
}
class CarGameLogic;

// Draws and registers the textures of the race's finish summary, results screen and pause menu.
void RegisterRaceUiContent();
// Builds the finish summary and the results screen under `parent` (switched off) and gives the
// race controller its references to them.
void BuildRaceResultUi(CarGameLogic& logic, engine::GameObject* parent);
// Builds the pause menu and the options panel slot under `parent` (both off, parked off-screen).
void BuildPauseUi(CarGameLogic& logic, engine::GameObject* parent);
