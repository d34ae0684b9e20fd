/*
 * Serves reads and edits of integer values from one map in memory and passes the whole map to a
 * replaceable backend when a save is asked for. An edit that changes the map raises a dirty flag;
 * a successful save or a backend swap lowers it. The static methods all work on one shared State.
 */
#include "engine/store/Prefs.h"

#include <cstdlib>

#include "engine/runtime/Debug.h"
#include "engine/store/FilePrefsBackend.h"

namespace engine {

namespace {
struct State {
    std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefsBackend>();
    std::map<std::string, int, std::less<>> values;
    bool dirty = false;  // changed since the last load or save
};
// Built on the first call, so code that runs during static initialisation elsewhere can already
// use the store.
State& state() {
    static State s;
    return s;
}
}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
    auto& v = state().values;
    auto it = v.find(key);
    return it == v.end() ? defaultValue : it->second;
}

void Prefs::SetInt(std::string_view key, int value) {
    auto& s = state();
    auto it = s.values.find(key);
    // Rewriting an equal value leaves the flag as it was, so it never causes a disk write by
    // itself.
    if (it != s.values.end() && it->second == value) return;
    s.values.insert_or_assign(std::string(key), value);
    s.dirty = true;
}

bool Prefs::HasKey(std::string_view key) { return state().values.find(key) != state().values.end(); }

void Prefs::DeleteKey(std::string_view key) {
    auto& v = state().values;
    if (auto it = v.find(key); it != v.end()) {
        v.erase(it);
        state().dirty = true;
    }
}

void Prefs::DeleteAll() {
    auto& s = state();
    if (s.values.empty()) return;
    s.values.clear();
    s.dirty = true;
}

bool Prefs::Save() {
    auto& s = state();
    if (!s.dirty) return true;
    // The live map compares with std::less<> to look up a string_view without building a string;
    // Store() takes the plain map type, hence the copy.
    std::map<std::string, int> copy(s.values.begin(), s.values.end());
    if (s.backend->Store(copy)) {
        s.dirty = false;
        return true;
    }
    Debug::LogError("[store] saving the store failed");
    return false;
}

void Prefs::UseBackend(std::unique_ptr<PrefsBackend> backend) {
    auto& s = state();
    // Null falls back to memory, which keeps the pointer non-null for Save() to use unchecked.
    s.backend = backend ? std::move(backend) : std::make_unique<MemoryPrefsBackend>();
    auto loaded = s.backend->Load();
    s.values = std::map<std::string, int, std::less<>>(loaded.begin(), loaded.end());
    s.dirty = false;
}

void Prefs::UseMemory() { UseBackend(std::make_unique<MemoryPrefsBackend>()); }

void Prefs::UseFile(const std::filesystem::path& file) { UseBackend(std::make_unique<FilePrefsBackend>(file)); }

std::filesystem::path Prefs::DefaultFile(const std::optional<std::filesystem::path>& dataDir) {
    namespace fs = std::filesystem;
    if (dataDir) return *dataDir / "prefs.json";
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "torvane" / "prefs.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "torvane" / "prefs.json";
    // The error_code overload does not throw; if the current folder cannot be read, the path stays
    // relative.
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    fs::path file = (ec ? fs::path() : here) / "torvane-data" / "prefs.json";
    Debug::LogWarning("[store] HOME is not set; keeping the store in '" + file.string() + "'");
    return file;
}

// Borrowed: the next UseBackend() destroys the object.
PrefsBackend* Prefs::backend() { return state().backend.get(); }

}  // namespace engine
