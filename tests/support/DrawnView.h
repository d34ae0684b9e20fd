#pragma once
// What the cameras draw, for tests: the null backend with the render layer's query switched on.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/render/DrawnQuery.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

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

// What the last frame drew of `object`, or null.
inline const engine::DrawnItem* Drawn(const engine::GameObject* object) {
    for (const auto& item : engine::DrawnQuery::Last())
        if (item.object.get() == object) return &item;
    return nullptr;
}

// The middle of what was drawn: of its corners where it was drawn turned, else of its rectangle.
inline engine::Vector2 Centre(const engine::DrawnItem& item) {
    engine::Vector2 sum(0.0f);
    for (const engine::Vector2& p : item.screenVertices) sum += p;
    return item.screenVertices.empty() ? engine::Vector2(item.screenRect.center())
                                       : sum / static_cast<float>(item.screenVertices.size());
}

// Which way the picture's top points on screen, in degrees clockwise from straight up.
inline float PictureTurn(const engine::DrawnItem& item) {
    engine::Vector2 bottom(0.0f), top(0.0f);
    for (size_t i = 0; i < item.vertexUvs.size(); ++i) {
        if (item.vertexUvs[i] == engine::Vector2(0, 0)) bottom = item.screenVertices[i];
        if (item.vertexUvs[i] == engine::Vector2(0, 1)) top = item.screenVertices[i];
    }
    const engine::Vector2 up = top - bottom;
    return std::atan2(up.x, up.y) * 57.29578f;
}

// Left to right, as the eye reads a row.
inline std::vector<engine::DrawnItem> LeftToRight(std::vector<engine::DrawnItem> items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const engine::DrawnItem& a, const engine::DrawnItem& b) { return a.screenRect.x < b.screenRect.x; });
    return items;
}

// The bottom edge on the screen of a drawn panel picture's title band (the blue head above its
// dark body), read from the picture: up from the body, whose top 30% holds the band, to the first
// blue row.
inline std::optional<float> PanelBandBottom(const engine::DrawnItem& panel) {
    if (!panel.texture) return std::nullopt;
    const engine::Texture& t = *panel.texture;
    const int x = t.width() / 10;  // clear of the rounded corner and the band's text
    int row = t.height() * 7 / 10;
    while (row < t.height() && t.GetPixel(x, row).b <= 0.45f) ++row;
    if (row >= t.height()) return std::nullopt;
    return panel.screenRect.y + static_cast<float>(row) / static_cast<float>(t.height()) * panel.screenRect.height;
}

}  // namespace testsupport
