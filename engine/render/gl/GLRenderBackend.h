#pragma once
#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

/// Draws the frame with OpenGL 3.3 core into the current context: each camera's layers into its
/// viewport (opaque, then blended back to front, then trails and particles), then the screen layer.
/// Needs a current GL context for its whole life.
class GLRenderBackend final : public RenderBackend {
public:
    GLRenderBackend();
    ~GLRenderBackend() override;
    /// False when the shaders could not be built (the reason is logged).
    bool ok() const;
    void Draw(const RenderFrame& frame) override;
    bool ReadPixels(Texture& out) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
