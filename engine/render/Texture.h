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
    std::vector<std::uint8_t>& mutablePixels() { Realise(); Dirty(); return pixels_; }
    /// False while the pixels of a lazy picture are unmade (or released again).
    bool realised() const { return made_; }
    /// Frees the pixels when they can be made again exactly (a lazy or filled picture not written
    /// to since), so a backend that has uploaded them keeps no second copy; the next read re-makes
    /// them. Returns whether the pixels were freed. The version does not change.
    bool Release();
    /// Grows with every change, so a backend knows when to upload again.
    unsigned version() const { return version_; }
    /// Marks the pixels as changed after writing through mutablePixels() more than once.
    void Apply() { Dirty(); }

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

private:
    void Realise() const;
    // Written pixels no longer follow from the maker, so it is dropped and the pixels kept.
    void Dirty() {
        Realise();  // the pixels are the only copy from here on
        make_ = nullptr;
        fill_.reset();
        ++version_;
    }

    int width_ = 1;
    int height_ = 1;
    mutable std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(4, 0);
    // At most one of these is set while the pixels still follow from it (until the first write).
    std::function<void(std::vector<std::uint8_t>&)> make_;
    std::shared_ptr<const Color> fill_;
    mutable bool made_ = true;
    unsigned version_ = 1;
};

/// The next smaller level of an RGBA8 picture: max(1, width / 2) by max(1, height / 2), each pixel
/// the rounded mean of the 2x2 block it covers (an odd last row or column is left out, as GL does).
std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& rgba, int width, int height);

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
