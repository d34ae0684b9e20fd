#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

/// An RGBA8 picture kept in memory; rows run bottom-up (row 0 is the bottom edge, as GL wants it).
class Texture {
public:
    Texture() = default;
    /// A picture of the given size, every pixel `fill`; sizes below 1 become 1.
    Texture(int width, int height, Color fill = Color::clear);

    int width() const { return width_; }
    int height() const { return height_; }
    /// Pixel (x, y) from the bottom-left; outside the picture reads clear.
    Color GetPixel(int x, int y) const;
    /// Outside the picture does nothing.
    void SetPixel(int x, int y, const Color& c);
    /// Four bytes per pixel, width * height pixels, bottom row first.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& mutablePixels() { ++version_; return pixels_; }
    /// Grows with every change, so a backend knows when to upload again.
    unsigned version() const { return version_; }
    /// Marks the pixels as changed after writing through mutablePixels() more than once.
    void Apply() { ++version_; }

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

private:
    int width_ = 1;
    int height_ = 1;
    std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(4, 0);
    unsigned version_ = 1;
};

/// The textures of the run, by name (content registers them at start-up).
class Textures {
public:
    /// Registers or replaces a texture under `name` (the texture's own name is set to it).
    static void Register(const std::string& name, std::shared_ptr<Texture> texture);
    /// The texture of that name, or nullptr with one log line.
    static std::shared_ptr<Texture> Find(std::string_view name);
    /// As Find, without the log line.
    static std::shared_ptr<Texture> TryFind(std::string_view name);
    /// Forgets every texture (tests).
    static void Clear();
};

}  // namespace engine
