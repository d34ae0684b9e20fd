/*
 * Exercises a store of named integers, from setting and reading values through saving, failed
 * writes and damaged files to the choice of the default path. The store is global and shared by
 * the tests, so a test that uses it first picks a backend, in memory, on file or failing on
 * purpose. Changes reach the backend on a save. Tests of the file format often skip the global
 * store and build a file backend directly, and a second backend on the same path proves that
 * values came from disk. Messages are checked by capturing stderr, which has to begin before the
 * call that logs.
 */
#include "engine/store/Prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "engine/store/FilePrefsBackend.h"

namespace fs = std::filesystem;
using engine::FilePrefsBackend;
using engine::Prefs;

namespace {

// Binary mode keeps line endings as they are, so texts can be compared byte for byte. A file that
// can't be opened reads as an empty string.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Opening truncates an existing file, and the stream closes on return, so the text is on disk
// before the next call reads it.
void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Searching backwards from position 0 can match only at the start of a line, so the prefix inside
// a message isn't counted.
int CountLines(const std::string& text, const std::string& prefix) {
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

// Files in `dir` whose names start with `prefix`.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    // The order of a directory listing is unspecified, so callers must not rely on which match
    // comes first.
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

// A fresh real folder per test, removed afterwards; the store goes back to memory.
class PrefsFile : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a writable string, which afterwards
        // holds the real folder name. If it fails, the assertion ends the set-up and the test body
        // doesn't run.
        std::string tmpl = (fs::temp_directory_path() / "torvane-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "prefs.json";
    }
    void TearDown() override {
        // The hook is static and would outlive the test. Left in place, it would go on stopping
        // saves in later tests.
        FilePrefsBackend::beforeRename = nullptr;
        // This comes before the folder is removed, so the global store no longer points into it.
        Prefs::UseMemory();
        // With an error code, a failed removal doesn't throw out of the tear-down.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    fs::path file;
};

// Sets or clears an environment variable for one test and puts it back afterwards.
class EnvGuard {
public:
    // A null value clears the variable, while an empty string sets it to empty. The old value is
    // copied first, because setenv may invalidate the pointer that getenv returned.
    EnvGuard(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvGuard() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char* name_;
    // Empty means the variable wasn't set before, so the destructor clears it. That differs from a
    // variable that was set to an empty string.
    std::optional<std::string> old_;
};

// Fails the first `failures` saves, then keeps values in memory.
class FlakyBackend : public engine::MemoryPrefsBackend {
public:
    explicit FlakyBackend(int failures) : failures_(failures) {}
    bool Store(const std::map<std::string, int>& values) override {
        // Failed calls count too, so a test can tell a retry from a save that was skipped. A
        // failing call returns before the base class records anything.
        ++attempts;
        if (failures_ > 0) {
            --failures_;
            return false;
        }
        return MemoryPrefsBackend::Store(values);
    }
    int attempts = 0;

private:
    int failures_;
};

}  // namespace

TEST(Prefs, SetGetHasDelete) {
    Prefs::UseMemory();
    EXPECT_FALSE(Prefs::HasKey("player_conis"));
    EXPECT_EQ(Prefs::GetInt("player_conis"), 0);
    // A missing key gives the caller's fallback, or 0 when none is passed.
    EXPECT_EQ(Prefs::GetInt("car_box_0", -1), -1);

    Prefs::SetInt("player_conis", 1500);
    Prefs::SetInt("car_box_0", 3);
    EXPECT_TRUE(Prefs::HasKey("player_conis"));
    EXPECT_EQ(Prefs::GetInt("player_conis"), 1500);
    Prefs::SetInt("player_conis", -7);
    EXPECT_EQ(Prefs::GetInt("player_conis"), -7);

    Prefs::DeleteKey("player_conis");
    EXPECT_FALSE(Prefs::HasKey("player_conis"));
    EXPECT_EQ(Prefs::GetInt("player_conis", 9), 9);
    EXPECT_TRUE(Prefs::HasKey("car_box_0"));

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("car_box_0"));
}

TEST(Prefs, SaveWritesOnlyAfterAChange) {
    Prefs::UseMemory();
    // The cast is valid only because the line above has just installed the memory backend. The
    // pointer lasts until another backend is chosen.
    auto* mem = static_cast<engine::MemoryPrefsBackend*>(Prefs::backend());
    struct Step {
        const char* what;
        std::function<void()> act;
        // This is a running total over the steps so far, not the saves of this step alone.
        int savesAfter;
    };
    // The steps build on each other and must stay in order. Key "a" is written as 1 and then 2,
    // for two saves, and its deletion makes three. Setting an equal value, deleting a missing key
    // or clearing an empty store adds none. The last step ends as empty as it began but still
    // saves, since a change happened in between.
    const Step steps[] = {
        {"nothing loaded changed", [] {}, 0},
        {"new key", [] { Prefs::SetInt("a", 1); }, 1},
        {"nothing since", [] {}, 1},
        {"same value", [] { Prefs::SetInt("a", 1); }, 1},
        {"new value", [] { Prefs::SetInt("a", 2); }, 2},
        {"delete missing key", [] { Prefs::DeleteKey("zzz"); }, 2},
        {"delete key", [] { Prefs::DeleteKey("a"); }, 3},
        {"delete all of nothing", [] { Prefs::DeleteAll(); }, 3},
        {"set then delete all", [] { Prefs::SetInt("b", 1); Prefs::DeleteAll(); }, 4},
    };
    for (const Step& s : steps) {
        s.act();
        // A save with nothing to write also reports success.
        EXPECT_TRUE(Prefs::Save()) << s.what;
        EXPECT_EQ(mem->saves, s.savesAfter) << s.what;
    }
    EXPECT_TRUE(mem->saved.empty());
}

TEST(Prefs, FailedSaveIsRetriedByTheNextSave) {
    auto owned = std::make_unique<FlakyBackend>(1);
    // Ownership moves to the store on the next line, so this pointer is the only way to reach the
    // counters. It stays valid until the test switches back to memory at its end.
    FlakyBackend* flaky = owned.get();
    Prefs::UseBackend(std::move(owned));
    Prefs::SetInt("player_conis", 10);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Prefs::Save());
    testing::internal::GetCapturedStderr();
    // No value is set between the two saves, so the second attempt shows that the failed one left
    // the change marked as unsaved.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(flaky->attempts, 2);
    EXPECT_EQ(flaky->saved, (std::map<std::string, int>{{"player_conis", 10}}));
    Prefs::UseMemory();
}

