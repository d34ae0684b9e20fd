#pragma once
// A window screenshot read back for tests: RGBA pixels, addressed from the bottom-left as the
// screen is. The stb_image implementation lives in RenderWindowTest.cpp.
#include <stb_image.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/HeadlessWorld.h"

namespace testsupport {

// A PNG path of this process's own in the temporary folder.
inline std::filesystem::path TempPng(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".png");
}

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
    // Draws the next two frames of `world` and reads the second back; false when no picture came.
    bool Shoot(HeadlessWorld& world, const std::string& name) {
        const auto path = TempPng(name);
        engine::RenderSystem::RequestScreenshot(path.string());
        world.Step(2);
        const bool ok = engine::RenderSystem::screenshotWritten() && Load(path.string());
        std::filesystem::remove(path);
        return ok;
    }
    engine::Color ColorAt(float sx, float sy) const {
        const unsigned char* p = At(sx, sy);
        return engine::Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f);
    }
};

}  // namespace testsupport
