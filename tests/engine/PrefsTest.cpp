/*
 * Tests an integer key-value store from its static front end down to its files and its JSON text.
 * Values go in through SetInt, reach a backend's Store when Save finds a change, and come back
 * through Load, often by a second FilePrefsBackend on the same path so that the answer comes from
 * disk and not from memory. Prefs and the beforeRename hook are shared by the whole process, so a
 * test picks its backend before using them and the file tests go back to memory at the end. Log
 * lines are read from captured stderr, and each capture must be collected before the next one
 * starts.
 */
#include "engine/store/Prefs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <future>
#include <limits>
#include <set>
#include <sstream>
#include <vector>

#include "engine/store/FilePrefsBackend.h"
#include "engine/store/StoreText.h"

namespace fs = std::filesystem;
using engine::FilePrefsBackend;
using engine::Prefs;

namespace {

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened reads
// as an empty string, so tests that care check for existence separately.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held, and the stream closes on return, so the text is on hand for the
// next reader. The folder must exist already, since ofstream does not make one.
void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// rfind with position 0 can match only at the start of a line, so a prefix that turns up in the
// middle of a message is not counted.
int CountLines(const std::string& text, const std::string& prefix) {
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

// Files in `dir` whose names start with `prefix`.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    // Only names are compared and links are not followed, so pipes, folders and links count too.
    // The order of a directory walk is unspecified; callers either check that there is one entry
    // or collect the contents into a set.
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

// A fresh real folder per test, removed afterwards; the store goes back to memory.
class PrefsFile : public testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "torvane-prefs-XXXXXX").string();
        // mkdtemp fills in the X's in place, which is why it gets the string's writable buffer and
        // why the folder's name is read from tmpl only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "prefs.json";
    }
    // One case of a table after another: each starts in an empty folder.
    void EmptyTheFolder() {
        // The path stays the same, so `dir` and `file` remain valid for the next case.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The hook goes first so that no later save meets it. The switch to memory then lets go of
        // the file store before its folder is deleted, and the error_code overload keeps a failed
        // clean-up from throwing.
        FilePrefsBackend::beforeRename = nullptr;
        Prefs::UseMemory();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    fs::path file;
};

// Sets or clears an environment variable for one test and puts it back afterwards.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before the change, because the pointer getenv
        // returns may not survive setenv. The name is kept as a bare pointer, so it has to outlive
        // the guard; string literals do.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value means the variable is removed, which is not the same as setting it to an
        // empty string.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty optional means the variable was not set before, so it is removed again; one that
    // was set but empty is put back as empty.
    ~EnvGuard() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Fails the first `failures` saves, then keeps values in memory.
class FlakyBackend : public engine::MemoryPrefsBackend {
public:
    explicit FlakyBackend(int failures) : failures_(failures) {}
    bool Store(const std::map<std::string, int>& values) override {
        // Counted before the outcome is decided, so failed saves are included, unlike a count of
        // successful ones.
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

// Saves fail while `failing` is set, with the reason a full disk gives; `openProblem` is what the
// check at opening finds.
class SwitchedBackend : public engine::MemoryPrefsBackend {
public:
    std::string Open() override { return openProblem; }
    bool Store(const std::map<std::string, int>& values) override {
        // A failing save leaves the values kept from the last good one untouched.
        return failing ? false : MemoryPrefsBackend::Store(values);
    }
    std::string lastFailure() const override { return "the disk is full"; }
    bool failing = false;
    // Empty means the opening check found nothing wrong. It has to be set before the backend is
    // handed to Prefs, which asks at that moment.
    std::string openProblem;
};

// The longest line of `log`.
size_t LongestLine(const std::string& log) {
    // Used to show that a warning about a huge value does not quote it whole.
    size_t longest = 0;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) longest = std::max(longest, line.size());
    return longest;
}

}  // namespace

