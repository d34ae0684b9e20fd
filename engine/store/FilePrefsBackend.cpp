/*
 * Keeps a map of names to integers in a file as one JSON object. Load returns an empty map when
 * the file is missing, and moves a file it cannot read or parse aside before doing the same. Store
 * writes the whole map to a temporary file, syncs it, renames it over the real one and syncs the
 * folder, so an interrupted save leaves the old contents in place. Failures are logged, and Store
 * also returns false.
 */
#include "engine/store/FilePrefsBackend.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/json/Json.h"
#include "engine/runtime/Debug.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Must be read right after the failing call, before another call changes errno.
std::string Errno() { return std::strerror(errno); }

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

// Sorted keys (the map's order), one per line, so the file reads well and diffs cleanly.
std::string Format(const std::map<std::string, int>& values) {
    // An empty map would otherwise come out with a blank line between the braces.
    if (values.empty()) return "{}\n";
    std::string out = "{\n";
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) out += ",\n";
        first = false;
        // Dump adds the quotes and escapes the key, so a key holding a quote still gives valid
        // JSON.
        out += "  " + Dump(Json(key)) + ": " + std::to_string(value);
    }
    out += "\n}\n";
    return out;
}

}  // namespace

FilePrefsBackend::FilePrefsBackend(fs::path file) : file_(std::move(file)) {}

std::map<std::string, int> FilePrefsBackend::Load() {
    std::map<std::string, int> values;
    std::error_code ec;
    // The missing-file test comes before the one on ec, which may be set for a missing file as
    // well; otherwise a first start would be treated as a read failure.
    fs::file_status st = fs::status(file_, ec);
    if (st.type() == fs::file_type::not_found) return values;  // a fresh install
    if (ec) {
        MoveAside("cannot be read (" + ec.message() + ")");
        return values;
    }

    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    // An empty file sets the fail bit on `text` and not on `in`, so it goes on to the parser.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        MoveAside("cannot be read");
        return values;
    }

    std::string error;
    std::optional<Json> doc = ParseJson(text.str(), &error);
    if (!doc) {
        MoveAside("is not valid JSON (" + error + ")");
        return values;
    }
    if (!doc->is_object()) {
        MoveAside("does not hold a JSON object");
        return values;
    }
    // A bad value costs only its own key; the rest of the file is still used.
    for (const auto& [key, value] : doc->items()) {
        if (std::optional<int> v = ReadInt(*doc, key)) {
            values[key] = *v;
        } else {
            Debug::LogWarning("[store] dropped '" + key + "' from " + Quoted(file_) + ": " + Dump(value) +
                              " is not an integer in the int32 range");
        }
    }
    return values;
}

// Renames the file out of the way, so that the next Store does not overwrite what might still be
// recovered by hand.
void FilePrefsBackend::MoveAside(const std::string& reason) {
    // Keep every earlier copy: add a counter when this second's name is taken.
    const std::string base = file_.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    fs::path target = base;
    std::error_code ec;
    // Tries base, base-1, base-2 and so on. symlink_status does not follow links, so a link whose
    // target is gone also counts as taken.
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

// True means that the contents and, where the file system supports it, the rename have been synced
// to disk.
bool FilePrefsBackend::Store(const std::map<std::string, int>& values) {
    const fs::path dir = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Debug::LogError("[store] cannot create the folder " + Quoted(dir) + " (" + ec.message() + ")");
        return false;
    }

    // Placed beside the real file, because rename replaces a file atomically only within one file
    // system.
    const fs::path tmp = file_.string() + ".tmp";
    const std::string text = Format(values);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Debug::LogError("[store] cannot open " + Quoted(tmp) + " (" + Errno() + ")");
        return false;
    }
    // Synced before the rename; otherwise the real name could point to data that a power loss
    // would take away.
    bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    std::string why = written ? "" : Errno();
    // close can report a late write error, so it counts as a failure too. An earlier reason is
    // kept, being the first cause.
    if (::close(fd) != 0 && written) {
        written = false;
        why = Errno();
    }
    if (!written) {
        Debug::LogError("[store] cannot write " + Quoted(tmp) + " (" + why + ")");
        ::unlink(tmp.c_str());
        return false;
    }

    // Stopping here leaves the real file untouched and the temporary one behind; the next Store
    // truncates and reuses it.
    if (beforeRename && !beforeRename()) {
        Debug::LogError("[store] saving " + Quoted(file_) + " stopped before the rename");
        return false;
    }

    if (::rename(tmp.c_str(), file_.c_str()) != 0) {
        Debug::LogError("[store] cannot rename " + Quoted(tmp) + " to " + Quoted(file_) + " (" + Errno() + ")");
        ::unlink(tmp.c_str());
        return false;
    }

    // The rename itself is only durable once the folder entry is on disk.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new contents are already in place by now, so false from here on means only that the
    // rename may not survive a power loss.
    if (dirFd < 0) {
        Debug::LogError("[store] cannot open the folder " + Quoted(dir) + " to sync it (" + Errno() + ")");
        return false;
    }
    // Some file systems cannot sync a folder; the rename is still done there.
    bool synced = ::fsync(dirFd) == 0 || errno == EINVAL || errno == ENOTSUP;
    // Read before close, which could change errno.
    why = synced ? "" : Errno();
    ::close(dirFd);
    if (!synced) {
        Debug::LogError("[store] cannot sync the folder " + Quoted(dir) + " (" + why + ")");
        return false;
    }
    return true;
}

}  // namespace engine
