// dvtool font: loads a font file with the GUI's font creator, one face per
// worker, and shows the creator's log lines, to check what the game's fonts
// give on this FreeType.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Command.h"
#include "NumberArgs.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiFontCreator.h"

namespace dvtool {
namespace {

int runFont(const Arguments& args);

const Command kFont{"font", "load [--workers N] [--label LABEL] FILE",
                    "load: opens FILE as a font on N workers (1 to 8, default 8) under LABEL (default \"main\", "
                    "at most 15 bytes); exits 1 when no worker could open it",
                    runFont};
const RegisterCommand kRegisterFont(kFont);

int runFont(const Arguments& args)
{
    if (args.empty() || args[0] != "load") {
        return usageError(kFont);
    }
    std::int32_t workers = tvn::gui::GuiFontCreator::kMaxWorkers;
    std::string label = "main";
    std::string path;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--workers" && hasValue) {
            if (!parseInt32(args[++i], 1, tvn::gui::GuiFontCreator::kMaxWorkers, workers)) {
                return usageError(kFont);
            }
        } else if (args[i] == "--label" && hasValue) {
            label = args[++i];
        } else if (path.empty() && args[i].rfind("--", 0) != 0) {
            path = args[i];
        } else {
            return usageError(kFont);
        }
    }
    if (path.empty() || label.empty() || label.size() > orlet::OlQID::kMaxLength) {
        return usageError(kFont);
    }
    attachStderrSink();
    tvn::gui::GuiFontCreator creator(workers);
    creator.initialize();
    const bool loaded = creator.loadFont(orlet::OlQID(label.c_str()), path.c_str());
    creator.terminate();
    return loaded ? kExitOk : kExitFailed;
}

} // namespace
} // namespace dvtool