TEST(Prefs, SetGetHasDelete) {
    Prefs::UseMemory();
    EXPECT_FALSE(Prefs::HasKey("player_conis"));
    EXPECT_EQ(Prefs::GetInt("player_conis"), 0);
    // A missing key gives the caller's fallback, or 0 when none is passed, and asking does not
    // create the key.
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
    // The cast is valid only because UseMemory has just installed this backend type. Prefs keeps
    // ownership, so the pointer lasts until another backend is set.
    auto* mem = static_cast<engine::MemoryPrefsBackend*>(Prefs::backend());
    struct Step {
        const char* what;
        std::function<void()> act;
        // A running total over the steps, not the number of saves made by this one.
        int savesAfter;
    };
    // The steps build on each other and must stay in this order. The last one sets a key and
    // deletes it again: the store ends as empty as it was last saved, yet the save count goes from
    // 3 to 4, because a change counts even when its effect is undone.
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
        // Save also returns true when there was nothing to write; false is kept for a write that
        // failed.
        EXPECT_TRUE(Prefs::Save()) << s.what;
        EXPECT_EQ(mem->saves, s.savesAfter) << s.what;
    }
    EXPECT_TRUE(mem->saved.empty());
}

TEST(Prefs, FailedSaveIsRetriedByTheNextSave) {
    auto owned = std::make_unique<FlakyBackend>(1);
    // The pointer is taken before the move, since afterwards `owned` is null.
    FlakyBackend* flaky = owned.get();
    Prefs::UseBackend(std::move(owned));
    Prefs::SetInt("player_conis", 10);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Prefs::Save());
    testing::internal::GetCapturedStderr();
    // Nothing is set between the two saves, so this one writes only if the failure left the change
    // marked as unsaved.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(flaky->attempts, 2);
    EXPECT_EQ(flaky->saved, (std::map<std::string, int>{{"player_conis", 10}}));
    Prefs::UseMemory();
}

TEST_F(PrefsFile, SavedValuesReadBackInAFreshStore) {
    // Covers both ends of the int range and a key with quotes and a newline, which must be escaped
    // in the file and restored on reading.
    const std::map<std::string, int> values = {{"player_conis", 123456},
                                               {"level_get_grade_0", 268435455},
                                               {"car_box_2", -1},
                                               {"min", std::numeric_limits<int>::min()},
                                               {"max", std::numeric_limits<int>::max()},
                                               {"odd \"key\"\n", 5}};
    Prefs::UseFile(file);
    for (const auto& [k, v] : values) Prefs::SetInt(k, v);
    ASSERT_TRUE(Prefs::Save());

    // A separate backend on the same path has nothing in memory, so these values can only have
    // come from the file.
    EXPECT_EQ(FilePrefsBackend(file).Load(), values);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    // Opening the file again drops the values Prefs held. The fallback 77 is not among the stored
    // values, so a lost key cannot pass for a found one.
    Prefs::UseFile(file);
    for (const auto& [k, v] : values) EXPECT_EQ(Prefs::GetInt(k, 77), v) << k;
}

TEST_F(PrefsFile, FileHoldsSortedKeysOnePerLine) {
    FilePrefsBackend store(file);
    ASSERT_TRUE(store.Store({{"b", 2}, {"a", -1}, {"c", 30}}));
    // The exact text is fixed here, including the indent and the final newline. The keys were
    // given as b, a, c; the order comes from the sorted map.
    EXPECT_EQ(ReadText(file), "{\n  \"a\": -1,\n  \"b\": 2,\n  \"c\": 30\n}\n");
    ASSERT_TRUE(store.Store({}));
    EXPECT_EQ(ReadText(file), "{}\n");
    EXPECT_TRUE(store.Load().empty());
}

