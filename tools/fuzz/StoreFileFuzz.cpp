// libFuzzer target: the readers of the store file and the window file on any bytes.
// Each input is read in memory by the store's reader and checked against the general JSON reader,
// then written as a window file and read the way the game reads it at start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "engine/runtime/Debug.h"
#include "engine/store/StoreText.h"
#include "engine/store/WindowSettings.h"

namespace fs = std::filesystem;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

fs::path Folder() {
    std::string tmpl = (fs::temp_directory_path() / "torvane-store-fuzz-XXXXXX").string();
    Check(::mkdtemp(tmpl.data()) != nullptr);
    return tmpl;
}

// What a store holds by the general reader: its int32 members (the last of a repeated key).
std::optional<std::map<std::string, int>> ByTheDocument(std::string_view text) {
    const std::optional<engine::Json> doc = engine::ParseJson(text);
    if (!doc || !doc->is_object()) return std::nullopt;
    std::map<std::string, int> out;
    for (const auto& [key, value] : doc->items())
        if (std::optional<int> v = engine::ReadInt(*doc, key)) out[key] = *v;
    // Whatever it parsed can be written again.
    Check(!engine::Dump(*doc).empty());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = (engine::Debug::minimumLevel = 3, Folder());
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const engine::StoreText parsed = engine::StoreText::Parse(text);
    Check(parsed.error.size() < 400);
    Check(parsed.dropped.size() <= engine::StoreText::kQuotedDrops && parsed.dropped.size() <= parsed.droppedCount);
    for (const std::string& quote : parsed.dropped) Check(quote.size() < 300);
    const auto expected = ByTheDocument(text);
    Check(parsed.error.empty() == expected.has_value());
    if (!parsed.error.empty()) {
        Check(parsed.values.empty());
    } else {
        Check(parsed.values == *expected);
        // What is kept reads back the same once saved.
        const engine::StoreText again = engine::StoreText::Parse(engine::StoreText::Format(parsed.values));
        Check(again.error.empty() && again.droppedCount == 0 && again.values == parsed.values);
    }

    const fs::path file = dir / "window.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    if (const auto window = engine::WindowSettings::Load(file)) {
        Check(window->width >= engine::WindowSettings::kMinWidth && window->width <= engine::WindowSettings::kMaxSide);
        Check(window->height >= engine::WindowSettings::kMinHeight &&
              window->height <= engine::WindowSettings::kMaxSide);
    }
    // A file that is no store is moved aside; one that is stays.
    Check(fs::exists(file) == parsed.error.empty());
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    return 0;
}
