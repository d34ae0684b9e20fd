// The cars' face of the race and of the renderer, read from the sources: a car file that includes
// the race controller's header, or game code that asks the render system about frames, fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rule {
    std::vector<const char*> folders;
    const char* forbidden;
    const char* instead;
};

std::vector<std::string> Offenders(const Rule& rule) {
    std::vector<std::string> found;
    for (const char* folder : rule.folders) {
        const fs::path root = fs::path(TORVANE_SOURCE_DIR) / folder;
        if (!fs::is_directory(root)) {
            found.push_back(std::string(folder) + " (missing)");
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (text.find(rule.forbidden) != std::string::npos) found.push_back(entry.path().string());
        }
    }
    return found;
}

}  // namespace

TEST(RaceSeam, CarsAndGameCodeKeepToTheirNarrowFaces) {
    const Rule rules[] = {
        {{"vehicle"}, "race/CarGameLogic.h", "race/RaceControl.h"},
        {{"core", "ui", "vehicle", "race", "menu", "shop", "bridge", "content"}, "RenderSystem::PreparesFrames",
         "Behaviour::AnythingDraws"},
    };
    for (const Rule& rule : rules)
        for (const std::string& file : Offenders(rule))
            ADD_FAILURE() << file << " uses " << rule.forbidden << "; use " << rule.instead;
}
