#pragma once
// The program's command line as a player meets it: every refusal names the option and what it
// takes ("--frames must be a whole number 0 or more, not '-5'"), and the outputs asked for are
// checked before the run and written without harm to a log the output is redirected to.
#include <CLI/CLI.hpp>

#include <deque>
#include <functional>
#include <optional>
#include <string>

// Options whose values the program converts and checks itself, in place of CLI11's converters
// and their machine-worded errors.
class CheckedOptions {
public:
    explicit CheckedOptions(CLI::App& cli) : cli_(cli) {}

    /// A whole number from `min` to `max`.
    CLI::Option* Whole(const std::string& name, int& out, int min, int max, const std::string& help);
    CLI::Option* Whole(const std::string& name, std::optional<int>& out, int min, int max, const std::string& help);
    /// A finite number from `min` to `max`.
    CLI::Option* Number(const std::string& name, double& out, double min, double max, const std::string& help);
    /// Text that must not be empty; `accepted` says what it takes.
    CLI::Option* Text(const std::string& name, std::string& out, const std::string& accepted, const std::string& help);
    CLI::Option* Text(const std::string& name, std::optional<std::string>& out, const std::string& accepted,
                      const std::string& help);

    /// Parses the command line and converts the values. The exit code when the program must stop
    /// here (0 after --help or --version, 2 with the refusal printed), or nullopt to run.
    std::optional<int> Parse(int argc, char** argv);

private:
    struct Entry {
        CLI::Option* option = nullptr;
        std::string text;
        std::function<std::string(const std::string&)> apply;  // "" when taken, else the refusal
    };
    CLI::Option* Add(const std::string& name, const std::string& help,
                     std::function<std::string(const std::string&)> apply);

    CLI::App& cli_;
    std::deque<Entry> entries_;
};

/// Prints "torvane: MESSAGE" and a pointer to --help; returns the usage exit code 2.
int RefuseCommandLine(const std::string& message);

/// A whole number written as digits with an optional leading '-', nothing around them.
std::optional<int> ParseWholeNumber(const std::string& text);

/// "" when `path` can take a file the program writes at the end of the run (its folder exists),
/// else why not, naming `option`.
std::string CheckOutputPath(const std::string& option, const std::string& path);

/// Writes `text` to `path`, replacing the file; "-", and any path that is the standard output
/// itself (/dev/stdout, the file it is redirected to), write to the open standard output, after
/// what it already holds. False with `error` set when it could not be written whole.
bool WriteOutputText(const std::string& path, const std::string& text, std::string* error);
