/*
 * Loads TrueType files through stb_truetype, keeps them in a cache by name, and measures and
 * rasterises text with them. RenderText ties it together: MeasureText sizes the texture, then
 * DrawText blends each line into it. Measuring and drawing use the same scale, advances and
 * kerning, so a change to one has to be made in the other or lines stop fitting their texture.
 * Pixel rows count from the bottom up.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "engine/runtime/Debug.h"
#include "engine/runtime/Utf8.h"

namespace engine {

std::string Font::fontDirectory = "/usr/share/fonts/truetype/dejavu/";

// `info` keeps pointers into `data`, so the bytes must stay in place, unchanged, for as long as
// the font is used. The three metrics are in unscaled font units.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

namespace {

// The transparent comparator lets Find look up a string_view without building a string first.
// Entries are never removed here, so a loaded font stays alive through the cache.
std::map<std::string, std::shared_ptr<Font>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> c;
    return c;
}

// Decodes UTF-8; a malformed byte reads as '?'.
std::vector<int> Codepoints(std::string_view s) {
    std::vector<int> out;
    for (std::size_t i = 0; i < s.size();) {
        const utf8::Decoded c = utf8::Decode(s, i);
        out.push_back(c.length > 0 ? static_cast<int>(c.codepoint) : '?');
        // A failed decode has length 0 and still steps one byte; otherwise the loop would never
        // end.
        i += c.length > 0 ? c.length : 1;
    }
    return out;
}

// Running i up to text.size() pushes the last line too, so there is at least one line: "" gives
// one empty line and "a\n" gives "a" and "". The views point into `text`, which must outlive them.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return lines;
}

}  // namespace

// Only stores the bytes; Find initialises the stb data and the metrics before it hands the font
// out.
Font::Font(std::string name, std::vector<unsigned char> data) : name_(std::move(name)), impl_(std::make_unique<Impl>()) {
    impl_->data = std::move(data);
}
// Defined here because destroying the unique_ptr needs the complete Impl.
Font::~Font() = default;

std::shared_ptr<Font> Font::Find(std::string_view name) {
    auto& cache = Cache();
    // A hit can be a null pointer: a missing default font is cached too, so the file is not tried
    // again and the warning is logged once.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string key(name);
    std::ifstream in(fontDirectory + key + ".ttf", std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::shared_ptr<Font> font(new Font(key, std::move(bytes)));
    Impl& im = *font->impl_;
    // A file that could not be opened leaves `data` empty, and that test has to come first because
    // stb reads the header without knowing the buffer's size.
    bool ok = !im.data.empty() &&
              stbtt_InitFont(&im.info, im.data.data(), stbtt_GetFontOffsetForIndex(im.data.data(), 0)) != 0;
    if (!ok) {
        // This case ends the recursion below: without it a missing default font would make Find
        // call itself forever.
        if (name == kDefaultName) {
            Debug::LogWarning("[render] default font '" + key + "' missing under " + fontDirectory + "; texts stay blank");
            cache[key] = nullptr;
            return nullptr;
        }
        Debug::LogWarning("[render] unknown font '" + key + "'; using " + std::string(kDefaultName));
        // The unknown name is cached against the very same Font object as the default, or against
        // null when the default is missing as well.
        auto fallback = Find(kDefaultName);
        cache[key] = fallback;
        return fallback;
    }
    stbtt_GetFontVMetrics(&im.info, &im.ascent, &im.descent, &im.lineGap);
    cache[key] = font;
    return font;
}

float Font::LineHeight(int pixelSize) const {
    float scale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(pixelSize));
    // Descent is negative in stb, so subtracting it adds the part below the baseline. The scale
    // makes ascent minus descent equal pixelSize; a line gap of a tenth of that turns size 20 into
    // a height of 22.
    return std::ceil((impl_->ascent - impl_->descent + impl_->lineGap) * scale);
}

float Font::MeasureWidth(std::string_view line, int pixelSize) const {
    float scale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(pixelSize));
    float w = 0.0f;
    auto cps = Codepoints(line);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&impl_->info, cps[i], &adv, &lsb);
        w += adv * scale;
        if (i + 1 < cps.size()) w += stbtt_GetCodepointKernAdvance(&impl_->info, cps[i], cps[i + 1]) * scale;
    }
    return std::ceil(w);
}

Vector2 Font::MeasureText(std::string_view text, int pixelSize, float lineSpacing) const {
    auto lines = Lines(text);
    float w = 0.0f;
    for (auto l : lines) w = std::max(w, MeasureWidth(l, pixelSize));
    float lh = LineHeight(pixelSize);
    // The first line takes a full height and each further one a spaced height: three lines of 20
    // at spacing 1.5 give 20 + 2 * 30 = 80.
    float h = lh + (static_cast<float>(lines.size()) - 1.0f) * lh * lineSpacing;
    return {w, std::ceil(h)};
}

void Font::DrawText(Texture& target, std::string_view line, int pixelSize, float x, float y, const Color& color) const {
    const stbtt_fontinfo& info = impl_->info;
    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
    // y is the bottom of the line box; the baseline sits `descent` above it.
    float baseline = y - impl_->descent * scale;
    float pen = x;
    auto cps = Codepoints(line);
    auto& px = target.mutablePixels();
    const int tw = target.width(), th = target.height();
    for (std::size_t i = 0; i < cps.size(); ++i) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, cps[i], &adv, &lsb);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBox(&info, cps[i], scale, scale, &x0, &y0, &x1, &y1);
        int gw = x1 - x0, gh = y1 - y0;
        // A glyph without a bitmap, such as a space, draws nothing but still advances the pen
        // below.
        if (gw > 0 && gh > 0) {
            std::vector<unsigned char> glyph(static_cast<std::size_t>(gw) * gh);
            stbtt_MakeCodepointBitmap(&info, glyph.data(), gw, gh, gw, scale, scale, cps[i]);
            // The pen itself stays fractional and is rounded per glyph, so rounding errors do not
            // add up along the line.
            int ox = static_cast<int>(std::lround(pen)) + x0;
            for (int gy = 0; gy < gh; ++gy) {
                // Glyph rows run top-down with y0 above the baseline negative; our rows run bottom-up.
                int ty = static_cast<int>(std::lround(baseline)) - (y0 + gy) - 1;
                // With the baseline at 5, the glyph row just above it (y0 + gy = -1) lands on row
                // 5 and the row at -10 on row 14. Pixels outside the texture are skipped, not
                // wrapped.
                if (ty < 0 || ty >= th) continue;
                for (int gx = 0; gx < gw; ++gx) {
                    int tx = ox + gx;
                    if (tx < 0 || tx >= tw) continue;
                    float cov = glyph[static_cast<std::size_t>(gy) * gw + gx] / 255.0f * color.a;
                    if (cov <= 0.0f) continue;
                    unsigned char* p = &px[(static_cast<std::size_t>(ty) * tw + tx) * 4];
                    float da = p[3] / 255.0f;
                    // Source-over blending with colour not premultiplied by alpha, hence the
                    // division by `oa` below. Coverage 0.5 over alpha 0.5 gives 0.75; over a clear
                    // pixel the text colour is kept exactly and only alpha carries the coverage.
                    float oa = cov + da * (1.0f - cov);
                    const float src[3] = {color.r, color.g, color.b};
                    for (int k = 0; k < 3; ++k) {
                        float dc = p[k] / 255.0f;
                        float oc = oa > 0.0f ? (src[k] * cov + dc * da * (1.0f - cov)) / oa : 0.0f;
                        p[k] = static_cast<unsigned char>(std::clamp(oc, 0.0f, 1.0f) * 255.0f + 0.5f);
                    }
                    p[3] = static_cast<unsigned char>(std::clamp(oa, 0.0f, 1.0f) * 255.0f + 0.5f);
                }
            }
        }
        pen += adv * scale;
        if (i + 1 < cps.size()) pen += stbtt_GetCodepointKernAdvance(&info, cps[i], cps[i + 1]) * scale;
    }
    target.Apply();
}

std::shared_ptr<Texture> Font::RenderText(std::string_view text, int pixelSize, TextAlignment alignment,
                                          float lineSpacing) const {
    Vector2 size = MeasureText(text, pixelSize, lineSpacing);
    auto tex = std::make_shared<Texture>(static_cast<int>(size.x), static_cast<int>(size.y), Color{1, 1, 1, 0});
    tex->wrapMode = TextureWrapMode::Clamp;
    auto lines = Lines(text);
    float lh = LineHeight(pixelSize);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float w = MeasureWidth(lines[i], pixelSize);
        // Both widths are already whole numbers, so only centring needs the floor: a line of 50 in
        // a width of 101 starts at 25, not 25.5.
        float x = alignment == TextAlignment::Left ? 0.0f
                  : alignment == TextAlignment::Center ? std::floor((size.x - w) * 0.5f)
                                                       : size.x - w;
        // Lines are placed from the top down. For two lines of height 20 at spacing 1.5 the
        // texture is 50 high: the first has its bottom at 30, the second at 0.
        float top = size.y - static_cast<float>(i) * lh * lineSpacing;
        DrawText(*tex, lines[i], pixelSize, x, top - lh, Color::white);
    }
    return tex;
}

}  // namespace engine
