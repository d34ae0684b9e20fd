#pragma once

namespace engine {
class GameObject;
}
class CarControl;

// The frame every car drives on, whatever its model (and the tests' plain car): the car object on
// `layer` with a body of 1000 kg, a 1.8 x 1.2 x 4.2 m box collider around its origin that slides
// on the road without friction (drive and grip are the car's own forces), and the CarControl.
CarControl& BuildCarFrame(engine::GameObject& car, int layer);