TEST_F(PrefsFile, MissingFileIsAFreshInstallWithoutWarnings) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(FilePrefsBackend(file).Load().empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Loading must not create the file or anything beside it.
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(PrefsFile, CrashBeforeRenameLeavesTheOldFileWhole) {
    FilePrefsBackend store(file);
    ASSERT_TRUE(store.Store({{"player_conis", 100}}));
    const std::string before = ReadText(file);

    int calls = 0;
    // The hook runs when the temporary file is written but not yet renamed over the real one.
    // Returning false stops the save there, as a crash at that moment would.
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
    // A leftover temporary file is not read: the values are those of the last completed save, 100
    // and not 999.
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
    // Text that is valid JSON but not an object, such as an array, 42 or null, is treated the same
    // way as text that does not parse. An empty file counts as damaged too, unlike a missing one.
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
        EmptyTheFolder();
        WriteText(file, c.text);

        testing::internal::CaptureStderr();
        Prefs::UseFile(file);
        const std::string log = testing::internal::GetCapturedStderr();

        EXPECT_FALSE(Prefs::HasKey("player_conis"));
        EXPECT_FALSE(fs::exists(file));
        auto aside = FilesStartingWith(dir, "prefs.json.corrupt-");
        // Fatal on purpose, because the lines below index the first entry.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadText(aside[0]), c.text);  // kept byte for byte
        EXPECT_EQ(CountLines(log, "warning: "), 1) << log;
        EXPECT_NE(log.find(file.string()), std::string::npos) << log;
        EXPECT_NE(log.find(aside[0].string()), std::string::npos) << log;

        // The store must be usable straight after the damage, and the next save must leave the
        // copy set aside as it was.
        Prefs::SetInt("player_conis", 50);
        ASSERT_TRUE(Prefs::Save());
        EXPECT_EQ(FilePrefsBackend(file).Load(), (std::map<std::string, int>{{"player_conis", 50}}));
        EXPECT_EQ(ReadText(aside[0]), c.text);
    }
}

TEST_F(PrefsFile, EarlierCorruptCopiesAreNeverOverwritten) {
    // Take this second's name (and the next few, in case the clock ticks) so the counter is used.
    const long long now = static_cast<long long>(std::time(nullptr));
    // The names carry the time in seconds. Taking five seconds in a row means the first load finds
    // its plain name in use and has to add a counter.
    for (long long t = now; t < now + 5; ++t) WriteText(dir / ("prefs.json.corrupt-" + std::to_string(t)), "old");
    WriteText(file, "first bad");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(FilePrefsBackend(file).Load().empty());
    WriteText(file, "second bad");
    // The second damaged file comes right after the first, so its name must avoid the first one's
    // as well as the five made above.
    EXPECT_TRUE(FilePrefsBackend(file).Load().empty());
    testing::internal::GetCapturedStderr();

    std::multiset<std::string> contents;
    for (const auto& p : FilesStartingWith(dir, "prefs.json.corrupt-")) contents.insert(ReadText(p));
    EXPECT_EQ(contents.count("old"), 5u);
    EXPECT_EQ(contents.count("first bad"), 1u);
    EXPECT_EQ(contents.count("second bad"), 1u);
    // The first load may fall in the second after `now` was read, so either name with the counter
    // 1 is accepted.
    EXPECT_TRUE(fs::exists(dir / ("prefs.json.corrupt-" + std::to_string(now) + "-1")) ||
                fs::exists(dir / ("prefs.json.corrupt-" + std::to_string(now + 1) + "-1")));
}

TEST_F(PrefsFile, ValuesThatAreNotInt32AreDroppedOthersKept) {
    // 2147483648 and -2147483649 lie one step outside the int range on either side, while
    // -2147483648 is still inside. 3.0 is accepted because it has no fractional part; 1.5 does,
    // and \"7\" is a string even though it looks like a number.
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
    // Twelve entries less the three that are kept and...
    EXPECT_EQ(CountLines(log, "warning: "), 8) << log;
    for (const char* key : {"big", "small", "frac", "text", "flag", "nothing", "list", "nested"})
        EXPECT_NE(log.find("'" + std::string(key) + "'"), std::string::npos) << key;
    EXPECT_TRUE(fs::exists(file));  // a valid object is not moved aside
    EXPECT_TRUE(FilesStartingWith(dir, "prefs.json.corrupt").empty());
}

