#pragma once

namespace engine {
class GameObject;
}

// The main menu's backdrop: the player's car parked on a stretch of road under a track's sky,
// seen by the menu's main camera, which circles it slowly.
namespace menustage {

// Makes `camera` (an object with a Camera) the stage's camera and builds the road and the car
// ("MenuCar") under "MenuStage"; the camera circles the car on "MenuStagePivot".
void Build(engine::GameObject& camera);

}  // namespace menustage
