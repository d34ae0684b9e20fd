#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/store/Prefs.h"

namespace engine {

/// Keeps the store in one JSON file of key to integer, replaced atomically on every save.
class FilePrefsBackend : public PrefsBackend {
public:
    /// Far above what the game writes (a few kilobytes); a larger file is moved aside unread.
    static constexpr std::size_t kMaxFileBytes = 4u << 20;
    /// The reason given while another game holds the store.
    static constexpr const char* kInUse = "another game is using it";

    explicit FilePrefsBackend(std::filesystem::path file);
    ~FilePrefsBackend() override;
    FilePrefsBackend(const FilePrefsBackend&) = delete;
    FilePrefsBackend& operator=(const FilePrefsBackend&) = delete;

    /// Creates the folder, locks it for this game (one game per store; the lock goes with the
    /// process) and writes and removes a temporary file. "" when saves can go through, else why not.
    std::string Open() override;
    /// Empty for a missing file. Anything but a regular file of at most `kMaxFileBytes` holding one
    /// JSON object is moved aside (unless another game holds the store) and reads as empty.
    std::map<std::string, int> Load() override;
    /// Writes "<file>.tmp", syncs it, renames it over the file and syncs the folder. Refused while
    /// another game holds the store; once opened, it never writes without the lock.
    bool Store(const std::map<std::string, int>& values) override;
    std::string lastFailure() const override { return failure_; }
    bool heldElsewhere() const override { return heldElsewhere_; }

    const std::filesystem::path& file() const { return file_; }

    /// Test seam: runs after the temporary file is synced and before the rename; false aborts the save
    /// the way a crash at that moment would (the temporary file stays, the old file is untouched).
    static inline std::function<bool()> beforeRename;

private:
    void MoveAside(const std::string& reason);
    // Takes the folder's lock once it exists; false when another game holds it.
    bool Lock();
    bool Fail(std::string why);

    std::filesystem::path file_;
    bool opened_ = false;
    int lockFd_ = -1;        // the folder, locked while open
    bool unlockable_ = false;  // the file system cannot lock: saves go on without it
    bool heldElsewhere_ = false;
    std::string failure_;
};

}  // namespace engine