TEST_F(PrefsFile, SaveCreatesMissingFolders) {
    const fs::path deep = dir / "a" / "b" / "c" / "prefs.json";
    FilePrefsBackend store(deep);
    // Loading from a folder that does not exist is a fresh start, not an error; the folders are
    // made by the save.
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
    // In the first case a folder sits under the temporary file's name, so the old file stays
    // whole. In the second a plain file sits where the data folder should be, so there is no old
    // file to keep.
    const Case cases[] = {
        {"temporary file cannot be created", file, file.string() + ".tmp", true, file.string() + ".tmp"},
        {"folder is a file", dir / "blocked" / "prefs.json", dir / "blocked", false, dir / "blocked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Recorded before the obstacle is put up, so that the failed save can be shown to have
        // neither removed nor created the target.
        const bool existed = fs::exists(c.target);
        const std::string before = existed ? ReadText(c.target) : "";
        if (c.blockerIsFolder) fs::create_directories(c.blocker);
        else WriteText(c.blocker, "x");

        // Opening meets the obstacle as well and may report it, so the capture starts only after
        // this call and holds the messages of Save alone.
        Prefs::UseFile(c.target);
        Prefs::SetInt("player_conis", 200);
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
        // No value is set again here; the change that failed to go out must still be pending.
        EXPECT_TRUE(Prefs::Save());
        EXPECT_EQ(FilePrefsBackend(c.target).Load(), (std::map<std::string, int>{{"player_conis", 200}}));
    }
}

TEST(PrefsDefaultFile, FollowsDataDirThenXdgThenHome) {
    struct Case {
        const char* what;
        std::optional<fs::path> dataDir;
        // Null removes the variable for the case, while an empty string sets it to nothing; both
        // must lead to the folder under HOME.
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // A given data folder is used as it is, without the program's name. The other two places are
    // shared between programs, so \"kart\" is added: /xdg becomes /xdg/kart/prefs.json.
    const Case cases[] = {
        {"data dir wins", fs::path("/srv/game"), "/xdg", "/home/u", "/srv/game/prefs.json"},
        {"absolute xdg", std::nullopt, "/xdg", "/home/u", "/xdg/kart/prefs.json"},
        {"relative xdg ignored", std::nullopt, "rel/xdg", "/home/u", "/home/u/.local/share/kart/prefs.json"},
        {"empty xdg ignored", std::nullopt, "", "/home/u", "/home/u/.local/share/kart/prefs.json"},
        {"no xdg", std::nullopt, nullptr, "/home/u", "/home/u/.local/share/kart/prefs.json"},
    };
    for (const Case& c : cases) {
        // The guards last for one turn of the loop, so every case starts from the real
        // environment.
        EnvGuard xdg("XDG_DATA_HOME", c.xdg);
        EnvGuard home("HOME", c.home);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Prefs::DefaultFile("kart", c.dataDir), c.expected) << c.what << ": the folder is the program's";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
    }
}

TEST(PrefsDefaultFile, WithoutHomeUsesTheCurrentFolderAndWarns) {
    EnvGuard xdg("XDG_DATA_HOME", nullptr);
    EnvGuard home("HOME", nullptr);
    testing::internal::CaptureStderr();
    const fs::path got = Prefs::DefaultFile("kart", std::nullopt);
    const std::string log = testing::internal::GetCapturedStderr();
    // With neither variable set there is no per-user place left, so the folder is made from the
    // program's name under the current one, and the warning tells where saves go.
    EXPECT_EQ(got, fs::current_path() / "kart-data" / "prefs.json");
    EXPECT_EQ(CountLines(log, "warning: "), 1) << log;
}

TEST(Prefs, APlayerHearsOnceEachTimeSavingStopsWorking) {
    auto owned = std::make_unique<SwitchedBackend>();
    SwitchedBackend* backend = owned.get();
    Prefs::UseBackend(std::move(owned));
    std::vector<std::string> told;
    // The listener holds a reference to the local `told`, so it has to be removed before this test
    // returns.
    Prefs::WatchSaveProblems([&](const std::string& why) { told.push_back(why); });

    struct Step {
        const char* what;
        bool failing;
        bool saved;
        size_t toldAfter;
        const char* problem;
    };
    // The listener is called when saving goes from working to failing, not on each failure. Three
    // failures in a row leave the count at 1; only after a good save does the next failure bring
    // it to 2.
    const Step steps[] = {
        {"a save that goes through", false, true, 0, ""},
        {"the first failure", true, false, 1, "the disk is full"},
        {"failures after it", true, false, 1, "the disk is full"},
        {"and more", true, false, 1, "the disk is full"},
        {"the disk has room again", false, true, 1, ""},
        {"a new failure after a good save", true, false, 2, "the disk is full"},
    };
    int coins = 0;
    testing::internal::CaptureStderr();
    for (const Step& s : steps) {
        backend->failing = s.failing;
        // A new number each time gives Save something to write; with nothing changed it would
        // return true without trying the backend.
        Prefs::SetInt("player_conis", ++coins);
        EXPECT_EQ(Prefs::Save(), s.saved) << s.what;
        EXPECT_EQ(told.size(), s.toldAfter) << s.what;
        // The reason stays readable through repeated failures and is cleared by the first save
        // that goes through.
        EXPECT_EQ(Prefs::saveProblem(), s.problem) << s.what;
    }
    testing::internal::GetCapturedStderr();
    Prefs::WatchSaveProblems(nullptr);
    Prefs::UseMemory();
}

TEST(Prefs, AStoreThatCannotSaveFromTheStartIsToldAsSoonAsSomeoneListens) {
    auto owned = std::make_unique<SwitchedBackend>();
    // Both fields are set before the move because UseBackend opens the backend, and the problem
    // found then is what saveProblem reports.
    owned->openProblem = "the data folder is read-only";
    owned->failing = true;
    Prefs::UseBackend(std::move(owned));
    EXPECT_EQ(Prefs::saveProblem(), "the data folder is read-only");
    std::vector<std::string> told;
    Prefs::WatchSaveProblems([&](const std::string& why) { told.push_back(why); });
    // Registering a listener while a problem is already known calls it at once, so a listener that
    // comes late misses nothing.
    EXPECT_EQ(told, std::vector<std::string>{"the data folder is read-only"});
    // The failed saves that follow are the same problem.
    testing::internal::CaptureStderr();
    // These saves fail with a different text, the full disk, but saving has not worked in between,
    // so the listener is not called again.
    for (int i = 0; i < 5; ++i) {
        Prefs::SetInt("player_conis", i + 1);
        EXPECT_FALSE(Prefs::Save());
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(told.size(), 1u);
    Prefs::WatchSaveProblems(nullptr);
    // Changing to a backend that opens without trouble clears the old problem.
    Prefs::UseMemory();
    EXPECT_EQ(Prefs::saveProblem(), "");
}

TEST_F(PrefsFile, OpeningChecksTheFolderCanBeWrittenAndLeavesNothingBehind) {
    WriteText(dir / "a-file", "x");
    struct Case {
        const char* what;
        fs::path target;
        const char* problem;
    };
    // The folder \"fresh\" does not exist yet and opening has to make it. A file anywhere on the
    // way to the folder gives the same message, whether it is the data folder itself or one
    // further up.
    const Case cases[] = {
        {"a folder that can be written", dir / "fresh" / "prefs.json", ""},
        {"the data folder is a file", dir / "a-file" / "prefs.json", "the data folder is a file"},
        {"a path under a file", dir / "a-file" / "deeper" / "prefs.json", "the data folder is a file"},
        {"a temporary file that cannot be made", dir / "stuck" / "prefs.json", "is a directory"},
    };
    // A folder under the temporary file's name lets the data folder exist and still makes the
    // trial write fail.
    fs::create_directories(dir / "stuck" / "prefs.json.tmp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        Prefs::UseFile(c.target);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Prefs::saveProblem(), c.problem);
        // None of these problems comes from another game, so they must not be mistaken for a store
        // in use.
        EXPECT_FALSE(Prefs::heldElsewhere());
        if (*c.problem) {
            EXPECT_NE(log.find("error: "), std::string::npos) << log;
        } else {
            // A good opening is silent. Prefs still holds the store at this point, so the empty
            // folder below also shows that holding it leaves no entry there.
            EXPECT_EQ(log, "");
            // The check wrote and removed its file; no store file is written before a change.
            EXPECT_TRUE(fs::is_empty(c.target.parent_path()));
        }
    }
}

TEST_F(PrefsFile, ASecondGameOnAHeldStoreReadsItButWritesAndMovesNothing) {
    // This backend is a temporary and is gone by the end of the line, so it cannot be what holds
    // the store below.
    ASSERT_TRUE(FilePrefsBackend(file).Store({{"player_conis", 100}}));
    Prefs::UseFile(file);  // this game holds the store
    ASSERT_EQ(Prefs::saveProblem(), "");

    // The hold also works between two backends in one process, so no second process has to be
    // started.
    FilePrefsBackend second(file);
    testing::internal::CaptureStderr();
    EXPECT_EQ(second.Open(), FilePrefsBackend::kInUse);
    EXPECT_TRUE(second.heldElsewhere());
    // Being refused the store blocks writing only; the values can still be read.
    EXPECT_EQ(second.Load(), (std::map<std::string, int>{{"player_conis", 100}}));
    EXPECT_FALSE(second.Store({{"player_conis", 5}}));
    EXPECT_EQ(second.lastFailure(), FilePrefsBackend::kInUse);
    // A damaged file is the holder's to move aside.
    WriteText(file, "garbage");
    // The same damage would make the holder rename the file. Here it only yields no values, and
    // the file stays where it is.
    EXPECT_TRUE(second.Load().empty());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadText(file), "garbage");
    EXPECT_TRUE(FilesStartingWith(dir, "prefs.json.corrupt").empty());
    EXPECT_NE(log.find("another game is using"), std::string::npos) << log;

    // The holder's saves go on as before.
    Prefs::SetInt("player_conis", 300);
    // The holder writes its own values over the damaged text without reading it again, which is
    // how 300 ends up in the file.
    EXPECT_TRUE(Prefs::Save());
    // Once it lets go (its game ended), the next game takes the store; the one that started
    // second still writes nothing: what it holds is older than the file.
    Prefs::UseMemory();
    FilePrefsBackend third(file);
    // Switching Prefs to memory released the hold, so a backend opened now gets it.
    EXPECT_EQ(third.Open(), "");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(second.Store({{"player_conis", 5}}));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(FilePrefsBackend(file).Load(), (std::map<std::string, int>{{"player_conis", 300}}));
}

TEST_F(PrefsFile, AStoreOpenedBeforeItsFolderCouldBeMadeTakesTheLockBeforeItsFirstWrite) {
    const fs::path late = dir / "late" / "prefs.json";
    // A plain file where the folder should be keeps the first backend from opening properly, so it
    // starts without a hold on the store.
    WriteText(dir / "late", "in the way");
    FilePrefsBackend first(late);
    testing::internal::CaptureStderr();
    EXPECT_EQ(first.Open(), "the data folder is a file");
    fs::remove(dir / "late");
    // Meanwhile another game started on the same store and holds it.
    FilePrefsBackend other(late);
    // With the obstacle gone, this opening makes the folder and takes the hold that the first
    // backend never got.
    EXPECT_EQ(other.Open(), "");
    // The first backend tries for the hold when it saves, finds it taken and gives up before
    // writing. Saving without that try would overwrite the other game's values.
    EXPECT_FALSE(first.Store({{"player_conis", 1}}));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(first.heldElsewhere());
    // Neither the refused save nor the other backend's opening has created the store file.
    EXPECT_FALSE(fs::exists(late));
    EXPECT_TRUE(other.Store({{"player_conis", 2}}));
    EXPECT_EQ(FilePrefsBackend(late).Load(), (std::map<std::string, int>{{"player_conis", 2}}));
}

TEST_F(PrefsFile, AnythingButARegularFileOfSaneSizeIsMovedAsideUnread) {
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "is a pipe"},
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", file); }, "is a device"},
        {"a folder", [&] { fs::create_directories(file / "inside"); }, "is a folder"},
        {"a 100 MB string",
         [&] {
             // The string is left open and resize_file then fills up with zero bytes to
             // 104,857,600, so the file is large without all that text being written.
             WriteText(file, "{\"player_conis\": 5, \"a\": \"");
             fs::resize_file(file, 100u << 20);
         },
         "is larger than 4 MB"},
        {"just over the bound", [&] { WriteText(file, std::string(FilePrefsBackend::kMaxFileBytes + 1, ' ') + "{}"); },
         "is larger than 4 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyTheFolder();
        c.make();
        // symlink_status looks at the link itself, so the type can be compared after the move
        // without following it to the device.
        const fs::file_type kind = fs::symlink_status(file).type();

        testing::internal::CaptureStderr();
        // Opening a pipe for reading waits until someone opens it for writing. Loading on another
        // thread turns such a wait into a failure after ten seconds, not a test run that hangs.
        auto loading = std::async(std::launch::async, [&] { return FilePrefsBackend(file).Load(); });
        if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the read never returned";
            // A writer that comes and goes lets a reader blocked on the pipe go.
            ::close(::open(file.c_str(), O_WRONLY));
        }
        const auto values = loading.get();
        const std::string log = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(values.empty());
        // A plain exists on the path would follow a link; this form asks whether the entry itself
        // is still there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
        const auto aside = FilesStartingWith(dir, "prefs.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::symlink_status(aside[0]).type(), kind);  // the thing itself, not a copy
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
        EXPECT_EQ(CountLines(log, "warning: "), 1) << log;
        // A short log shows that the content of the large files is not quoted.
        EXPECT_LT(log.size(), 400u);
    }
}

