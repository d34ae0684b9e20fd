#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Where the store's values live between runs.
class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;
    /// Takes the store for this run: "" when saves can go through, else why not, in a few plain words.
    virtual std::string Open() { return {}; }
    /// Reads every stored value; an empty map for a fresh install.
    virtual std::map<std::string, int> Load() = 0;
    /// Writes every value; false when nothing could be written.
    virtual bool Store(const std::map<std::string, int>& values) = 0;
    /// Why the last Store() failed, in a few plain words.
    virtual std::string lastFailure() const { return "the store refused it"; }
    /// True when another game holds the store, so that nothing of this run may be stored.
    virtual bool heldElsewhere() const { return false; }
};

/// Keeps everything in memory: tests and runs that must leave no file.
class MemoryPrefsBackend : public PrefsBackend {
public:
    std::map<std::string, int> Load() override { return saved; }
    bool Store(const std::map<std::string, int>& values) override {
        saved = values;
        ++saves;
        return true;
    }
    std::map<std::string, int> saved;
    int saves = 0;
};

/// The integer key-value store. Values live in memory until Save().
class Prefs {
public:
    /// The stored value, or `defaultValue` when the key is missing.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes the whole store through the backend; skipped (true) when nothing changed since the last
    /// load or save; false (and a logged line) on failure, and the next Save() tries again.
    static bool Save();

    /// Why progress cannot be saved now, in a few plain words ("" while it can): found when the
    /// store was opened or by the last Save() that failed; a Save() that goes through clears it.
    static const std::string& saveProblem();
    /// True when another game holds the store: this run stores nothing.
    static bool heldElsewhere();
    /// `tell` hears of each time progress stops being savable: at once when it cannot be saved now,
    /// then whenever a save fails after one went through (not on every failed save). Null stops it.
    static void WatchSaveProblems(std::function<void(const std::string& reason)> tell);

    /// Swaps the backend, opens it and loads its values; the previous values are dropped unsaved.
    static void UseBackend(std::unique_ptr<PrefsBackend> backend);
    /// A fresh in-memory store (the default before any backend is chosen).
    static void UseMemory();
    /// Swaps to the file backend on `file`: locks its folder for this game, checks that it can be
    /// written, and loads it.
    static void UseFile(const std::filesystem::path& file);
    /// `<dataDir>/prefs.json`, else `$XDG_DATA_HOME/<appName>/prefs.json` (absolute only), else
    /// `$HOME/.local/share/<appName>/prefs.json`, else "<appName>-data/prefs.json" in the current folder.
    static std::filesystem::path DefaultFile(std::string_view appName, const std::optional<std::filesystem::path>& dataDir);
    static PrefsBackend* backend();
};

}  // namespace engine
