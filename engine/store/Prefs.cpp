#include "engine/store/Prefs.h"

#include "engine/runtime/Debug.h"

namespace engine {

namespace {
struct State {
    std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefsBackend>();
    std::map<std::string, int, std::less<>> values;
};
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

void Prefs::SetInt(std::string_view key, int value) { state().values[std::string(key)] = value; }

bool Prefs::HasKey(std::string_view key) { return state().values.find(key) != state().values.end(); }

void Prefs::DeleteKey(std::string_view key) {
    auto& v = state().values;
    if (auto it = v.find(key); it != v.end()) v.erase(it);
}

void Prefs::DeleteAll() { state().values.clear(); }

bool Prefs::Save() {
    std::map<std::string, int> copy(state().values.begin(), state().values.end());
    if (state().backend->Store(copy)) return true;
    Debug::LogError("[store] saving the store failed");
    return false;
}

void Prefs::UseBackend(std::unique_ptr<PrefsBackend> backend) {
    auto& s = state();
    s.backend = backend ? std::move(backend) : std::make_unique<MemoryPrefsBackend>();
    auto loaded = s.backend->Load();
    s.values = std::map<std::string, int, std::less<>>(loaded.begin(), loaded.end());
}

void Prefs::UseMemory() { UseBackend(std::make_unique<MemoryPrefsBackend>()); }

PrefsBackend* Prefs::backend() { return state().backend.get(); }

}  // namespace engine