TEST_F(PrefsFile, DeeplyNestedFilesAreMovedAsideAndWarningsQuoteShortly) {
    // 100,000 opening and as many closing brackets make 200,000 bytes, well under the size bound,
    // so it is the nesting that gets the file refused and not its length.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* what;
        std::string text;
        const char* reason;  // empty: read, with values dropped
    };
    // The limit counts the outer object: 63 arrays inside it make 64 levels and are read, with
    // only the value dropped. Braces directly inside braces already fail as JSON because an object
    // needs a key. The long texts are 3,145,728 characters, below the 4 MB bound, so they reach
    // the parser; the fraction is a valid 0.5 and is dropped, while the huge whole number refuses
    // the whole file.
    const Case cases[] = {
        {"200 KB of brackets in a value", "{\"a\": " + deep + ", \"b\": 1}", "nests deeper than 64 levels"},
        {"200 KB of brackets", deep, "does not hold a JSON object"},
        {"objects in objects", std::string(1000, '{') + std::string(1000, '}'), "is not valid JSON"},
        {"nesting to the limit is kept to a drop",
         "{\"a\": " + std::string(63, '[') + std::string(63, ']') + ", \"b\": 1}", ""},
        {"a 3 MB string", "{\"a\": \"" + std::string(3u << 20, 'x') + "\", \"b\": 1}", ""},
        {"a 3 MB key", "{\"" + std::string(3u << 20, 'k') + "\": true, \"b\": 1}", ""},
        {"a 3 MB fraction", "{\"a\": 0.5" + std::string(3u << 20, '0') + ", \"b\": 1}", ""},
        {"a 3 MB number past any range", "{\"a\": 1" + std::string(3u << 20, '0') + ", \"b\": 1}",
         "is not valid JSON"},
        {"a broken 3 MB string", "{\"a\": \"" + std::string(3u << 20, 'x'), "is not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyTheFolder();
        WriteText(file, c.text);
        testing::internal::CaptureStderr();
        const auto values = FilePrefsBackend(file).Load();
        const std::string log = testing::internal::GetCapturedStderr();
        // The limit applies to each line, and a failure prints at most 600 characters so that it
        // does not flood the output itself.
        EXPECT_LT(LongestLine(log), 500u) << log.substr(0, 600);
        if (*c.reason) {
            EXPECT_TRUE(values.empty());
            EXPECT_NE(log.find(c.reason), std::string::npos) << log.substr(0, 600);
            EXPECT_EQ(FilesStartingWith(dir, "prefs.json.corrupt-").size(), 1u);
        } else {
            // The entry after the dropped one must still be read, which shows that a long value or
            // key does not end the parse.
            EXPECT_EQ(values, (std::map<std::string, int>{{"b", 1}}));
            EXPECT_EQ(CountLines(log, "warning: [store] dropped "), 1) << log.substr(0, 600);
            EXPECT_TRUE(fs::exists(file));
        }
    }
}