TEST_F(PrefsFile, SavedValuesReadBackInAFreshStore) {
    // The values cover both ends of int, and the last key has quotes and a line break that must be
    // escaped in the file.
    const std::map<std::string, int> values = {{"player_conis", 123456},
                                               {"level_get_grade_0", 268435455},
                                               {"car_box_2", -1},
                                               {"min", std::numeric_limits<int>::min()},
                                               {"max", std::numeric_limits<int>::max()},
                                               {"odd \"key\"\n", 5}};
    Prefs::UseFile(file);
    for (const auto& [k, v] : values) Prefs::SetInt(k, v);
    ASSERT_TRUE(Prefs::Save());

    EXPECT_EQ(FilePrefsBackend(file).Load(), values);
    // A leftover here would mean that the temporary file was never renamed over the real one.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    // Choosing the file again loads it anew, so the reads below don't come from what was set
    // above. The fallback 77 is not among the values, so a lost key can't pass unnoticed.
    Prefs::UseFile(file);
    for (const auto& [k, v] : values) EXPECT_EQ(Prefs::GetInt(k, 77), v) << k;
}

TEST_F(PrefsFile, FileHoldsSortedKeysOnePerLine) {
    FilePrefsBackend store(file);
    ASSERT_TRUE(store.Store({{"b", 2}, {"a", -1}, {"c", 30}}));
    // The exact text is pinned: two spaces of indent, sorted keys and a final line break. An empty
    // store is written as a pair of braces, not as an empty file.
    EXPECT_EQ(ReadText(file), "{\n  \"a\": -1,\n  \"b\": 2,\n  \"c\": 30\n}\n");
    ASSERT_TRUE(store.Store({}));
    EXPECT_EQ(ReadText(file), "{}\n");
    EXPECT_TRUE(store.Load().empty());
}

TEST_F(PrefsFile, MissingFileIsAFreshInstallWithoutWarnings) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(FilePrefsBackend(file).Load().empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Loading must not create the file or leave anything else in the folder.
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(PrefsFile, CrashBeforeRenameLeavesTheOldFileWhole) {
    FilePrefsBackend store(file);
    ASSERT_TRUE(store.Store({{"player_conis", 100}}));
    const std::string before = ReadText(file);

    int calls = 0;
    // Returning false makes the store stop after the temporary file is written and before it
    // replaces the real one, which is the state a crash would leave.
    FilePrefsBackend::beforeRename = [&] {
        ++calls;
        return false;
    };
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Store({{"player_conis", 999}, {"player_own_car", 3}}));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(calls, 1);
    EXPECT_NE(log.find(file.string()), std::string::npos) << log;

    EXPECT_EQ(ReadText(file), before);
    EXPECT_TRUE(fs::exists(file.string() + ".tmp"));  // what the crash left behind
    // A new backend reads the old value, so the leftover temporary file with 999 in it is not
    // picked up.
    EXPECT_EQ(FilePrefsBackend(file).Load(), (std::map<std::string, int>{{"player_conis", 100}}));

    // The next save after the "restart" overwrites the leftover and goes through.
    FilePrefsBackend::beforeRename = nullptr;
    EXPECT_TRUE(store.Store({{"player_conis", 5}}));
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    EXPECT_EQ(FilePrefsBackend(file).Load(), (std::map<std::string, int>{{"player_conis", 5}}));
}

