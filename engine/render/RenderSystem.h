#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {
class MeshRenderer;
}

namespace engine {

/// The render step of the frame: renderer visibility from the cameras' frusta, trail and particle
/// simulation, then the backend's drawing of the cameras and the screen layer.
class RenderSystem {
public:
    /// Installs the backend and puts the render step into the frame hooks (nullptr: the null backend).
    static void Install(std::unique_ptr<RenderBackend> backend);
    static RenderBackend* backend();
    /// The render step itself (what the frame hook calls).
    static void RenderStep();
    /// Gathers what this frame draws (the screen layer sorted by depth).
    static RenderFrame Gather();
    /// Recomputes every MeshRenderer's isVisible from the enabled cameras.
    static void UpdateVisibility(const RenderFrame& frame);
    /// False when nothing this run looks at a whole frame (the null backend, no screenshot asked
    /// for, no record of what is drawn): the render step then skips gathering and culling, and
    /// only the renderers whose isVisible has been read are kept up to date.
    static bool PreparesFrames();
    /// Whether some enabled camera sees the renderer now (what UpdateVisibility would say).
    static bool SeenNow(const MeshRenderer& renderer);
    /// Render steps run so far.
    static unsigned long long stepCount();
    /// After the next frame is drawn, its picture is written to `path` (WritePicture); with `atQuit`, the
    /// frame drawn once the program was asked to quit is the one written instead.
    static void RequestScreenshot(std::string path, bool atQuit = false);
    /// True once the requested picture has been written.
    static bool screenshotWritten();
    /// Called after each drawn frame (the window presents here).
    static inline std::function<void()> afterDraw;
    /// Drops the backend and the frame hook (tests).
    static void Reset();

private:
    static void UpdateWatchedVisibility();
};

/// Writes the picture as JPEG when `path` ends in .jpg or .jpeg, else as an 8-bit RGBA PNG; false
/// (with a log line) when the file cannot be written.
bool WritePicture(const Texture& picture, const std::string& path);

}  // namespace engine
