/*
 * Registers a builder for the scene "RenderTest", which mixes world geometry with screen overlays.
 * The builder captures nothing and makes its own objects, materials and texture on each run, so no
 * state carries over between runs. The camera is aimed at the cube's centre, and the image and
 * text sit in opposite upper corners, away from the middle of the picture.
 */
#include <memory>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/ScreenText.h"
#include "engine/runtime/Scene.h"

using namespace engine;

// A small scene that shows the renderer at work: a lit cube on a ground, a camera, a screen image
// and a text. The window's screenshot test registers it and checks its picture; the game has none.
void RegisterRenderTestContent() {
    SceneManager::Register("RenderTest", [] {
        GameObject& camObj = GameObject::Create("Main Camera");
        camObj.SetTag("MainCamera");
        camObj.transform().SetPosition({0.0f, 2.5f, -5.0f});
        // Comes after the position is set, since the direction is worked out from where the camera
        // stands: 2 down over 5 forward, about 22 degrees.
        camObj.transform().LookAt({0.0f, 0.5f, 0.0f});
        Camera& cam = camObj.AddComponent<Camera>();
        cam.backgroundColor = {0.10f, 0.12f, 0.30f, 1.0f};
        cam.fieldOfView = 50.0f;

        GameObject& ground = Primitives::CreateCube("Ground");
        ground.transform().SetPosition({0.0f, -0.1f, 0.0f});
        // For a cube of side 1, a height of 0.2 centred at -0.1 puts the top at y = 0, where the
        // cube centred at 0.5 rests.
        ground.transform().SetLocalScale({20.0f, 0.2f, 20.0f});
        auto groundMat = std::make_shared<Material>("Diffuse");
        groundMat->SetColor({0.35f, 0.55f, 0.30f, 1.0f});
        ground.GetComponent<MeshRenderer>()->SetMaterial(groundMat);

        GameObject& cube = Primitives::CreateCube("Cube");
        cube.transform().SetPosition({0.0f, 0.5f, 0.0f});
        cube.transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
        auto cubeMat = std::make_shared<Material>("Diffuse");
        cubeMat->SetColor({0.95f, 0.25f, 0.15f, 1.0f});
        cube.GetComponent<MeshRenderer>()->SetMaterial(cubeMat);

        GameObject& badge = GameObject::Create("Badge");
        badge.transform().SetLocalPosition({0.0f, 1.0f, 1.0f});
        badge.transform().SetLocalScale({0.0f, 0.0f, 1.0f});
        auto& img = badge.AddComponent<ScreenImage>();
        img.texture = std::make_shared<Texture>(4, 4, Color{1.0f, 0.9f, 0.0f, 1.0f});
        // Offsets from the upper left corner: x runs from 20 to 140, y from 80 to 20 pixels below
        // the top edge.
        img.pixelInset = {20.0f, -80.0f, 120.0f, 60.0f};

        GameObject& label = GameObject::Create("Label");
        label.transform().SetLocalPosition({1.0f, 1.0f, 2.0f});
        auto& text = label.AddComponent<ScreenText>();
        text.text = "RenderTest 123";
        text.fontSize = 28;
        text.anchor = TextAnchor::UpperRight;
        // Negative offsets move the text inwards from the upper right corner.
        text.pixelOffset = {-20.0f, -20.0f};
    });
}
