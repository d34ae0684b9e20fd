/*
 * Plays animation clips. Attached players sit in one shared list, and the frame's animate hook
 * walks it through SampleAll, which makes the automatic start when it is due and then calls
 * Advance. Advance moves the clip's time, samples the clip onto the object and sends the events
 * passed on the way. Event handlers may call back into Play, Stop, AddClip or RemoveClip, so each
 * start and stop raises generation_, and Advance compares it after each message.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Message.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {
// Holds Refs, not raw pointers: the entry of a destroyed player tests false, which lets SampleAll
// skip it and sweep it out afterwards.
std::vector<Ref<Animation>>& Players() {
    static std::vector<Ref<Animation>> players;
    return players;
}

// A frame never fires more than this many loop cycles of events (a huge time scale on a short clip).
constexpr long kMaxCyclesPerPass = 1000;

// One firing of an event: at is the unwrapped playback time, index the place in the clip's events.
// A cyclic clip can list the same index several times in one pass.
struct Due {
    double at;
    size_t index;
};
}  // namespace

void Animation::InstallHook() {
    // Set only while the slot is empty, so attaching more players never overwrites a hook already
    // in place.
    if (!Application::hooks().animate) Application::hooks().animate = &Animation::SampleAll;
}

void Animation::OnAttach() {
    InstallHook();
    Players().push_back(Ref<Animation>(this));
}

void Animation::OnRemove() {
    auto& p = Players();
    p.erase(std::remove_if(p.begin(), p.end(), [this](const Ref<Animation>& r) { return !r || r.get() == this; }),
            p.end());
}

const Animation::Entry* Animation::Find(std::string_view name) const {
    for (const Entry& e : clips_)
        if (e.name == name) return &e;
    return nullptr;
}

void Animation::AddClip(const AnimationClip& clip, std::string newName) {
    // The stop has to come first: current_ would otherwise keep the old copy playing, and
    // Play(newName) would return early as already playing without picking up the new one.
    if (currentName_ == newName) Stop();
    auto copy = std::make_shared<AnimationClip>(clip);
    copy->name = newName;
    for (Entry& e : clips_) {
        if (e.name == newName) {
            e.clip = std::move(copy);
            return;
        }
    }
    clips_.push_back(Entry{std::move(newName), std::move(copy)});
}

void Animation::RemoveClip(std::string_view name) {
    if (currentName_ == name) Stop();
    clips_.erase(std::remove_if(clips_.begin(), clips_.end(), [&](const Entry& e) { return e.name == name; }),
                 clips_.end());
}

AnimationClip* Animation::GetClip(std::string_view name) const {
    const Entry* e = Find(name);
    return e ? e->clip.get() : nullptr;
}

bool Animation::Play() {
    if (clip.empty()) {
        Debug::LogWarning("[animation] '" + gameObject().name() + "' has no default clip to play");
        return false;
    }
    return Play(clip);
}

bool Animation::Play(std::string_view name) {
    const Entry* e = Find(name);
    if (!e) {
        Debug::LogWarning("[animation] '" + gameObject().name() + "' has no clip '" + std::string(name) + "'");
        return false;
    }
    // Repeated calls for the playing clip end here with time_ and generation_ untouched. To
    // restart a clip, call Stop first.
    if (playing_ && currentName_ == name) return true;
    current_ = e->clip;
    currentName_ = e->name;
    time_ = 0.0;
    playing_ = true;
    fresh_ = true;
    // When Play is called from an event handler, this makes the Advance that sent the event drop
    // its remaining ones.
    ++generation_;
    return true;
}

void Animation::Stop() {
    autoPlayed_ = true;  // a stop before the first frame also calls off the automatic start
    playing_ = false;
    fresh_ = false;
    time_ = 0.0;
    current_.reset();
    currentName_.clear();
    ++generation_;
}

void Animation::Stop(std::string_view name) {
    if (currentName_ == name) Stop();
}

bool Animation::IsPlaying(std::string_view name) const { return playing_ && currentName_ == name; }

// The clip's own mode wins, then the player's, then Once, so Default never reaches the switch in
// Advance.
WrapMode Animation::EffectiveMode(const AnimationClip& c) const {
    WrapMode m = c.wrapMode != WrapMode::Default ? c.wrapMode : wrapMode;
    return m == WrapMode::Default ? WrapMode::Once : m;
}

void Animation::Advance(float deltaTime) {
    if (!playing_ || !current_) return;
    std::shared_ptr<AnimationClip> c = current_;  // survives a RemoveClip from an event
    const unsigned generation = generation_;
    const WrapMode mode = EffectiveMode(*c);
    const double length = c->length();

    const bool includeStart = fresh_;
    const double prev = time_;
    // The first pass adds no time, so the clip's opening pose is shown. Zero, negative and
    // non-finite steps leave the time where it is.
    if (!fresh_ && std::isfinite(deltaTime) && deltaTime > 0.0f) time_ += deltaTime;
    fresh_ = false;
    const double now = time_;

    double local = now;
    // time_ keeps growing across cycles; only local is folded into the clip. With length 2 and now
    // 3.5, Loop samples at 1.5, PingPong at 0.5 on its way back, and the other modes hold at 2.
    switch (mode) {
        case WrapMode::Loop: local = length > 0.0 ? std::fmod(now, length) : 0.0; break;
        case WrapMode::PingPong: local = Mathf::PingPong(static_cast<float>(now), static_cast<float>(length)); break;
        default: local = std::min(now, length); break;
    }
    c->SampleAnimation(gameObject(), static_cast<float>(local));

    // Events whose (unwrapped) time lies in (prev, now], in time order; [prev, now] on the first pass.
    std::vector<Due> due;
    const auto& events = c->events();
    // The open lower end keeps an event that lay exactly on the previous pass's now from firing
    // twice.
    auto inWindow = [&](double at) { return (at > prev || (includeStart && at >= prev)) && at <= now; };
    const bool cyclic = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && length > 0.0;
    if (!cyclic) {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].time <= length && inWindow(events[i].time)) due.push_back({events[i].time, i});
    } else {
        // A PingPong cycle runs there and back. With length 2 the period is 4, and an event at 0.5
        // fires at 0.5 and again at 4 - 0.5 = 3.5.
        const double period = mode == WrapMode::PingPong ? 2.0 * length : length;
        long first = static_cast<long>(std::floor(prev / period));
        long last = static_cast<long>(std::floor(now / period));
        // After a huge step only the latest cycles are walked; events of the earlier ones are
        // skipped, not postponed.
        if (last - first > kMaxCyclesPerPass) first = last - kMaxCyclesPerPass;
        for (long k = first; k <= last; ++k) {
            const double base = static_cast<double>(k) * period;
            for (size_t i = 0; i < events.size(); ++i) {
                const double e = events[i].time;
                if (mode == WrapMode::Loop) {
                    if (inWindow(base + e)) due.push_back({base + e, i});
                } else {
                    if (inWindow(base + e)) due.push_back({base + e, i});
                    const double back = base + period - e;  // the same event on the way back
                    // The first two tests prevent double firing: an event at the far end has the
                    // same time both ways, and one at 0 would return exactly at the start of the
                    // next cycle, which lists it itself.
                    if (back != base + e && back < base + period && inWindow(back)) due.push_back({back, i});
                }
            }
        }
        // On the way back the events come in reverse, so the list is not yet in time order.
        std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    }

    // Both handles are tested before generation_ is read, because after a handler has destroyed
    // this player its members must not be touched.
    Ref<Animation> self(this);
    Ref<GameObject> object(&gameObject());
    for (const Due& d : due) {
        const AnimationEvent& ev = events[d.index];
        SendMessage(object.get(), ev.functionName, ev.argument);
        // A handler may stop or replace the clip, or destroy the player: the rest is dropped then.
        if (!self || !object || generation_ != generation) return;
    }

    // Ending after the events lets one at the very end still fire, with isPlaying() true inside
    // its handler. ClampForever does not end here: it stays playing and holds the last pose.
    if (mode == WrapMode::Once && now >= length && generation_ == generation) {
        playing_ = false;
        time_ = 0.0;
        current_.reset();
        currentName_.clear();
        ++generation_;
    }
}

void Animation::SampleAll() {
    std::vector<Ref<Animation>> players = Players();  // handlers may add or remove players
    const float dt = Time::deltaTime();
    for (const Ref<Animation>& r : players) {
        Animation* a = r.get();
        if (!a || a->dying_ || !a->enabled) continue;
        if (!a->gameObject().activeInHierarchy()) continue;
        if (!a->autoPlayed_) {
            // Marked even when nothing starts, so the automatic start gets a single try: a clip
            // added after this pass needs an explicit Play.
            a->autoPlayed_ = true;
            if (a->playAutomatically && !a->clip.empty() && !a->playing_ && a->Find(a->clip)) a->Play();
        }
        a->Advance(dt);
    }
    auto& p = Players();
    p.erase(std::remove_if(p.begin(), p.end(), [](const Ref<Animation>& r) { return !r; }), p.end());
}

}  // namespace engine
