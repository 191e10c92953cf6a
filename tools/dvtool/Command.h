#pragma once
// dvtool's subcommands. Each area of the libraries adds one file that
// registers its commands with a static `RegisterCommand`, so no central list
// has to be edited.
#include <string>
#include <vector>

namespace dvtool {

// Exit codes shared by every command.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1; // the operation ran and failed
constexpr int kExitUsage = 2;  // the command line was wrong

using Arguments = std::vector<std::string>;

struct Command {
    // One word, or two ("menu keymap") where an area's commands live in
    // files of their own; a two-word name is matched first.
    const char* name;
    const char* usage;   // arguments after the name, e.g. "FILE"
    const char* summary; // one line for the help text
    int (*run)(const Arguments& args);
};

const std::vector<Command>& commands();

struct RegisterCommand {
    explicit RegisterCommand(const Command& command);
};

// Prints "usage: dvtool <name> <usage>" to stderr and returns kExitUsage.
int usageError(const Command& command);
// Prints "dvtool: <message>" to stderr and returns kExitFailed.
int failure(const std::string& message);
// Sends the libraries' log lines to stderr, each on its own line; the
// first call attaches the sink, later ones do nothing.
void attachStderrSink();

} // namespace dvtool