TEST_F(PrefsFile, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        std::string text;
    };
    // The last two texts are valid JSON but not objects, so they count as corrupt as well. So does
    // an empty file, unlike a missing one, which is a fresh install.
    const Case cases[] = {
        {"garbage", "this is not json at all \x01\x02"},
        {"array", "[1, 2, 3]"},
        {"truncated", "{\n  \"player_conis\": 12,\n  \"car_b"},
        {"empty", ""},
        {"number", "42"},
        {"null", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is emptied for each case, so exactly one file set aside can be expected
        // below.
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteText(file, c.text);

        testing::internal::CaptureStderr();
        // Choosing the file loads it at once, so the warning comes from this call and not from the
        // first read.
        Prefs::UseFile(file);
        const std::string log = testing::internal::GetCapturedStderr();

        EXPECT_FALSE(Prefs::HasKey("player_conis"));
        EXPECT_FALSE(fs::exists(file));
        auto aside = FilesStartingWith(dir, "prefs.json.corrupt-");
        // This must be fatal, because the lines below index the first entry.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadText(aside[0]), c.text);  // kept byte for byte
        EXPECT_EQ(CountLines(log, "warning: "), 1) << log;
        EXPECT_NE(log.find(file.string()), std::string::npos) << log;
        EXPECT_NE(log.find(aside[0].string()), std::string::npos) << log;

        // The store must still be usable after the damage. Saving creates a new file and leaves
        // the copy set aside untouched.
        Prefs::SetInt("player_conis", 50);
        ASSERT_TRUE(Prefs::Save());
        EXPECT_EQ(FilePrefsBackend(file).Load(), (std::map<std::string, int>{{"player_conis", 50}}));
        EXPECT_EQ(ReadText(aside[0]), c.text);
    }
}

TEST_F(PrefsFile, EarlierCorruptCopiesAreNeverOverwritten) {
    // Take this second's name (and the next few, in case the clock ticks) so the counter is used.
    const long long now = static_cast<long long>(std::time(nullptr));
    for (long long t = now; t < now + 5; ++t) WriteText(dir / ("prefs.json.corrupt-" + std::to_string(t)), "old");
    WriteText(file, "first bad");
    testing::internal::CaptureStderr();
    // Loading moves the bad file away, so the next write creates a new one under the same name.
    EXPECT_TRUE(FilePrefsBackend(file).Load().empty());
    WriteText(file, "second bad");
    EXPECT_TRUE(FilePrefsBackend(file).Load().empty());
    testing::internal::GetCapturedStderr();

    // A multiset compares contents without depending on names or order, and it keeps the five
    // equal "old" texts apart.
    std::multiset<std::string> contents;
    for (const auto& p : FilesStartingWith(dir, "prefs.json.corrupt-")) contents.insert(ReadText(p));
    EXPECT_EQ(contents.count("old"), 5u);
    EXPECT_EQ(contents.count("first bad"), 1u);
    EXPECT_EQ(contents.count("second bad"), 1u);
    // With the plain name for this second taken, the first bad file gets "-1" added to it. The
    // next second is accepted as well, in case the clock ticked before the load.
    EXPECT_TRUE(fs::exists(dir / ("prefs.json.corrupt-" + std::to_string(now) + "-1")) ||
                fs::exists(dir / ("prefs.json.corrupt-" + std::to_string(now + 1) + "-1")));
}

TEST_F(PrefsFile, ValuesThatAreNotInt32AreDroppedOthersKept) {
    // "big" is one above the largest int and "small" one below the smallest, while "low" is
    // exactly the smallest and stays. 3.0 has no fraction and loads as 3, but 1.5 is dropped. Of
    // the eleven entries, three are kept and eight each give a warning.
    WriteText(file, R"({
  "good": 1,
  "low": -2147483648,
  "whole": 3.0,
  "big": 2147483648,
  "small": -2147483649,
  "frac": 1.5,
  "text": "7",
  "flag": true,
  "nothing": null,
  "list": [1],
  "nested": {"a": 1}
})");
    testing::internal::CaptureStderr();
    const auto loaded = FilePrefsBackend(file).Load();
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(loaded, (std::map<std::string, int>{{"good", 1}, {"low", -2147483648}, {"whole", 3}}));
    EXPECT_EQ(CountLines(log, "warning: "), 8) << log;
    // The key is searched for with its quotes, so a word such as "text" elsewhere in a message
    // doesn't count.
    for (const char* key : {"big", "small", "frac", "text", "flag", "nothing", "list", "nested"})
        EXPECT_NE(log.find("'" + std::string(key) + "'"), std::string::npos) << key;
    EXPECT_TRUE(fs::exists(file));  // a valid object is not moved aside
    EXPECT_TRUE(FilesStartingWith(dir, "prefs.json.corrupt").empty());
}

