// dvtool resident: runs the two start-up batches of the resident tables over
// a data folder and prints the log they write.
// dvtool scripttext name: the pack file name of a scenario's script text.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "Command.h"
#include "DataFolderOptions.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/Language.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "orlet/OlLogger.h"

namespace dvtool {
namespace {

using mirel::app::gamedata::ResidentEpk;

// Loads the resident tables in two blocking batches and copies the log to standard output, or
// prints the pack name made for one scenario. The table command applies the folder options and
// hooks up the log before the first batch starts, so the batches' lines are captured. Each batch
// is polled until it reports that it is done.
constexpr std::chrono::milliseconds kBatchPollInterval{10};

int runResident(const Arguments& args);
int runScriptText(const Arguments& args);

const Command kResident{"resident", "--data DIR [--language N]",
                        "loads the resident tables below DIR/data as the player starts (set 1, then set 0) with "
                        "language N (default 0) and prints the log",
                        runResident};
const Command kScriptText{"scripttext", "name SCENARIO", "prints the script-text pack name of SCENARIO (without .epk)",
                          runScriptText};

void printToStdout(orlet::OlLogLevel, const char* text)
{
    // The length test keeps an empty text from being indexed at -1. Such a text prints as a bare
    // line end, and one that already ends in a newline gets no second one.
    const std::size_t length = std::strlen(text);
    std::fprintf(stdout, (length > 0 && text[length - 1] == '\n') ? "%s" : "%s\n", text);
}

void runBatch(ResidentEpk& resident, std::int32_t set)
{
    while (resident.LoadEpkAll(set) != ResidentEpk::kBatchDone) {
        std::this_thread::sleep_for(kBatchPollInterval);
    }
}

int runResident(const Arguments& args)
{
    DataFolderOptions options;
    std::size_t next = 0;
    // Words left over after the option reader stops are a usage error.
    if (!readDataFolderOptions(args, options, next) || next != args.size()) return usageError(kResident);
    applyDataFolderOptions(options);
    auto* sink = new orlet::OlLogSinkImpl(&printToStdout);
    // The sink is freed here only when the logger refuses it; once added, it must not be deleted
    // here.
    if (!orlet::OlLogger::getSlots().add(sink)) delete sink;

    ResidentEpk resident;
    runBatch(resident, 1);
    runBatch(resident, 0);
    std::fflush(stdout);
    return kExitOk;
}

int runScriptText(const Arguments& args)
{
    if (args.size() != 2 || args[0] != "name") return usageError(kScriptText);
    std::printf("%s\n", ResidentEpk::makeScriptTextPackName(args[1]).c_str());
    return kExitOk;
}

// Registration stands below the command constants because objects in one source file are
// initialised from top to bottom.
const RegisterCommand residentRegistration(kResident);
const RegisterCommand scriptTextRegistration(kScriptText);

} // namespace
} // namespace dvtool
