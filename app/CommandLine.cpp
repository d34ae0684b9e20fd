/*
 * Turns command-line text into checked values, and checks and writes the output paths a run is
 * given. CheckedOptions has CLI11 store a value as plain text in an Entry; after the parse, Parse
 * calls the entry's apply function, which either fills the caller's variable or returns a refusal.
 * The first refusal ends Parse through RefuseCommandLine, whose 2 becomes the exit code. The
 * caller's variables are held by reference, so they must outlive the Parse call.
 */
#include "app/CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/runtime/Quote.h"

namespace {

using engine::Quote;

// "from 2 to 4", "0 or more".
std::string RangeWords(int min, int max) {
    // The largest int stands for "no upper limit", so a range of 0 to that value reads "0 or
    // more".
    if (max == std::numeric_limits<int>::max()) return std::to_string(min) + " or more";
    return "from " + std::to_string(min) + " to " + std::to_string(max);
}

std::string NumberWords(double value) {
    char text[32];
    // %g drops trailing zeros: 0.25 gives "0.25" and 8.0 gives "8", where std::to_string would
    // print "8.000000".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Refusal(const std::string& name, const std::string& wants, const std::string& given) {
    return name + " must be " + wants + ", not " + Quote(given);
}

// The same open file (device and inode) as the descriptor `fd`.
bool IsOpenAs(const std::string& path, int fd) {
    struct stat named {}, open {};
    // stat follows links, so a link and its target count as the same file. A path that does not
    // exist yet fails here and is then written as a new file.
    return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

bool WriteAll(std::FILE* stream, const std::string& text) {
    // The flush makes a failure that buffering would hide, such as a full disk, show up in the
    // result.
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

}  // namespace

std::optional<int> ParseWholeNumber(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared too: "12x"
    // yields 12 but stops early and is refused. It takes no leading space or '+'.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

CLI::Option* CheckedOptions::Add(const std::string& name, const std::string& help,
                                 std::function<std::string(const std::string&)> apply) {
    // CLI11 keeps a reference to e.text and writes to it during the parse. A deque leaves its
    // elements in place as it grows at the end; a vector would move them and break that reference.
    Entry& e = entries_.emplace_back();
    e.apply = std::move(apply);
    e.option = cli_.add_option(name, e.text, help);
    return e.option;
}

// The refusal of `text` as a whole number from `min` to `max`, or "" with `out` set.
std::string TakeWhole(const std::string& name, const std::string& text, int min, int max, int& out) {
    // `out` is written only on success, so a refused value leaves the caller's default alone. For
    // example, "5" with a range of 2 to 4 parses but is refused as "a whole number from 2 to 4".
    const std::optional<int> value = ParseWholeNumber(text);
    if (value && *value >= min && *value <= max) {
        out = *value;
        return "";
    }
    constexpr int kLeast = std::numeric_limits<int>::min(), kMost = std::numeric_limits<int>::max();
    // Digits beyond what an int holds get the true upper end, not "0 or more".
    const bool tooLong = !value && text.find_first_not_of("-0123456789") == std::string::npos && text.size() > 9;
    std::string wants = "a whole number";
    // A range that spans every int is left out of the refusal, as it tells the player nothing
    // about "abc"; it is named only when the number itself was too long.
    if (min != kLeast || max != kMost || tooLong)
        wants += tooLong ? " from " + std::to_string(min) + " to " + std::to_string(max) : " " + RangeWords(min, max);
    return Refusal(name, wants, text);
}

CLI::Option* CheckedOptions::Whole(const std::string& name, int& out, int min, int max, const std::string& help) {
    return Add(name, help,
               [&out, name, min, max](const std::string& text) { return TakeWhole(name, text, min, max, out); });
}

CLI::Option* CheckedOptions::Whole(const std::string& name, std::optional<int>& out, int min, int max,
                                   const std::string& help) {
    return Add(name, help, [&out, name, min, max](const std::string& text) {
        // The value goes through a local int so that the optional stays empty unless the text is
        // accepted.
        int value = 0;
        std::string refusal = TakeWhole(name, text, min, max, value);
        if (refusal.empty()) out = value;
        return refusal;
    });
}

CLI::Option* CheckedOptions::Number(const std::string& name, double& out, double min, double max,
                                    const std::string& help) {
    return Add(name, help, [&out, name, min, max](const std::string& text) -> std::string {
        double value = 0.0;
        // Like the whole numbers, the text must be used up to its end. from_chars ignores the
        // locale, so the decimal mark is a point everywhere.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // A NaN compares false with both ends, so finiteness is checked on its own.
        if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
            value < min || value > max)
            return Refusal(name, "a number from " + NumberWords(min) + " to " + NumberWords(max), text);
        out = value;
        return "";
    });
}

CLI::Option* CheckedOptions::Text(const std::string& name, std::string& out, const std::string& accepted,
                                  const std::string& help) {
    return Add(name, help, [&out, name, accepted](const std::string& text) -> std::string {
        // An empty value, as in --report "", is refused here, so it cannot pass for an option that
        // was left out.
        if (text.empty()) return Refusal(name, accepted, text);
        out = text;
        return "";
    });
}

CLI::Option* CheckedOptions::Text(const std::string& name, std::optional<std::string>& out, const std::string& accepted,
                                  const std::string& help) {
    return Add(name, help, [&out, name, accepted](const std::string& text) -> std::string {
        if (text.empty()) return Refusal(name, accepted, text);
        out = text;
        return "";
    });
}

int RefuseCommandLine(const std::string& message) {
    // The message is passed as an argument, not as the format, so a percent sign in text the
    // player typed is printed as it stands.
    std::fprintf(stderr, "torvane: %s\n(torvane --help lists the options)\n", message.c_str());
    return 2;
}

std::optional<int> CheckedOptions::Parse(int argc, char** argv) {
    // Extras are ours to refuse, so the refusal quotes them safely.
    cli_.allow_extras();
    // The handlers run from special to general: Success and ArgumentMismatch both derive from
    // ParseError, so its handler has to come last or it would take --help for an error.
    try {
        cli_.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return cli_.exit(done);  // --help, --version
    } catch (const CLI::ArgumentMismatch& e) {
        // The option's name is cut from the front of CLI11's message, up to the first colon, and
        // phrases in the rest tell the cases apart. This depends on the library's wording: a
        // mismatch with neither phrase is reported as a missing value.
        const std::string what = e.what();
        const std::string name = what.substr(0, what.find(':'));
        if (what.find("At Most") != std::string::npos) return RefuseCommandLine(name + " is given more than once");
        if (what.find("override") != std::string::npos) return RefuseCommandLine(name + " takes no value");
        return RefuseCommandLine(name + " needs a value");
    } catch (const CLI::ParseError& e) {
        return RefuseCommandLine("cannot read the command line: " + Quote(e.what()));
    }
    // Both branches return, so only the first extra is reported. A lone "-" is too short to be an
    // option and counts as a stray argument. This comes before the values are applied, so a
    // mistyped option name is reported ahead of a bad value.
    for (const std::string& extra : cli_.remaining()) {
        if (extra.size() > 1 && extra[0] == '-') return RefuseCommandLine("no option " + Quote(extra));
        return RefuseCommandLine("unexpected argument " + Quote(extra) + " (every value follows its option)");
    }
    // Values are applied in the order the options were added, not the order typed, and the first
    // refusal wins. Options that were not given are skipped: their text is empty, which Text would
    // refuse, and their variables must keep their defaults.
    for (Entry& e : entries_) {
        if (e.option->count() == 0) continue;
        if (std::string refusal = e.apply(e.text); !refusal.empty()) return RefuseCommandLine(refusal);
    }
    return std::nullopt;
}

std::string CheckOutputPath(const std::string& option, const std::string& path) {
    if (path == "-") return "";
    namespace fs = std::filesystem;
    std::error_code ec;
    // A bare file name such as "run.json" has an empty parent and means the current folder, so the
    // folder check below is skipped for it. The error_code overloads keep a failed lookup from
    // throwing; it counts as "not a folder".
    const fs::path folder = fs::path(path).parent_path();
    if (fs::is_directory(fs::path(path), ec)) return option + " " + Quote(path) + " is a folder, not a file";
    if (!folder.empty() && !fs::is_directory(folder, ec))
        return option + " " + Quote(path) + ": there is no folder " + Quote(folder.string());
    return "";
}

bool WriteOutputText(const std::string& path, const std::string& text, std::string* error) {
    // Opening /dev/stdout anew would truncate a log the output is redirected to and write over
    // it from its start; the open stream goes on after what the log holds.
    std::FILE* open = path == "-" || IsOpenAs(path, STDOUT_FILENO) ? stdout
                      : IsOpenAs(path, STDERR_FILENO)               ? stderr
                                                                    : nullptr;
    if (open) {
        if (WriteAll(open, text)) return true;
        if (error)
            *error = open == stdout ? "cannot write to the standard output" : "cannot write to the standard error";
        return false;
    }
    // Binary mode writes the text byte for byte.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer and records a failure in the stream's state, so the test has to
    // come after it.
    out.close();
    if (!out) {
        if (error) *error = "cannot write " + Quote(path);
        return false;
    }
    return true;
}
