/*
 * Stores the curves and events of a clip and applies the curves to an object at a given time.
 * SetCurve resolves a property name to a Target once, so SampleAnimation switches on an enum
 * instead of comparing names at each sample. The clip keeps no playback position: the caller
 * passes a time already wrapped to the clip, and uses events() and length() to send events and
 * detect the end.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Debug.h"

namespace engine {

namespace {
struct Named {
    std::string_view name;
    AnimationClip::Target target;
};
// Names must match exactly, case included; anything else goes on to the material prefix test.
constexpr Named kTargets[] = {
    {"localPosition.x", AnimationClip::Target::LocalPositionX},
    {"localPosition.y", AnimationClip::Target::LocalPositionY},
    {"localPosition.z", AnimationClip::Target::LocalPositionZ},
    {"localScale.x", AnimationClip::Target::LocalScaleX},
    {"localScale.y", AnimationClip::Target::LocalScaleY},
    {"localScale.z", AnimationClip::Target::LocalScaleZ},
};
}  // namespace

bool AnimationClip::SetCurve(std::string_view property, AnimationCurve curve) {
    for (const Named& n : kTargets) {
        if (n.name == property) {
            Put(Binding{std::string(property), n.target, {}, std::move(curve), {}});
            return true;
        }
    }
    constexpr std::string_view prefix = "material.";
    // The second size test turns away a bare "material." with no property name behind it.
    if (property.substr(0, prefix.size()) == prefix && property.size() > prefix.size()) {
        std::string_view rest = property.substr(prefix.size());
        Target t = Target::MaterialFloat;
        // A channel letter after a dot selects one colour channel: "material._Tint.r" gives
        // property "_Tint" and channel r. With another ending, as in "material._Tint.x", the curve
        // drives a float named "_Tint.x". The size test makes sure a name is left in front of the
        // dot.
        if (rest.size() > 2 && rest[rest.size() - 2] == '.') {
            switch (rest.back()) {
                case 'r': t = Target::MaterialColorR; break;
                case 'g': t = Target::MaterialColorG; break;
                case 'b': t = Target::MaterialColorB; break;
                case 'a': t = Target::MaterialColorA; break;
                default: break;
            }
            if (t != Target::MaterialFloat) rest = rest.substr(0, rest.size() - 2);
        }
        Put(Binding{std::string(property), t, std::string(rest), std::move(curve), {}});
        return true;
    }
    Debug::LogWarning("[animation] clip '" + name + "': no built-in property '" + std::string(property) +
                      "'; curve ignored");
    return false;
}

void AnimationClip::SetCurve(std::string property, AnimationCurve curve, PropertySetter setter) {
    // The name serves only as the key for replacement; the setter decides what is written. Using a
    // built-in name such as "localScale.x" therefore replaces the built-in curve.
    Put(Binding{std::move(property), Target::Property, {}, std::move(curve), std::move(setter)});
}

void AnimationClip::Put(Binding binding) {
    // Bindings stay unique by property. A replacement takes over the old slot, so curves are
    // applied in the order their properties were first set.
    for (Binding& b : bindings_) {
        if (b.property == binding.property) {
            b = std::move(binding);
            return;
        }
    }
    bindings_.push_back(std::move(binding));
}

// Events stay, so length() falls back to the time of the last one.
void AnimationClip::ClearCurves() { bindings_.clear(); }

void AnimationClip::AddEvent(AnimationEvent event) {
    // NaN would break the ordering that the binary search below relies on, and an infinite time
    // would make length() infinite.
    if (!std::isfinite(event.time)) {
        Debug::LogWarning("[animation] clip '" + name + "': event " + event.functionName + " has no valid time; ignored");
        return;
    }
    if (event.time < 0.0f) event.time = 0.0f;
    auto it = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(it, std::move(event));
}

float AnimationClip::length() const {
    // Starting at 0 keeps the length from going negative when all keys lie before 0. With curves
    // ending at 1 and 1.5 and an event at 2, the result is 2.
    float len = 0.0f;
    for (const Binding& b : bindings_) len = std::max(len, b.curve.endTime());
    if (!events_.empty()) len = std::max(len, events_.back().time);
    return len;
}

void AnimationClip::SampleAnimation(GameObject& target, float time) const {
    Transform& t = target.transform();
    // Starts from the current values, because the whole vector is written back at the end and axes
    // without a curve must keep theirs.
    Vector3 pos = t.localPosition();
    Vector3 scale = t.localScale();
    bool movePos = false;
    bool moveScale = false;
    Material* material = nullptr;
    bool materialLooked = false;
    // Searches at most once per sample, and only if a material curve asks. A failed search is
    // remembered too, and the material curves are then skipped.
    auto mat = [&]() -> Material* {
        if (!materialLooked) {
            materialLooked = true;
            if (auto* r = target.GetComponent<MeshRenderer>()) material = r->material().get();
        }
        return material;
    };
    // Reads the colour, changes one channel and writes it back at once, so separate r and g curves
    // build on each other and channels without a curve keep their value.
    auto channel = [&](const Binding& b, int k, float v) {
        if (Material* m = mat()) {
            Color c = m->GetColor(b.materialProperty);
            (k == 0 ? c.r : k == 1 ? c.g : k == 2 ? c.b : c.a) = v;
            m->SetColor(b.materialProperty, c);
        }
    };
    for (const Binding& b : bindings_) {
        float v = b.curve.Evaluate(time);
        switch (b.target) {
            case Target::LocalPositionX: pos.x = v; movePos = true; break;
            case Target::LocalPositionY: pos.y = v; movePos = true; break;
            case Target::LocalPositionZ: pos.z = v; movePos = true; break;
            case Target::LocalScaleX: scale.x = v; moveScale = true; break;
            case Target::LocalScaleY: scale.y = v; moveScale = true; break;
            case Target::LocalScaleZ: scale.z = v; moveScale = true; break;
            case Target::MaterialFloat:
                if (Material* m = mat()) m->SetFloat(b.materialProperty, v);
                break;
            case Target::MaterialColorR: channel(b, 0, v); break;
            case Target::MaterialColorG: channel(b, 1, v); break;
            case Target::MaterialColorB: channel(b, 2, v); break;
            case Target::MaterialColorA: channel(b, 3, v); break;
            case Target::Property:
                if (b.setter) b.setter(target, v);
                break;
        }
    }
    if (movePos) t.SetLocalPosition(pos);
    if (moveScale) t.SetLocalScale(scale);
}

}  // namespace engine
