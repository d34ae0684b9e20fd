#include "engine/store/FilePrefsBackend.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/runtime/Debug.h"
#include "engine/store/StoreText.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Must be read right after the failing call, before another call changes errno.
std::string Errno() { return std::strerror(errno); }

// Why a write failed, in words a player can act on (the log keeps the paths and the system's text).
std::string PlainReason(int err) {
    switch (err) {
        case EROFS: return "the data folder is read-only";
        case EACCES:
        case EPERM: return "no permission to write the data folder";
        case ENOSPC:
        case EDQUOT: return "the disk is full";
        case ENOTDIR:
        case EEXIST: return "the data folder is a file";
        default: {
            std::string text = std::strerror(err);
            if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
            return text;
        }
    }
}

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// Writes all of `text`, retrying short writes and interruptions.
bool WriteAll(int fd, const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // After a short write, go on with the rest: if 60 of 100 bytes were taken, the next round
        // offers the last 40.
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Creates `path` with `text` and syncs it; errno tells why not.
bool WriteSynced(const fs::path& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    const int err = errno;
    if (::close(fd) != 0 && ok) return false;
    errno = err;
    return ok;
}

}  // namespace

FilePrefsBackend::FilePrefsBackend(fs::path file) : file_(std::move(file)) {}

FilePrefsBackend::~FilePrefsBackend() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

bool FilePrefsBackend::Fail(std::string why) {
    failure_ = std::move(why);
    return false;
}

bool FilePrefsBackend::Lock() {
    if (heldElsewhere_) return false;
    if (lockFd_ >= 0 || unlockable_) return true;
    const fs::path dir = FolderOf(file_);
    // The folder itself carries the lock: nothing is left behind, and the kernel lets go of it
    // when the game ends, however it ends.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;  // no folder yet: nothing to write into either; tried again on the next save
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lockFd_ = fd;
        return true;
    }
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
        heldElsewhere_ = true;
        Debug::LogWarning("[store] another game is using " + Quoted(dir) + ": nothing of this run will be saved");
        return false;
    }
    unlockable_ = true;
    Debug::LogWarning("[store] cannot lock " + Quoted(dir) + " (" + std::strerror(err) +
                      "): a second game on this store could overwrite this one's progress");
    return true;
}

std::string FilePrefsBackend::Open() {
    opened_ = true;
    const fs::path dir = FolderOf(file_);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Debug::LogError("[store] cannot create the folder " + Quoted(dir) + " (" + ec.message() + ")");
        return PlainReason(ec.value());
    }
    if (!Lock()) return kInUse;
    // The save's own temporary file: what the first save will need, tried now.
    const fs::path probe = file_.string() + ".tmp";
    if (!WriteSynced(probe, "{}\n")) {
        const int err = errno;
        Debug::LogError("[store] cannot write " + Quoted(probe) + " (" + std::strerror(err) + ")");
        ::unlink(probe.c_str());
        return PlainReason(err);
    }
    if (::unlink(probe.c_str()) != 0) {
        const int err = errno;
        Debug::LogError("[store] cannot remove " + Quoted(probe) + " (" + std::strerror(err) + ")");
        return PlainReason(err);
    }
    return {};
}

