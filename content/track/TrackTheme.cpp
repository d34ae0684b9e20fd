/*
 * Keeps the five track looks in one constant table and hands out references into it, so callers
 * share an entry and cannot change it.
 */
#include "content/track/TrackTheme.h"

#include <algorithm>
#include <array>

namespace {

using Land = TrackTheme::Land;

const std::array<TrackTheme, 5> kThemes{{
    {Land::Park, {0.20f, 0.40f, 0.78f, 1}, {0.72f, 0.81f, 0.90f, 1}, 0.0016f, {0.36f, 0.56f, 0.25f, 1}},
    {Land::City, {0.33f, 0.47f, 0.70f, 1}, {0.80f, 0.81f, 0.83f, 1}, 0.0022f, {0.42f, 0.46f, 0.38f, 1}},
    {Land::Desert, {0.26f, 0.48f, 0.80f, 1}, {0.94f, 0.82f, 0.64f, 1}, 0.0013f, {0.82f, 0.67f, 0.45f, 1}},
    {Land::Alpine, {0.22f, 0.38f, 0.66f, 1}, {0.76f, 0.83f, 0.90f, 1}, 0.0019f, {0.26f, 0.43f, 0.24f, 1}},
    {Land::Coast, {0.22f, 0.20f, 0.45f, 1}, {0.98f, 0.64f, 0.42f, 1}, 0.0017f, {0.40f, 0.47f, 0.27f, 1}},
}};

}  // namespace

// An index of -1 gives the Park entry and 9 the Coast entry; the upper bound must follow the
// table's size.
const TrackTheme& ThemeOf(int track) { return kThemes[static_cast<std::size_t>(std::clamp(track, 0, 4))]; }
