#pragma once
#include <cstdint>
#include <functional>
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
    /// A picture of known size whose pixels `make` writes on first use (start-up stays cheap and a
    /// headless run that never reads them never pays for them). `make` gets width * height * 4 zeros.
    static std::shared_ptr<Texture> Lazy(int width, int height, std::function<void(std::vector<std::uint8_t>&)> make);

    int width() const { return width_; }
    int height() const { return height_; }
    /// Pixel (x, y) from the bottom-left; outside the picture reads clear.
    Color GetPixel(int x, int y) const;
    /// Outside the picture does nothing.
    void SetPixel(int x, int y, const Color& c);
    /// Four bytes per pixel, width * height pixels, bottom row first.
    const std::vector<std::uint8_t>& pixels() const { Realise(); return pixels_; }
    std::vector<std::uint8_t>& mutablePixels() { Realise(); ++version_; return pixels_; }
    /// False while the pixels of a lazy picture are still unmade.
    bool realised() const { return !make_ && !fill_; }
    /// Grows with every change, so a backend knows when to upload again.
    unsigned version() const { return version_; }
    /// Marks the pixels as changed after writing through mutablePixels() more than once.
    void Apply() { ++version_; }

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

private:
    void Realise() const;

    int width_ = 1;
    int height_ = 1;
    mutable std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(4, 0);
    // At most one of these is set until the pixels are first touched.
    mutable std::function<void(std::vector<std::uint8_t>&)> make_;
    mutable std::shared_ptr<const Color> fill_;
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
