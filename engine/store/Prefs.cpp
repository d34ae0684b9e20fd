/*
 * Keeps integer settings in one process-wide in-memory map and copies them to a replaceable
 * backend only when asked. Reads and writes touch the map alone; a dirty flag records real
 * changes, so Save can skip the backend when nothing differs. Switching backends replaces the
 * whole map with what the new one loads, so changes not yet saved are dropped. Failures from
 * opening or saving meet in one problem string, which a single watcher can follow.
 */
#include "engine/store/Prefs.h"

#include <cstdlib>

#include "engine/runtime/Debug.h"
#include "engine/store/FilePrefsBackend.h"

namespace engine {

namespace {
struct State {
    std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefsBackend>();
    // The transparent comparator lets find take a string_view without building a std::string.
    std::map<std::string, int, std::less<>> values;
    bool dirty = false;  // changed since the last load or save
    std::string problem;  // why saves cannot go through, "" while they can
    std::function<void(const std::string&)> tell;
};

// Records why saves fail; the watcher hears only of the change from savable to not.
void SetProblem(State& s, std::string why) {
    // Must be computed before the assignment below overwrites the old problem. Going from "" to
    // "the disk is full" notifies; a later, different reason only replaces the text.
    const bool fresh = s.problem.empty() && !why.empty();
    s.problem = std::move(why);
    if (fresh && s.tell) s.tell(s.problem);
}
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
    // An absent key is stored even when the value equals a caller's default: SetInt("x", 0) on an
    // empty store makes HasKey("x") true.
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
    // Store takes a map with the default comparator, a different type from `values`, hence the
    // copy.
    std::map<std::string, int> copy(s.values.begin(), s.values.end());
    if (s.backend->Store(copy)) {
        s.dirty = false;
        SetProblem(s, "");
        return true;
    }
    // The dirty flag stays set here, so the next Save tries again.
    Debug::LogError("[store] saving the store failed");
    std::string why = s.backend->lastFailure();
    SetProblem(s, why.empty() ? "the store refused it" : std::move(why));
    return false;
}

const std::string& Prefs::saveProblem() { return state().problem; }

bool Prefs::heldElsewhere() { return state().backend->heldElsewhere(); }

void Prefs::WatchSaveProblems(std::function<void(const std::string& reason)> tell) {
    auto& s = state();
    s.tell = std::move(tell);
    // A problem found before the watcher was set is reported at once, since SetProblem will not
    // repeat it.
    if (s.tell && !s.problem.empty()) s.tell(s.problem);
}

void Prefs::UseBackend(std::unique_ptr<PrefsBackend> backend) {
    auto& s = state();
    // The old backend goes first: it may hold the lock of the store the new one opens.
    s.backend.reset();
    s.backend = backend ? std::move(backend) : std::make_unique<MemoryPrefsBackend>();
    // Cleared so that a failure of the new backend counts as fresh and reaches the watcher.
    s.problem.clear();
    SetProblem(s, s.backend->Open());
    // Load follows Open because the file backend learns there whether another game holds the
    // store, and then leaves an unreadable file in place.
    auto loaded = s.backend->Load();
    s.values = std::map<std::string, int, std::less<>>(loaded.begin(), loaded.end());
    s.dirty = false;
}

void Prefs::UseMemory() { UseBackend(std::make_unique<MemoryPrefsBackend>()); }

void Prefs::UseFile(const std::filesystem::path& file) { UseBackend(std::make_unique<FilePrefsBackend>(file)); }

std::filesystem::path Prefs::DefaultFile(std::string_view appName, const std::optional<std::filesystem::path>& dataDir) {
    namespace fs = std::filesystem;
    if (dataDir) return *dataDir / "prefs.json";
    const std::string app(appName);
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / app / "prefs.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / app / "prefs.json";
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    fs::path file = (ec ? fs::path() : here) / (app + "-data") / "prefs.json";
    Debug::LogWarning("[store] HOME is not set; keeping the store in '" + file.string() + "'");
    return file;
}

PrefsBackend* Prefs::backend() { return state().backend.get(); }

}  // namespace engine
