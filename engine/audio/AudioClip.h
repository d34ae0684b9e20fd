#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Mono PCM samples at a sample rate; immutable once made, shared by the sources that play it.
class AudioClip {
public:
    /// From float samples in -1..1 (values outside are clipped); a rate below 1 counts as 1.
    static std::shared_ptr<AudioClip> FromFloat(std::string name, const std::vector<float>& samples, int sampleRate);
    static std::shared_ptr<AudioClip> FromPcm16(std::string name, std::vector<std::int16_t> samples, int sampleRate);
    /// A clip of `samples` float samples that `make` produces the first time the samples are read;
    /// its count, length and rate answer without making them. Samples `make` makes past the count
    /// are dropped and missing ones are silence, with a logged error, so the count always holds.
    static std::shared_ptr<AudioClip> Lazy(std::string name, int samples, std::function<std::vector<float>()> make,
                                           int sampleRate);

    const std::string& name() const { return name_; }
    /// Samples per second.
    int frequency() const { return frequency_; }
    int samples() const { return samples_; }
    /// Seconds.
    float length() const { return static_cast<float>(samples_) / static_cast<float>(frequency_); }
    /// Safe to call from several threads (a warm-up thread may be making it meanwhile).
    const std::vector<std::int16_t>& data() const {
        if (!made_.load(std::memory_order_acquire)) Realise();
        return data_;
    }
    /// False while a lazy clip's samples are still unmade.
    bool realised() const { return made_.load(std::memory_order_acquire); }
    /// Unique for the run, so a backend can cache per clip without trusting addresses.
    std::uint64_t serial() const { return serial_; }

private:
    AudioClip(std::string name, std::vector<std::int16_t> data, int sampleRate);
    void Realise() const;
    std::string name_;
    mutable std::vector<std::int16_t> data_;
    mutable std::function<std::vector<float>()> make_;
    mutable std::once_flag once_;
    mutable std::atomic<bool> made_{true};
    int frequency_;
    int samples_;
    std::uint64_t serial_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

/// The clips registered by name at start-up; they live for the run.
class AudioClips {
public:
    /// Registers (or replaces) the clip under `name`.
    static void Register(std::string name, std::shared_ptr<AudioClip> clip);
    /// The clip, or empty with one logged warning for an unknown name.
    static std::shared_ptr<AudioClip> Find(std::string_view name);
    static bool IsRegistered(std::string_view name);
    static std::vector<std::string> RegisteredNames();
    static void ClearRegistry();
};

}  // namespace engine
