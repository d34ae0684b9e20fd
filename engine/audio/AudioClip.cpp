/*
 * Makes audio clips from float or 16-bit samples, or from a function that runs only when the
 * samples are needed, and keeps a registry of clips by name. Float input passes through ToPcm, so
 * clips hold 16-bit data whatever their source. A lazy clip states its sample count up front, and
 * Realise later makes the data fit that count.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <string>

#include "engine/runtime/Debug.h"

namespace engine {

namespace {
// Atomic, so clips constructed on different threads still get distinct serials.
std::atomic<std::uint64_t> g_nextSerial{1};

// std::less<> lets find take a string_view without building a string first.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
    return clips;
}
}  // namespace

// Members initialise in declaration order, so data_ must be declared before samples_, which reads
// its size. A rate below 1 becomes 1, which keeps the frequency usable as a divisor.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> data, int sampleRate)
    : name_(std::move(name)),
      data_(std::move(data)),
      frequency_(std::max(sampleRate, 1)),
      samples_(static_cast<int>(data_.size())),
      serial_(g_nextSerial++) {}

namespace {
// Nearest, halves away from zero (as lround) for |x| <= 32767: the fraction a truncation leaves is
// exact in a float of that size, so comparing it with a half decides as lround does.
std::int16_t RoundToSample(float x) {
    // The cast truncates towards zero, so rest carries the sign of x: 16383.5 leaves 0.5 and
    // becomes 16384, and -16383.5 becomes -16384.
    int whole = static_cast<int>(x);
    const float rest = x - static_cast<float>(whole);
    if (rest >= 0.5f) ++whole;
    else if (rest <= -0.5f) --whole;
    return static_cast<std::int16_t>(whole);
}

std::vector<std::int16_t> ToPcm(const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        float s = samples[i];
        // Must come before the clamp, which lets NaN through. Infinities become silence too, not
        // full volume.
        if (!std::isfinite(s)) s = 0.0f;
        s = std::clamp(s, -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: 1 gives 32767 and -1 gives -32767.
        pcm[i] = RoundToSample(s * 32767.0f);
    }
    return pcm;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, const std::vector<float>& samples, int sampleRate) {
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), ToPcm(samples), sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::Lazy(std::string name, int samples, std::function<std::vector<float>()> make,
                                           int sampleRate) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name), {}, sampleRate));
    // The count is set without running make, so a caller can know the clip's length before any
    // samples exist. A negative count becomes 0.
    clip->samples_ = std::max(samples, 0);
    clip->make_ = std::move(make);
    clip->made_.store(false, std::memory_order_release);
    return clip;
}

void AudioClip::Realise() const {
    // Threads arriving together wait here until one of them has made the data. Only clips from
    // Lazy have a make_ to run; on a clip built from samples this would replace its data with
    // silence.
    std::call_once(once_, [this] {
        // Moved into a local so that whatever the function captured is released once the samples
        // are made.
        auto make = std::move(make_);
        make_ = nullptr;
        std::vector<float> samples = make ? make() : std::vector<float>{};
        if (samples.size() != static_cast<size_t>(samples_)) {
            Debug::LogError("[audio] clip '" + name_ + "' made " + std::to_string(samples.size()) + " samples for " +
                            std::to_string(samples_) + "; kept to " + std::to_string(samples_));
            // With 100 announced, 90 made samples gain 10 of silence, and 120 lose their last 20.
            samples.resize(static_cast<size_t>(samples_), 0.0f);
        }
        data_ = ToPcm(samples);
        // Stored after data_ is filled, so a thread that sees true through an acquire load also
        // sees the finished samples.
        made_.store(true, std::memory_order_release);
    });
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, std::vector<std::int16_t> samples, int sampleRate) {
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), sampleRate));
}

void AudioClips::Register(std::string name, std::shared_ptr<AudioClip> clip) {
    if (!clip) {
        Debug::LogWarning("[audio] clip '" + name + "' registered empty; ignored");
        return;
    }
    // An existing name gets the new clip; the old one lives on while others still hold it.
    Registry()[std::move(name)] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioClips::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    if (it == r.end()) {
        Debug::LogWarning("[audio] unknown clip '" + std::string(name) + "'");
        return nullptr;
    }
    return it->second;
}

// Unlike Find, this logs nothing for an unknown name, so it suits a mere check.
bool AudioClips::IsRegistered(std::string_view name) { return Registry().find(name) != Registry().end(); }

std::vector<std::string> AudioClips::RegisteredNames() {
    std::vector<std::string> names;
    for (auto& [n, c] : Registry()) names.push_back(n);
    return names;
}

void AudioClips::ClearRegistry() { Registry().clear(); }

}  // namespace engine
