#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/object/Component.h"

namespace engine {

/// Legacy clip player: named clips on one object, one playing at a time, sampled once a frame in
/// scaled game time (after the timed routines, before LateUpdate).
class Animation : public Component {
public:
    /// Name of the clip that Play() and playAutomatically use.
    std::string clip;
    /// Plays `clip` the first time the object is active at a sampling pass.
    bool playAutomatically = true;
    /// Wrap mode of clips whose own mode is Default.
    WrapMode wrapMode = WrapMode::Default;
    /// A switched-off player neither samples nor advances.
    bool enabled = true;

    /// Adds a copy of `clip` under `newName`, replacing (and stopping) a clip of that name.
    void AddClip(const AnimationClip& clip, std::string newName);
    /// Adds a copy under the clip's own name.
    void AddClip(const AnimationClip& clip) { AddClip(clip, clip.name); }
    /// Removes the clip; stops it first when it plays. An unknown name does nothing.
    void RemoveClip(std::string_view name);
    /// The clip stored under `name`, or nullptr; valid until it is removed or replaced.
    AnimationClip* GetClip(std::string_view name) const;
    int GetClipCount() const { return static_cast<int>(clips_.size()); }

    /// Plays the default clip (`clip`); false when there is none.
    bool Play();
    /// Plays a clip from its start, stopping any other; a clip already playing continues.
    /// False (and a log line) for an unknown name.
    bool Play(std::string_view name);
    /// Stops whatever plays and rewinds it; the object keeps its last sampled pose.
    void Stop();
    /// Stops the clip when it is the one playing.
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const { return playing_; }
    /// Time into the playing clip (unwrapped), 0 when stopped.
    float time() const { return static_cast<float>(time_); }

    /// Samples every live player by this frame's scaled deltaTime (the frame's animate hook).
    static void SampleAll();
    /// Puts SampleAll into the frame's animate hook (done by the first Animation attached).
    static void InstallHook();

protected:
    void OnAttach() override;
    void OnRemove() override;

private:
    struct Entry {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
    };
    void Advance(float deltaTime);
    WrapMode EffectiveMode(const AnimationClip& c) const;
    const Entry* Find(std::string_view name) const;

    std::vector<Entry> clips_;
    std::shared_ptr<AnimationClip> current_;
    std::string currentName_;
    double time_ = 0.0;
    bool playing_ = false;
    bool fresh_ = false;  // started since the last pass: sample at 0, events at 0 included
    bool autoPlayed_ = false;
    unsigned generation_ = 0;  // changes on every Play/Stop, so a pass can tell an event changed things
};

}  // namespace engine