TEST_F(PrefsFile, ManyDroppedEntriesAreCountedNotEachQuoted) {
    std::string text = "{\"good\": 7";
    for (int i = 0; i < 1000; ++i) text += ", \"s" + std::to_string(i) + "\": \"x\"";
    WriteText(file, text + "}");
    testing::internal::CaptureStderr();
    const auto values = FilePrefsBackend(file).Load();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(values, (std::map<std::string, int>{{"good", 7}}));
    // The first kQuotedDrops entries get a line each and one more line sums up the rest: of 1000
    // dropped entries 10 are quoted, which leaves the 990 looked for below.
    EXPECT_EQ(CountLines(log, "warning: "), static_cast<int>(engine::StoreText::kQuotedDrops) + 1) << log;
    EXPECT_NE(log.find("990 more entries"), std::string::npos) << log;
}

TEST_F(PrefsFile, AHundredThousandKeysAllLoad) {
    std::map<std::string, int> many;
    // The formula gives each key its own value, from -3 for key_0 to 699,990 for key_99999, so a
    // mix-up between keys would show.
    for (int i = 0; i < 100000; ++i) many["key_" + std::to_string(i)] = i * 7 - 3;
    ASSERT_TRUE(FilePrefsBackend(file).Store(many));
    Prefs::UseFile(file);
    EXPECT_EQ(Prefs::GetInt("key_0"), -3);
    EXPECT_EQ(Prefs::GetInt("key_99999"), 99999 * 7 - 3);
    // One past the last key, so the fallback must come back.
    EXPECT_EQ(Prefs::GetInt("key_100000", 42), 42);
    EXPECT_EQ(FilePrefsBackend(file).Load(), many);
}

