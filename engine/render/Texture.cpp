/*
 * Holds RGBA8 pictures in memory and finds them by name. Pixels are made on the first read, from a
 * fill colour or a maker function, and Release can free them again while that source is kept. The
 * first write drops the source and raises the version, after which the pixels are the sole copy.
 * HalfSize builds the smaller levels for backends that upload them.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <map>

#include "engine/runtime/Debug.h"

namespace engine {

namespace {
// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The transparent comparator lets TryFind look up a string_view without building a string.
std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> r;
    return r;
}
}  // namespace

Texture::Texture(int width, int height, Color fill)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    // Big pictures are often written over at once; the fill waits for the first touch.
    fill_ = std::make_shared<const Color>(fill);
    made_ = false;
}

std::shared_ptr<Texture> Texture::Lazy(int width, int height, std::function<void(std::vector<std::uint8_t>&)> make) {
    auto t = std::make_shared<Texture>(width, height);
    // The constructor set a clear fill; with it in place Realise would use the fill and not reach
    // the maker.
    t->fill_.reset();
    t->make_ = std::move(make);
    return t;
}

void Texture::Realise() const {
    if (made_) return;
    // Set before the maker runs, so a maker that reads this texture does not start the making
    // again.
    made_ = true;
    const std::size_t bytes = static_cast<std::size_t>(width_) * height_ * 4;
    if (fill_) {
        const Color fill = *fill_;
        pixels_.assign(bytes, 0);
        const std::uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
        // The buffer is already zero, so a fully clear fill needs no second pass.
        if (px[0] | px[1] | px[2] | px[3])
            for (std::size_t i = 0; i < bytes; i += 4) std::copy(px, px + 4, pixels_.begin() + i);
        return;
    }
    pixels_.assign(bytes, 0);
    if (make_) make_(pixels_);
    if (pixels_.size() != bytes) pixels_.resize(bytes, 0);  // a maker may not change the size
}

bool Texture::Release() {
    // Refused when there is nothing to free or no source to make the pixels from again, as after a
    // write.
    if (!made_ || (!make_ && !fill_)) return false;
    std::vector<std::uint8_t>().swap(pixels_);  // clear() alone would keep the buffer
    made_ = false;
    return true;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear;
    Realise();
    // Four bytes per pixel in rows from the bottom: in a picture 4 wide, pixel (1, 2) starts at
    // byte (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Realise();
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    Dirty();
}

std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& rgba, int width, int height) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    // A side of 1 stays 1: its block is one pixel wide on that side.
    const int dx = width > 1 ? 1 : 0, dy = height > 1 ? 1 : 0;
    // A 5 x 1 picture becomes 2 x 1: column 4 is not read, and with dy = 0 the single row counts
    // twice, giving the mean of two pixels. The + 2 rounds, so 1, 1, 2, 2 yields 8 / 4 = 2. The
    // input must hold width * height * 4 bytes.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    auto at = [&](int x, int y, int c) { return static_cast<unsigned>(rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c]); };
    for (int y = 0; y < h; ++y) {
        const int y0 = y * 2 * dy, y1 = y0 + dy;
        for (int x = 0; x < w; ++x) {
            const int x0 = x * 2 * dx, x1 = x0 + dx;
            for (int c = 0; c < 4; ++c)
                out[(static_cast<std::size_t>(y) * w + x) * 4 + c] =
                    static_cast<std::uint8_t>((at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
        }
    }
    return out;
}

void Textures::Register(const std::string& name, std::shared_ptr<Texture> texture) {
    if (!texture) {
        Debug::LogWarning("[render] texture '" + name + "' registered empty; ignored");
        return;
    }
    texture->name = name;
    // Replacing an entry does not touch holders of the old pointer; they keep the old texture.
    Registry()[name] = std::move(texture);
}

std::shared_ptr<Texture> Textures::Find(std::string_view name) {
    auto t = TryFind(name);
    if (!t) Debug::LogWarning("[render] unknown texture '" + std::string(name) + "'");
    return t;
}

std::shared_ptr<Texture> Textures::TryFind(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

void Textures::Clear() { Registry().clear(); }

}  // namespace engine