std::map<std::string, int> FilePrefsBackend::Load() {
    // Non-blocking, so a FIFO (or a device behind a link) cannot hold up the start.
    int fd = ::open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Missing, or a part of its path missing or a file: a fresh install.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        MoveAside("cannot be read (" + Errno() + ")");
        return {};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        const char* what = S_ISDIR(st.st_mode)                        ? "is a folder, not a file"
                           : S_ISFIFO(st.st_mode)                     ? "is a pipe, not a file"
                           : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "is a device, not a file"
                                                                        : "is not a regular file";
        MoveAside(what);
        return {};
    }
    // Read past the bound by at most one chunk: a file that grows while it is read is as large as
    // one that is, and a size that lies (as some special files' do) changes nothing.
    std::string text;
    bool tooLarge = static_cast<std::size_t>(st.st_size) > kMaxFileBytes, failed = false;
    char chunk[1 << 16];
    while (!tooLarge) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = n < 0;
            break;
        }
        text.append(chunk, static_cast<std::size_t>(n));
        tooLarge = text.size() > kMaxFileBytes;
    }
    const std::string readError = failed ? Errno() : "";
    ::close(fd);
    if (failed) {
        MoveAside("cannot be read (" + readError + ")");
        return {};
    }
    if (tooLarge) {
        MoveAside("is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB, far more than the game writes");
        return {};
    }

    StoreText parsed = StoreText::Parse(text);
    if (!parsed.error.empty()) {
        MoveAside(parsed.error);
        return {};
    }
    for (const std::string& entry : parsed.dropped)
        Debug::LogWarning("[store] dropped " + entry + " from " + Quoted(file_) + ": not an integer in the int32 range");
    if (parsed.droppedCount > parsed.dropped.size())
        Debug::LogWarning("[store] dropped " + std::to_string(parsed.droppedCount - parsed.dropped.size()) +
                          " more entries from " + Quoted(file_) + " that are not integers in the int32 range");
    return std::move(parsed.values);
}

void FilePrefsBackend::MoveAside(const std::string& reason) {
    if (heldElsewhere_) {
        // Not this game's to mend: the game holding the store deals with it.
        Debug::LogWarning("[store] " + Quoted(file_) + " " + reason + "; left in place and started from defaults");
        return;
    }
    // Keep every earlier copy: add a counter when this second's name is taken.
    const std::string base = file_.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    fs::path target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n) target = base + "-" + std::to_string(n);

    fs::rename(file_, target, ec);
    if (ec) {
        Debug::LogError("[store] " + Quoted(file_) + " " + reason + " and could not be moved to " + Quoted(target) +
                        " (" + ec.message() + "); starting from defaults");
        return;
    }
    Debug::LogWarning("[store] " + Quoted(file_) + " " + reason + "; moved it to " + Quoted(target) +
                      " and started from defaults");
}

bool FilePrefsBackend::Store(const std::map<std::string, int>& values) {
    if (heldElsewhere_) {
        Debug::LogError("[store] another game is using " + Quoted(FolderOf(file_)) + ": not saving");
        return Fail(kInUse);
    }
    const fs::path dir = FolderOf(file_);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Debug::LogError("[store] cannot create the folder " + Quoted(dir) + " (" + ec.message() + ")");
        return Fail(PlainReason(ec.value()));
    }
    // A store opened before its folder could be made takes the lock now, before its first write.
    if (opened_ && !Lock()) return Fail(kInUse);

    const fs::path tmp = file_.string() + ".tmp";
    if (!WriteSynced(tmp, StoreText::Format(values))) {
        const int err = errno;
        Debug::LogError("[store] cannot write " + Quoted(tmp) + " (" + std::strerror(err) + ")");
        ::unlink(tmp.c_str());
        return Fail(PlainReason(err));
    }

    if (beforeRename && !beforeRename()) {
        Debug::LogError("[store] saving " + Quoted(file_) + " stopped before the rename");
        return Fail("the save was stopped");
    }

    if (::rename(tmp.c_str(), file_.c_str()) != 0) {
        const int err = errno;
        Debug::LogError("[store] cannot rename " + Quoted(tmp) + " to " + Quoted(file_) + " (" + std::strerror(err) +
                        ")");
        ::unlink(tmp.c_str());
        return Fail(PlainReason(err));
    }

    // The rename itself is only durable once the folder entry is on disk.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        const int err = errno;
        Debug::LogError("[store] cannot open the folder " + Quoted(dir) + " to sync it (" + std::strerror(err) + ")");
        return Fail(PlainReason(err));
    }
    // Some file systems cannot sync a folder; the rename is still done there.
    const bool synced = ::fsync(dirFd) == 0 || errno == EINVAL || errno == ENOTSUP;
    const int err = errno;
    ::close(dirFd);
    if (!synced) {
        Debug::LogError("[store] cannot sync the folder " + Quoted(dir) + " (" + std::strerror(err) + ")");
        return Fail(PlainReason(err));
    }
    failure_.clear();
    return true;
}

}  // namespace engine
