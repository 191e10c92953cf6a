// dvtool: inspects game data through the player's own libraries.
#include "Command.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "orlet/OlLogger.h"

namespace dvtool {

namespace {

std::vector<Command>& registry()
{
    static std::vector<Command> all;
    return all;
}

// Texts come with or without their line feed; each ends up on its own line.
void printToStderr(orlet::OlLogLevel, const char* text)
{
    const std::size_t length = std::strlen(text);
    std::fprintf(stderr, (length > 0 && text[length - 1] == '\n') ? "%s" : "%s\n", text);
}

void printHelp(std::FILE* out)
{
    std::fprintf(out, "usage: dvtool <command> [arguments]\n\ncommands:\n");
    for (const Command& command : commands()) {
        std::fprintf(out, "  %s %s\n      %s\n", command.name, command.usage, command.summary);
    }
}

} // namespace

const std::vector<Command>& commands()
{
    return registry();
}

RegisterCommand::RegisterCommand(const Command& command)
{
    registry().push_back(command);
}

int usageError(const Command& command)
{
    std::fprintf(stderr, "usage: dvtool %s %s\n", command.name, command.usage);
    return kExitUsage;
}

int failure(const std::string& message)
{
    std::fprintf(stderr, "dvtool: %s\n", message.c_str());
    return kExitFailed;
}

void attachStderrSink()
{
    static const bool attached = [] {
        auto* sink = new orlet::OlLogSinkImpl(&printToStderr);
        if (!orlet::OlLogger::getSlots().add(sink)) delete sink;
        return true;
    }();
    (void)attached;
}

} // namespace dvtool

int main(int argc, char** argv)
{
    using namespace dvtool;
    if (argc < 2 || std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0) {
        printHelp(argc < 2 ? stderr : stdout);
        return argc < 2 ? kExitUsage : kExitOk;
    }
    // A two-word name ("menu keymap") is matched before a one-word one, so an
    // area's commands can live in files of their own.
    if (argc >= 3) {
        const std::string twoWords = std::string(argv[1]) + " " + argv[2];
        for (const Command& command : commands()) {
            if (twoWords == command.name) {
                return command.run(Arguments(argv + 3, argv + argc));
            }
        }
    }
    for (const Command& command : commands()) {
        if (std::strcmp(command.name, argv[1]) == 0) {
            return command.run(Arguments(argv + 2, argv + argc));
        }
    }
    std::fprintf(stderr, "dvtool: unknown command '%s' (see 'dvtool help')\n", argv[1]);
    return kExitUsage;
}
