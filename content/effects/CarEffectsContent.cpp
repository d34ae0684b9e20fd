// The car effects: their pictures, materials, the spark and dust templates, the skid-mark object
// of the track scenes and the effect objects of a car.
#include "content/effects/CarEffectsContent.h"

#include <memory>
#include <string>

#include "content/effects/EffectTextures.h"
#include "engine/animation/Animation.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Scene.h"
#include "race/CameraFacingPlate.h"
#include "race/CarTrailFire.h"
#include "race/DestoryMyself.h"
#include "race/ObjectPooling.h"
#include "vehicle/CarControl.h"
#include "vehicle/Skidmarks.h"

using engine::Color;
using engine::GameObject;
using engine::Materials;
using engine::Textures;
using engine::Vector3;

namespace {

// Both the texture registration and the RankNum list in DressCarEffects loop to this count, so the
// two stay in step: "RankNum0" shows the label 1 and "RankNum6" shows 7.
constexpr int kRankTextures = 7;  // ranks 0 (leading) to 6
// This name is used twice: as the key the template is registered under and as the ObjectPrefab of
// the spark pools. Both uses must keep to the one constant, or a pool would ask for a template
// nobody registered.
const char* const kSparkTemplate = "CarSpark";
const char* const kDustTemplate = "CarDust";

// Creates a material and puts it in the registry under `name`. The returned pointer is the same
// object that was handed to the registry, which is why callers can still set a tint or texture
// scale afterwards. The texture is looked up at once, so it has to be registered before this runs;
// an empty name leaves the material without a picture.
std::shared_ptr<engine::Material> MakeMaterial(const std::string& name, const char* shader, const std::string& texture) {
    auto m = std::make_shared<engine::Material>(shader);
    m->name = name;
    if (!texture.empty()) m->SetMainTexture(Textures::Find(texture));
    Materials::Register(name, m);
    return m;
}

void RegisterEffectTextures() {
    // The spark's hardness of 0.55 keeps a solid core out to 55 percent of the radius, while the
    // dust's 0 starts fading right at the centre, so overlapping puffs show no discs.
    Textures::Register("FxSpark", effecttextures::SoftDot(32, Color(1.0f, 0.85f, 0.45f, 1.0f), 0.55f));
    Textures::Register("FxDust", effecttextures::SoftDot(64, Color(0.78f, 0.74f, 0.68f, 1.0f), 0.0f));
    Textures::Register("FxFlameAtlas", effecttextures::FlameAtlas(64));
    Textures::Register("FxNitroTrail", effecttextures::TrailBand(64, 32, Color(0.35f, 0.6f, 1.0f, 1.0f)));
    Textures::Register("FxCarShadow", effecttextures::ShadowBlob(64, 128));
    Textures::Register("FxPickupBurst", effecttextures::Sparkle(64, Color(1.0f, 0.82f, 0.3f, 1.0f)));
    for (int r = 0; r < kRankTextures; ++r)
        Textures::Register("RankNum" + std::to_string(r), effecttextures::RankPlate(128, std::to_string(r + 1)));
}

void RegisterEffectMaterials() {
    // Skid marks take their look from the mesh's vertex colours, so this is the one material here
    // made without a texture.
    MakeMaterial("SkidMarks", "Unlit/VertexColor", "");
    MakeMaterial("FxSpark", "Particles/Additive", "FxSpark")->SetColor("_TintColor", Color(0.5f, 0.5f, 0.5f, 0.5f));
    MakeMaterial("FxDust", "Particles/Alpha Blended", "FxDust")->SetColor("_TintColor", Color(0.5f, 0.5f, 0.5f, 0.5f));
    MakeMaterial("NitroTrail", "Particles/Additive", "FxNitroTrail")->SetColor("_TintColor", Color(0.5f, 0.5f, 0.5f, 0.5f));
    auto flame = MakeMaterial("NitroFlame", "Particles/Additive", "FxFlameAtlas");
    flame->SetColor("_TintColor", Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Only the scale is set here, which leaves the offset on the first quarter; another frame is
    // shown by moving the offset in steps of 0.5.
    flame->mainTextureScale = engine::Vector2(0.5f, 0.5f);  // one frame of the 2 x 2 atlas
    MakeMaterial("CarShadow", "Unlit/Transparent", "FxCarShadow");
    MakeMaterial("FxPickupBurst", "Particles/Additive", "FxPickupBurst")->SetColor("_TintColor", Color(0.5f, 0.5f, 0.5f, 0.5f));
}

// A pooled effect: emitter, animator and renderer, switched off until the pool hands it out.
GameObject& BuildPooledEffect(const char* name, const char* material, bool dust) {
    GameObject& g = GameObject::Create(name);
    auto& emitter = g.AddComponent<engine::ParticleEmitter>();
    // Emission starts off so that a freshly built or idle pool object gives off nothing by itself.
    emitter.emit = false;
    auto& animator = g.AddComponent<engine::ParticleAnimator>();
    // Dust is large, slow and drifts upwards while it grows; sparks are tiny, fly out fast and
    // live under half a second. The emitter and animator values of a branch are tuned together, so
    // change them as a set.
    if (dust) {
        emitter.minSize = 0.9f;
        emitter.maxSize = 1.6f;
        emitter.minEnergy = 0.8f;
        emitter.maxEnergy = 1.4f;
        emitter.localVelocity = Vector3(0.0f, 0.6f, 0.0f);
        emitter.rndVelocity = Vector3(0.8f, 0.3f, 0.8f);
        animator.sizeGrow = 0.9f;
        animator.damping = 0.6f;
        animator.force = Vector3(0.0f, 0.4f, 0.0f);
        // The alpha falls to 0 at the last key, so a puff has faded out by the time its life ends
        // instead of popping away.
        animator.colorAnimation = {Color(1, 1, 1, 0.55f), Color(1, 1, 1, 0.45f), Color(1, 1, 1, 0.3f),
                                   Color(1, 1, 1, 0.15f), Color(1, 1, 1, 0.0f)};
    } else {
        emitter.minSize = 0.06f;
        emitter.maxSize = 0.16f;
        emitter.minEnergy = 0.2f;
        emitter.maxEnergy = 0.45f;
        emitter.localVelocity = Vector3(0.0f, 2.0f, 0.0f);
        emitter.rndVelocity = Vector3(4.0f, 2.5f, 4.0f);
        // The downward force works against the upward launch velocity, bending the sparks into
        // short arcs.
        animator.force = Vector3(0.0f, -9.0f, 0.0f);
        animator.damping = 0.8f;
        animator.colorAnimation = {Color(1, 1, 0.85f, 1), Color(1, 0.85f, 0.4f, 1), Color(1, 0.55f, 0.15f, 0.9f),
                                   Color(0.9f, 0.3f, 0.05f, 0.6f), Color(0.6f, 0.1f, 0.0f, 0.0f)};
    }
    // The material is looked up when the template is built, not when it is registered, so the
    // effect materials must exist by the time a pool first asks for an object.
    g.AddComponent<engine::ParticleRenderer>().material = Materials::Find(material);
    g.AddComponent<DestoryMyself>();
    return g;
}

// The quad lies flat in the XZ plane: callers scale width in x and length in z and leave y at 1.
// The material pointer is taken by value, so a caller can pass the same one to several quads.
GameObject& Quad(const std::string& name, GameObject& parent, std::shared_ptr<engine::Material> material) {
    GameObject& g = GameObject::Create(name, &parent);
    g.AddComponent<engine::MeshFilter>().mesh = engine::Primitives::QuadMesh();
    g.AddComponent<engine::MeshRenderer>().SetMaterial(std::move(material));
    return g;
}

GameObject& NitroTrail(const std::string& name, GameObject& car, const Vector3& at) {
    GameObject& g = GameObject::Create(name, &car);
    g.transform().SetLocalPosition(at);
    auto& trail = g.AddComponent<engine::TrailRenderer>();
    // With a trail time of zero nothing stays behind the car; the trail shows only once the time
    // is raised through the object stored in the CarControl.
    trail.time = 0.0f;
    trail.startWidth = 0.32f;
    trail.endWidth = 0.02f;
    trail.startColor = Color(1.0f, 1.0f, 1.0f, 0.9f);
    trail.endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    trail.minVertexDistance = 0.1f;
    trail.material = Materials::Find("NitroTrail");
    return g;
}

// The flame of one exhaust: a flat and an upright quad, stretched by a short flicker clip.
GameObject& FlamePart(const std::string& name, GameObject& fire, const Vector3& at) {
    GameObject& part = GameObject::Create(name, &fire);
    part.transform().SetLocalPosition(at);
    // Both quads get this same material, so a change to its texture offset or tint shows on the
    // two together.
    auto flame = Materials::Find("NitroFlame");
    for (int k = 0; k < 2; ++k) {
        GameObject& q = Quad(name + (k == 0 ? "Flat" : "Up"), part, flame);
        // The shift is half the quad's length of 0.9, which puts its near edge on the part's
        // origin at the exhaust and lets the flame reach backwards along -z. Change the two values
        // together, or the flame will leave the nozzle.
        q.transform().SetLocalPosition(Vector3(0.0f, 0.0f, -0.45f));
        q.transform().SetLocalScale(Vector3(0.32f, 1.0f, 0.9f));
        // Turning about z, the flame's long axis, stands the second quad upright through the
        // first, so the flame has some body from the side as well as from above.
        if (k == 1) q.transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, 90.0f));
    }
    engine::AnimationClip flicker("FireFlicker");
    flicker.wrapMode = engine::WrapMode::Once;
    // The curve scales the whole part, whose origin is the nozzle, so the flame stretches
    // backwards only: from 0.9 * 1.35 = 1.215 long down to 0.9 within 0.2 seconds.
    flicker.SetCurve("localScale.z", engine::AnimationCurve::EaseInOut(0.0f, 1.35f, 0.2f, 1.0f));
    auto& animation = part.AddComponent<engine::Animation>();
    animation.AddClip(flicker);
    animation.clip = "FireFlicker";
    return part;
}

}  // namespace