TEST_F(PrefsFile, SaveCreatesMissingFolders) {
    const fs::path deep = dir / "a" / "b" / "c" / "prefs.json";
    FilePrefsBackend store(deep);
    // Loading below folders that don't exist is still just a missing file. The store then has to
    // create all three levels.
    EXPECT_TRUE(store.Load().empty());
    ASSERT_TRUE(store.Store({{"x", 1}}));
    EXPECT_EQ(FilePrefsBackend(deep).Load(), (std::map<std::string, int>{{"x", 1}}));
}

TEST_F(PrefsFile, FailedWriteLogsThePathAndKeepsTheOldFile) {
    ASSERT_TRUE(FilePrefsBackend(file).Store({{"player_conis", 100}}));

    struct Case {
        const char* what;
        fs::path target;
        fs::path blocker;  // a folder where the store needs a file, or a file where it needs a folder
        bool blockerIsFolder;
        fs::path logged;
    };
    // In the first case a folder occupies the temporary file's name, and the target already holds
    // 100. In the second a plain file sits where the parent folder should be, so the target never
    // existed and the logged path is that of the folder.
    const Case cases[] = {
        {"temporary file cannot be created", file, file.string() + ".tmp", true, file.string() + ".tmp"},
        {"folder is a file", dir / "blocked" / "prefs.json", dir / "blocked", false, dir / "blocked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This is taken before the obstacle is put in place, so the later checks can ask that the
        // target be just as it was, present or absent.
        const bool existed = fs::exists(c.target);
        const std::string before = existed ? ReadText(c.target) : "";
        if (c.blockerIsFolder) fs::create_directories(c.blocker);
        else WriteText(c.blocker, "x");

        Prefs::UseFile(c.target);
        Prefs::SetInt("player_conis", 200);
        // Capturing starts after the file is chosen, so anything logged while loading it isn't
        // mistaken for the save's error.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Prefs::Save());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("error: "), std::string::npos) << log;
        EXPECT_NE(log.find(c.logged.string()), std::string::npos) << log;
        EXPECT_EQ(fs::exists(c.target), existed);
        if (existed) {
            EXPECT_EQ(ReadText(c.target), before);
        }

        // Once the obstacle is gone the still-unsaved change goes out.
        fs::remove_all(c.blocker);
        // Nothing is set again, so the 200 found on disk is the change that failed to go out
        // before.
        EXPECT_TRUE(Prefs::Save());
        EXPECT_EQ(FilePrefsBackend(c.target).Load(), (std::map<std::string, int>{{"player_conis", 200}}));
    }
}

TEST(PrefsDefaultFile, FollowsDataDirThenXdgThenHome) {
    struct Case {
        const char* what;
        std::optional<fs::path> dataDir;
        // Null stands for a variable that isn't set, and an empty string for one that is set but
        // empty. Both must lead on to the home folder.
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    const Case cases[] = {
        {"data dir wins", fs::path("/srv/game"), "/xdg", "/home/u", "/srv/game/prefs.json"},
        {"absolute xdg", std::nullopt, "/xdg", "/home/u", "/xdg/torvane/prefs.json"},
        {"relative xdg ignored", std::nullopt, "rel/xdg", "/home/u", "/home/u/.local/share/torvane/prefs.json"},
        {"empty xdg ignored", std::nullopt, "", "/home/u", "/home/u/.local/share/torvane/prefs.json"},
        {"no xdg", std::nullopt, nullptr, "/home/u", "/home/u/.local/share/torvane/prefs.json"},
    };
    for (const Case& c : cases) {
        // The guards end with each turn of the loop, so one case's variables don't leak into the
        // next.
        EnvGuard xdg("XDG_DATA_HOME", c.xdg);
        EnvGuard home("HOME", c.home);
        testing::internal::CaptureStderr();
        // A given data folder holds the file directly, while the other places add a subfolder of
        // their own. The XDG path counts only when it is absolute, and passing over a relative one
        // gives no warning.
        EXPECT_EQ(Prefs::DefaultFile(c.dataDir), c.expected) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
    }
}

TEST(PrefsDefaultFile, WithoutHomeUsesTheCurrentFolderAndWarns) {
    // Both variables must be cleared, since either one alone would supply a path.
    EnvGuard xdg("XDG_DATA_HOME", nullptr);
    EnvGuard home("HOME", nullptr);
    testing::internal::CaptureStderr();
    const fs::path got = Prefs::DefaultFile(std::nullopt);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(got, fs::current_path() / "torvane-data" / "prefs.json");
    EXPECT_EQ(CountLines(log, "warning: "), 1) << log;
}
