#pragma once
// A window screenshot read back for tests: RGBA pixels, addressed from the bottom-left as the
// screen is. The stb_image implementation lives in RenderWindowTest.cpp.
#include <stb_image.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace testsupport {

struct ScreenPicture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;

    bool Load(const std::string& path) {
        int n = 0;
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!data) return false;
        px.assign(data, data + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(data);
        return true;
    }
    // PNG rows run from the top; screen points from the bottom.
    const unsigned char* At(float sx, float sy) const {
        int x = std::clamp(static_cast<int>(sx), 0, w - 1), y = std::clamp(h - 1 - static_cast<int>(sy), 0, h - 1);
        return &px[(static_cast<std::size_t>(y) * w + x) * 4];
    }
    engine::Color ColorAt(float sx, float sy) const {
        const unsigned char* p = At(sx, sy);
        return engine::Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f);
    }
};

}  // namespace testsupport