GameObject& BuildSkidmarks(GameObject* parent) {
    GameObject& g = GameObject::Create("Skidmarks", parent);
    // The object gets an empty mesh of its own, not a shared primitive, because the marks are
    // geometry built up while driving.
    g.AddComponent<engine::MeshFilter>().mesh = std::make_shared<engine::Mesh>();
    g.AddComponent<engine::MeshRenderer>().SetMaterial(Materials::Find("SkidMarks"));
    g.AddComponent<Skidmarks>();
    return g;
}

// Unlike the pooled effects this object has no DestoryMyself, as one burst is moved and run again
// for each pickup. Its material must already be registered.
GameObject& BuildPickupBurst(GameObject* parent) {
    GameObject& g = GameObject::Create("PropEffect", parent);
    auto& emitter = g.AddComponent<engine::ParticleEmitter>();
    emitter.emit = false;  // the race sets the sizes and emits for a second at each pickup
    emitter.minEnergy = 0.35f;
    emitter.maxEnergy = 0.7f;
    emitter.minEmission = 18.0f;
    emitter.maxEmission = 26.0f;
    emitter.localVelocity = Vector3(0.0f, 2.5f, 0.0f);
    emitter.rndVelocity = Vector3(2.5f, 1.5f, 2.5f);
    auto& animator = g.AddComponent<engine::ParticleAnimator>();
    // Negative growth shrinks the sparkles while their colour warms and fades.
    animator.sizeGrow = -2.0f;
    animator.damping = 0.7f;
    animator.colorAnimation = {Color(1, 1, 1, 0.9f), Color(1, 1, 1, 0.8f), Color(1, 0.9f, 0.6f, 0.55f),
                               Color(1, 0.8f, 0.4f, 0.3f), Color(1, 0.7f, 0.3f, 0.0f)};
    g.AddComponent<engine::ParticleRenderer>().material = Materials::Find("FxPickupBurst");
    return g;
}