TEST(StoreText, RepeatedKeysKeepTheLastAndTheFormatReadsBack) {
    struct Case {
        const char* text;
        std::map<std::string, int> values;
    };
    // The last entry for a key decides even when it is unusable: 1 followed by \"two\" leaves no
    // value at all, not the earlier 1. Keys inside nested objects do not count as top-level ones,
    // so the inner 5 is ignored. Numbers are judged by value and not by spelling, so 1e2 is 100
    // and -0.0 is 0.
    const Case cases[] = {
        {R"({"a": 1, "a": 2})", {{"a", 2}}},
        {R"({"a": 1, "a": "two"})", {}},
        {R"({"a": "one", "a": 3})", {{"a", 3}}},
        {R"({"a": {"a": 5}, "b": [1, {"c": 2}], "c": 3})", {{"c", 3}}},
        {R"({"x": -0.0, "y": 1e2, "z": 2147483647.0})", {{"x", 0}, {"y", 100}, {"z", 2147483647}}},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        const engine::StoreText parsed = engine::StoreText::Parse(c.text);
        testing::internal::GetCapturedStderr();
        // Dropped entries are not an error; that field is for text that cannot be used as a whole.
        EXPECT_EQ(parsed.error, "") << c.text;
        EXPECT_EQ(parsed.values, c.values) << c.text;
        // Formatting what was parsed and parsing it again must give the same values with nothing
        // dropped, so saving a loaded store loses no more than the first reading did.
        const engine::StoreText again = engine::StoreText::Parse(engine::StoreText::Format(parsed.values));
        EXPECT_EQ(again.values, parsed.values) << c.text;
        EXPECT_EQ(again.droppedCount, 0u) << c.text;
    }
}
