#pragma once
// What the cameras draw, for tests: the null backend with the render layer's query switched on.
#include <algorithm>
#include <vector>

#include "engine/render/DrawnQuery.h"
#include "engine/render/RenderSystem.h"

namespace testsupport {

class WatchDrawn {
public:
    WatchDrawn() {
        engine::RenderSystem::Install(nullptr);
        engine::DrawnQuery::SetRecording(true);
    }
    ~WatchDrawn() { engine::RenderSystem::Reset(); }
    WatchDrawn(const WatchDrawn&) = delete;
    WatchDrawn& operator=(const WatchDrawn&) = delete;
};

// Left to right, as the eye reads a row.
inline std::vector<engine::DrawnItem> LeftToRight(std::vector<engine::DrawnItem> items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const engine::DrawnItem& a, const engine::DrawnItem& b) { return a.screenRect.x < b.screenRect.x; });
    return items;
}

}  // namespace testsupport
