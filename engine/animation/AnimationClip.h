#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/runtime/Message.h"

namespace engine {

class GameObject;

/// What a clip does when its time passes its length. Default defers to the Animation's own mode
/// (Once when that is Default too).
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

/// A call by name at a time of a clip, sent as a message to the animated object.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    MessageArg argument;
};

/// Curves over time on properties of one object, plus events. Built in code or at run time.
class AnimationClip {
public:
    /// Writes a sampled value to the animated object (a material colour channel, a float...).
    using PropertySetter = std::function<void(GameObject&, float)>;

    /// The built-in targets.
    enum class Target {
        LocalPositionX, LocalPositionY, LocalPositionZ, LocalScaleX, LocalScaleY, LocalScaleZ,
        MaterialFloat, MaterialColorR, MaterialColorG, MaterialColorB, MaterialColorA, Property
    };

    struct Binding {
        std::string property;
        Target target = Target::Property;
        std::string materialProperty;  // the shader property of the material targets
        AnimationCurve curve;
        PropertySetter setter;  // Target::Property only
    };

    AnimationClip() = default;
    explicit AnimationClip(std::string name) : name(std::move(name)) {}

    std::string name;
    WrapMode wrapMode = WrapMode::Default;

    /// Curves on "localPosition.x" / ".y" / ".z", "localScale.x" / ".y" / ".z", and on the first material
    /// of the object's MeshRenderer: "material.<float>" or "material.<colour>.r" / ".g" / ".b" / ".a".
    /// A second curve on the same property replaces the first. An unknown property is logged and
    /// ignored (false).
    bool SetCurve(std::string_view property, AnimationCurve curve);
    /// A curve on any property, written through `setter`; replaces a curve of the same name.
    void SetCurve(std::string property, AnimationCurve curve, PropertySetter setter);
    void ClearCurves();
    /// Keeps the events in time order (equal times in the order added).
    void AddEvent(AnimationEvent event);

    const std::vector<Binding>& bindings() const { return bindings_; }
    const std::vector<AnimationEvent>& events() const { return events_; }
    /// The time of the last key of any curve, or of the last event if that is later.
    float length() const;

    /// Applies every curve at `time` to `target`.
    void SampleAnimation(GameObject& target, float time) const;

private:
    void Put(Binding binding);
    std::vector<Binding> bindings_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
