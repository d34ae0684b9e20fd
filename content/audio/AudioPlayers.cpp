/*
 * Builds the sound players: an object with the player component, a child object per sound source,
 * and clips looked up by name. The menu and shop players start from one shared template and then
 * add their own sources and clips, while the race player fills in all its fields itself. Nothing
 * is played here. Each player has fewer sources than clips, so a source is not tied to a single
 * clip.
 */
#include "content/audio/AudioPlayers.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "ui/GameAudios.h"
#include "ui/MainAudios.h"
#include "ui/ShopAudios.h"

using engine::AudioClips;
using engine::GameObject;

namespace {
// A child that carries one sound source; the player sets clip, loop and volume when it plays.
engine::Ref<GameObject> Speaker(GameObject& player, const char* name) {
    // The source is added without a clip, and the reference returned is to the child object, not
    // to its AudioSource; the caller has to store it in the matching field of the player.
    GameObject& g = GameObject::Create(name, &player);
    g.AddComponent<engine::AudioSource>();
    return engine::Ref<GameObject>(g);
}

// A menu or shop player on its object named `name`, with what both carry: the button and music
// sources, the click and the scene's `music`.
template <class Player>
Player& RoutedPlayer(const char* name, GameObject* parent, const char* music) {
    // A Player used here must have these four fields under exactly these names, or the template
    // does not compile. GameAudios names its music fields differently and so is built without it.
    GameObject& root = GameObject::Create(name, parent);
    auto& a = root.AddComponent<Player>();
    a.objectButtonPress = Speaker(root, "objectButtonPress");
    a.objectMusicMenu = Speaker(root, "objectMusicMenu");
    a.audioMusic_Menu = AudioClips::Find(music);
    a.audioButtonPress = AudioClips::Find("ButtonPress");
    return a;
}
}  // namespace

GameObject& CreateMenuAudios(GameObject* parent) {
    auto& a = RoutedPlayer<MainAudios>("AudioController", parent, "MusicMenu");
    // RoutedPlayer returns the component, so the object that the further sources hang from is
    // fetched back from it.
    GameObject& root = a.gameObject();
    a.objectSliderIn = Speaker(root, "objectSliderIn");
    a.objectSlider = Speaker(root, "objectSlider");
    a.audioSlideIn = AudioClips::Find("SlideIn");
    a.audioSlideVertical = AudioClips::Find("SlideVertical");
    a.audioSliderHorizontal = AudioClips::Find("SlideHorizontal");
    a.audioButtonShopAndOptions = AudioClips::Find("ButtonShopAndOptions");
    a.audioBUttonRacingType = AudioClips::Find("ButtonRacingType");
    return root;
}

GameObject& CreateShopAudios(GameObject* parent) {
    auto& a = RoutedPlayer<ShopAudios>("ShopAudios", parent, "MusicShop");
    GameObject& root = a.gameObject();
    a.objectCarShow = Speaker(root, "objectCarShow");
    a.objectCarChange = Speaker(root, "objectCarChange");
    a.objectOther = Speaker(root, "objectOther");
    a.audioCarShowUp = AudioClips::Find("CarShowUp");
    a.audioCarShowDown = AudioClips::Find("CarShowDown");
    a.audioCarChange = AudioClips::Find("CarChange");
    // The string picks the clip, not the field's name; the two differ here.
    a.audioCardUpload = AudioClips::Find("CardUnload");
    a.audioCardEquip = AudioClips::Find("CardEquip");
    a.audioButton_Bet = AudioClips::Find("ButtonBet");
    a.audioShop_Page = AudioClips::Find("ShopPage");
    return root;
}

GameObject& CreateGameAudios(GameObject* parent) {
    GameObject& root = GameObject::Create("GameAudios", parent);
    auto& a = root.AddComponent<GameAudios>();
    a.objectButtonPress = Speaker(root, "objectButtonPress");
    a.objectScenceMusic = Speaker(root, "objectScenceMusic");
    a.objectCarEngine = Speaker(root, "objectCarEngine");
    a.objectCarDrif = Speaker(root, "objectCarDrif");
    // One collision source serves beside two collision clips, for a car and for a wall, which are
    // set further down.
    a.objectCarColide = Speaker(root, "objectCarColide");
    a.objectCountDown = Speaker(root, "objectCountDown");
    a.objectNitrol = Speaker(root, "objectNitrol");
    a.objectCoins = Speaker(root, "objectCoins");
    a.objectBrake = Speaker(root, "objectBrake");
    a.audioMusicScence = AudioClips::Find("MusicRace");
    a.audioButtonPress = AudioClips::Find("ButtonPress");
    a.audioCarEngine = AudioClips::Find("CarEngine");
    a.audioCarDrif = AudioClips::Find("CarDrif");
    a.audioCarColideCar = AudioClips::Find("CarColideCar");
    a.audioCarColideWall = AudioClips::Find("CarColideWall");
    a.audioCountDown3 = AudioClips::Find("CountDown3");
    a.audioCountDown2 = AudioClips::Find("CountDown2");
    a.audioCountDown1 = AudioClips::Find("CountDown1");
    a.audioGo = AudioClips::Find("Go");
    a.audioNitrol = AudioClips::Find("Nitrol");
    a.audioCoins = AudioClips::Find("Coins");
    a.audioBrake = AudioClips::Find("Brake");
    // Friction and Boost have no child of their own name among the nine created above.
    a.audioFriction = AudioClips::Find("Friction");
    a.audioBoost = AudioClips::Find("Boost");
    return root;
}
