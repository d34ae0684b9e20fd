#pragma once
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class Camera;
class MeshRenderer;
class TrailRenderer;
class ParticleEmitter;
class ScreenImage;
class ScreenText;

/// What one frame draws, gathered by the engine so every backend sees the same scene.
struct RenderFrame {
    /// Enabled cameras in drawing order.
    std::vector<Camera*> cameras;
    /// Drawn renderers (culling per camera is the backend's job, with Camera::Sees).
    std::vector<MeshRenderer*> meshes;
    std::vector<TrailRenderer*> trails;
    std::vector<ParticleEmitter*> particles;
    /// The screen layer, back to front (ascending depth, then creation).
    struct ScreenItem {
        ScreenImage* image = nullptr;
        ScreenText* text = nullptr;
    };
    std::vector<ScreenItem> screen;
};

/// Draws frames. The null backend draws nothing; the GL one draws into the window.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Draw(const RenderFrame& frame) = 0;
    /// The last frame drawn as a picture (bottom row first); false when the backend has no pixels.
    virtual bool ReadPixels(Texture& out) { return false; }
    /// False for a backend that ignores what it is given, so the frame need not be gathered.
    virtual bool needsFrames() const { return true; }
};

class NullRenderBackend final : public RenderBackend {
public:
    void Draw(const RenderFrame&) override {}
    bool needsFrames() const override { return false; }
};

}  // namespace engine
