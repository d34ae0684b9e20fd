/*
 * Draws repeatable numbers from one shared state that every draw advances, so the order of calls
 * matters as much as the seed.
 */
#include "engine/runtime/Random.h"

namespace engine {

namespace {
std::uint64_t state = 0x9E3779B97F4A7C15ull;

// splitmix64: small, fast and the same on every platform.
std::uint64_t Mix(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(int seed) { state = static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) * 0x2545F4914F6CDD1Dull + 1; }

std::uint64_t Random::Next() { return Mix(state); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow an int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

// Keeps the top 24 bits and divides by the largest 24-bit value, so 1.0 can come up.
float Random::value() { return static_cast<float>((Next() >> 40) / static_cast<double>((1ull << 24) - 1)); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace engine