// Needs RegisterEffectsContent to have run, since materials and rank textures are looked up here.
// Trails, fire, shadow and pools are created on every call, so dress a car template once; only a
// body renderer, a usable rank plate and its CameraFacingPlate are reused.
void DressCarEffects(GameObject& car, CarControl& control, const CarEffectsLayout& layout) {
    // This search has to come before the effect quads are added: they carry MeshRenderers too, and
    // a later search could pick a flame or the shadow as the car's body.
    if (!control.render) control.render = car.GetComponentInChildren<engine::MeshRenderer>(true);

    // With the default layout the exhausts sit at x = -0.55 and 0.55, y = -0.25 and z = -2.1.
    const float rearZ = -layout.halfLength;
    const float exhaustX = layout.halfWidth - 0.35f;
    const float exhaustY = layout.bottom + 0.35f;
    control.leftTrailObject = &NitroTrail("LeftTrail", car, Vector3(-exhaustX, exhaustY, rearZ));
    control.rightTrailObject = &NitroTrail("RightTrail", car, Vector3(exhaustX, exhaustY, rearZ));

    GameObject& fire = GameObject::Create("TrailFire", &car);
    fire.transform().SetLocalPosition(Vector3(0.0f, exhaustY, rearZ));
    auto& flame = fire.AddComponent<CarTrailFire>();
    flame.animMaterial = Materials::Find("NitroFlame");
    // The parent already stands at the exhaust height and the rear, so the parts are offset in x
    // alone and start exactly where the trails do.
    flame.PartFire.emplace_back(&FlamePart("PartFireLeft", fire, Vector3(-exhaustX, 0.0f, 0.0f)));
    flame.PartFire.emplace_back(&FlamePart("PartFireRight", fire, Vector3(exhaustX, 0.0f, 0.0f)));
    control.trailFire = &fire;

    GameObject& shadow = Quad("CarShadow", car, Materials::Find("CarShadow"));
    // The small lift keeps the shadow from lying in the same plane as the road, where the two
    // would flicker.
    shadow.transform().SetLocalPosition(Vector3(0.0f, layout.bottom + 0.03f, 0.0f));
    // The blob is a little larger than the car because its rim fades out: a default car of 1.8 by
    // 4.2 gets a shadow of 2.07 by 4.62.
    shadow.transform().SetLocalScale(Vector3(layout.halfWidth * 2.3f, 1.0f, layout.halfLength * 2.2f));
    control.carShadow = &shadow;

    // Each plate shows its own car's rank, so it has a material of its own.
    auto plateMaterial = std::make_shared<engine::Material>("Unlit/Transparent");
    plateMaterial->name = "RankPlate";
    // Any pictures the template had are dropped first, so that the index into the list equals the
    // rank.
    control.RankNum.clear();
    for (int r = 0; r < kRankTextures; ++r) control.RankNum.push_back(Textures::Find("RankNum" + std::to_string(r)));
    // Until a rank is set the plate shows the leader's picture.
    plateMaterial->SetMainTexture(control.RankNum.front());
    // A plate the template already placed is kept; it only gets the rank pictures.
    engine::MeshRenderer* plateRenderer = control.RankPlane ? control.RankPlane->GetComponent<engine::MeshRenderer>() : nullptr;
    if (plateRenderer) {
        plateRenderer->SetMaterial(plateMaterial);
    } else {
        // Reached also when a placed plate has no MeshRenderer; RankPlane then points to this new
        // quad instead.
        GameObject& plate = Quad("RankPlane", car, plateMaterial);
        plate.transform().SetLocalPosition(Vector3(0.0f, layout.top + 0.9f, 0.0f));
        plate.transform().SetLocalScale(Vector3(0.9f, 1.0f, 0.9f));
        control.RankPlane = &plate;
    }
    // Seen edge-on the plate is a sliver: it turns to the camera that draws it.
    if (!control.RankPlane->GetComponent<CameraFacingPlate>()) control.RankPlane->AddComponent<CameraFacingPlate>();

    GameObject& sparks = GameObject::Create("SparkPool", &car);
    auto& sparkPool = sparks.AddComponent<ObjectPooling>();
    // The pool is given a template name, not an object. Each car has its own two pools, kept apart
    // because sparks and dust come from different templates.
    sparkPool.ObjectPrefab = kSparkTemplate;
    control.ObjectPoolingSripts = &sparkPool;
    GameObject& dust = GameObject::Create("DustPool", &car);
    auto& dustPool = dust.AddComponent<ObjectPooling>();
    dustPool.ObjectPrefab = kDustTemplate;
    control.DustObjectPoolingSripts = &dustPool;
}

// The order matters: materials look their textures up as they are made, so textures go first. The
// templates only store a function here and build their objects later.
void RegisterEffectsContent() {
    RegisterEffectTextures();
    RegisterEffectMaterials();
    engine::Templates::Register(kSparkTemplate, []() -> GameObject& { return BuildPooledEffect(kSparkTemplate, "FxSpark", false); });
    engine::Templates::Register(kDustTemplate, []() -> GameObject& { return BuildPooledEffect(kDustTemplate, "FxDust", true); });
}
