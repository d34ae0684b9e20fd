#pragma once
#include <cstdint>

namespace engine {

/// The game's one random generator; seeded with an integer so runs repeat.
class Random {
public:
    static void InitState(int seed);
    /// An integer in [min, max); an empty range gives min.
    static int Range(int min, int max);
    /// A float in [min, max] (bounds in either order).
    static float Range(float min, float max);
    /// A float in [0, 1].
    static float value();

private:
    static std::uint64_t Next();
};

}  // namespace engine
