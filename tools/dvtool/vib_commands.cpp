// dvtool vib: reads a vibration pattern file as the player's loader does and
// lists the patterns it keeps.
#include <cstdio>
#include <string>

#include "Command.h"
#include "WholeFile.h"
#include "dravel/fw/io/hid/HidSys.h"
#include "fw/io/hid/Vibration.h"

namespace dvtool {
namespace {

int runVib(const Arguments& args);

const Command kVib{"vib", "FILE",
                   "parses the vibration pattern file FILE and prints \"<name>: <count> steps\" for each pattern, "
                   "in name order",
                   runVib};
const RegisterCommand kRegisterVib(kVib);

int runVib(const Arguments& args)
{
    if (args.size() != 1) {
        return usageError(kVib);
    }
    const auto bytes = readWholeFile(args[0]);
    if (!bytes) {
        return kExitFailed;
    }
    dravel::fw::io::hid::VibrationTable table;
    dravel::fw::io::hid::Vibration::parsePatterns(table, bytes->data(), bytes->size());
    for (const auto& [name, pattern] : table) {
        // Names are bytes (a carriage return included), so they go out as is.
        std::fwrite(name.data(), 1, name.size(), stdout);
        std::printf(": %d steps\n", pattern.count());
    }
    return kExitOk;
}

} // namespace
} // namespace dvtool
