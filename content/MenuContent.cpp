#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenText.h"
#include "engine/runtime/Scene.h"
#include "ui/AUDIO_NAME.h"
#include "ui/AudioController.h"

using namespace engine;

namespace {

// Starts the menu music once the scene's sound player has registered itself.
class MenuMusic : public Behaviour {
protected:
    void Start() override { AudioController::playSound(AUDIO_NAME::Music_Menu); }
};

GameObject& Line(const char* name, const std::string& text, float y, int size, const Color& color) {
    GameObject& g = GameObject::Create(name);
    g.transform().SetLocalPosition({0.5f, y, 1.0f});
    g.transform().SetLocalScale({0.0f, 0.0f, 1.0f});
    auto& t = g.AddComponent<ScreenText>();
    t.text = text;
    t.font = "DejaVuSans-Bold";
    t.fontSize = size;
    t.color = color;
    t.anchor = TextAnchor::MiddleCenter;
    return g;
}

// The menu scene until its screens exist: a backdrop, the title, how to start a race, and the
// menu's sound player with its music.
void BuildMenuScene() {
    GameObject& camObj = GameObject::Create("Main Camera");
    camObj.SetTag("MainCamera");
    Camera& cam = camObj.AddComponent<Camera>();
    cam.backgroundColor = {0.07f, 0.09f, 0.16f, 1.0f};
    Line("Title", "TORVANE", 0.62f, 56, {1.0f, 0.82f, 0.25f, 1.0f});
    Line("Hint", "Start a race:  torvane --race career:0", 0.40f, 18, {0.85f, 0.88f, 0.95f, 1.0f});
    if (GameObject* audio = Instantiate("AudioController")) audio->AddComponent<MenuMusic>();
}

}  // namespace

void RegisterMenuContent() { SceneManager::Register("MainMenu", BuildMenuScene); }
