#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/store/Prefs.h"

namespace engine {

/// Keeps the store in one JSON file of key to integer, replaced atomically on every save.
class FilePrefsBackend : public PrefsBackend {
public:
    explicit FilePrefsBackend(std::filesystem::path file);

    /// Empty for a missing file; a corrupt or unreadable file is moved aside and reads as empty.
    std::map<std::string, int> Load() override;
    /// Writes "<file>.tmp", syncs it, renames it over the file and syncs the folder.
    bool Store(const std::map<std::string, int>& values) override;

    const std::filesystem::path& file() const { return file_; }

    /// Test seam: runs after the temporary file is synced and before the rename; false aborts the save
    /// the way a crash at that moment would (the temporary file stays, the old file is untouched).
    static inline std::function<bool()> beforeRename;

private:
    void MoveAside(const std::string& reason);

    std::filesystem::path file_;
};

}  // namespace engine
