// Track design helper: reads the five track files and prints, per track and direction, the centre
// line's length and tightest radius, how close unrelated parts of the road come, the lap estimate
// with the starting car, and speed factors matched to the corners (a starting point for the table
// in vehicle/WayPointsSpeedFactor.cpp).
//
// Not part of the build; after building the game library:
//   g++ -std=c++20 -DGLM_FORCE_CTOR_INIT -DTORVANE_SOURCE_DIR=\"$PWD\" -I. -isystem /usr/include/bullet \
//       tools/TrackDesign.cpp build/libgame.a build/libengine.a \
//       -lBulletDynamics -lBulletCollision -lLinearMath -o build/track_design && build/track_design
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/track/TrackData.h"
#include "content/track/TrackGeometry.h"
#include "content/track/TrackLapEstimate.h"
#include "core/GameManager.h"
#include "vehicle/WayPointsSpeedFactor.h"

using engine::Vec3;
using engine::Vector3;

namespace {

constexpr float kLateralGrip = 20.0f;           // m/s^2 an arcade car holds in a corner
constexpr float kReferenceTop = 200.0f / 3.6f; // the starting car's top speed, m/s

// Factors from the tightest curvature on the way to each waypoint, lowered ahead of slower ones.
std::vector<float> CornerFactors(const TrackGeometry& g, const TrackLines& lines, int direction) {
    const int n = static_cast<int>(lines.stations.size());
    const float sign = direction == 0 ? 1.0f : -1.0f;
    std::vector<float> corner(n, 1.0f);
    for (int i = 0; i < n; ++i) {
        const float a = lines.stations[(i + n - 1) % n];
        const float span = g.Wrap(sign * (lines.stations[i] - a));
        float most = 0.0f;
        for (float s = 0.0f; s <= span; s += 1.0f) most = std::max(most, std::fabs(g.At(a + sign * s).curvature));
        const float radius = most > 0.0f ? 1.0f / most : 1.0e6f;
        const float f = std::sqrt(kLateralGrip * radius) / kReferenceTop;
        corner[i] = std::clamp(std::round(f * 20.0f) / 20.0f, 0.5f, 1.0f);
    }
    std::vector<float> out(n);
    for (int i = 0; i < n; ++i) out[i] = std::min(corner[i], corner[(i + 1) % n] + 0.1f);
    return out;
}

// Closest approach of two stretches of road more than 150 m apart along the track, minus both half widths.
float Clearance(const TrackGeometry& g) {
    float worst = 1.0e9f;
    const int n = g.sampleCount();
    const float step = g.length() / static_cast<float>(n);
    const int skip = static_cast<int>(150.0f / step);
    for (int a = 0; a < n; a += 2)
        for (int b = a + skip; b < n && b < a + n - skip; b += 2) {
            const auto fa = g.SampleFrame(a);
            const auto fb = g.SampleFrame(b);
            const Vector3 d(fa.position.x - fb.position.x, 0.0f, fa.position.z - fb.position.z);
            worst = std::min(worst, Vec3::Magnitude(d) - 0.5f * (fa.width + fb.width));
        }
    return worst;
}

}  // namespace

int main(int argc, char** argv) {
    const bool rows = argc > 1 && std::string(argv[1]) == "--rows";
    const bool detail = argc > 1 && std::string(argv[1]) == "--detail";
    for (int t = 0; t < GameManager::TRACK_COUNT; ++t) {
        const TrackData data = LoadTrackData(t, GameManager::trackName[t]);
        const TrackGeometry g(data);
        Vector3 lo(1e9f), hi(-1e9f);
        for (int k = 0; k < g.sampleCount(); ++k) {
            lo = glm::min(lo, g.SampleFrame(k).position);
            hi = glm::max(hi, g.SampleFrame(k).position);
        }
        std::printf("%s: length %.0f m, tightest radius %.1f m, clearance %.1f m, x %.0f..%.0f, y %.1f..%.1f, z %.0f..%.0f\n",
                    data.name.c_str(), g.length(), g.MinimumRadius(), Clearance(g), lo.x, hi.x, lo.y, hi.y, lo.z, hi.z);
        for (int d = 0; d < 2; ++d) {
            std::vector<std::string> problems;
            const TrackLines lines = BuildTrackLines(g, data, d, problems);
            for (const auto& p : problems) std::printf("  problem: %s\n", p.c_str());
            const auto factors = CornerFactors(g, lines, d);
            const auto& table = WayPointsSpeedFactor(t, d);
            std::printf("  %s: %zu waypoints, median %.0f m, fast %.0f m, slow %.0f m; lap %.1f s (matched factors), "
                        "%.1f s (table)\n",
                        d == 0 ? "forward" : "reversed", lines.median.size(), LineLength(lines.median),
                        LineLength(lines.fast), LineLength(lines.slow),
                        EstimateLapSeconds(lines.median, factors, 200.0f),
                        EstimateLapSeconds(lines.median, table, 200.0f));
            if (detail) {
                for (size_t i = 0; i < factors.size(); ++i) {
                    const auto f = g.At(lines.stations[i]);
                    std::printf("    %3zu at %6.0f m  radius %7.0f  factor %.2f  table %.2f\n", i, lines.stations[i],
                                std::fabs(f.curvature) > 1e-5f ? 1.0f / std::fabs(f.curvature) : 99999.0f,
                                static_cast<double>(factors[i]), static_cast<double>(WayPointsSpeedFactorAt(t, d, static_cast<int>(i))));
                }
            }
            if (rows) {
                std::printf("  {");
                for (size_t i = 0; i < factors.size(); ++i)
                    std::printf("%s%.2gf", i ? ", " : "", static_cast<double>(factors[i]));
                std::printf("},\n");
            }
        }
    }
    return 0;
}
