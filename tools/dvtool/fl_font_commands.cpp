// dvtool fl datapath: where the runtime's font manager (and its local-file
// loads) look for a file name below the data path of a data folder.
#include <cstddef>
#include <cstdio>
#include <string>

#include "Command.h"
#include "DataFolderOptions.h"
#include "dravel/flcore/fl_font_manager.h"

namespace dvtool {
namespace {

int runFlDataPath(const Arguments& args);

const Command kFlDataPath{"fl datapath", "--data DIR NAME...",
                          "prints the runtime's data-path file of each NAME for the data folder DIR", runFlDataPath};
const RegisterCommand registerFlDataPath(kFlDataPath);

int runFlDataPath(const Arguments& args)
{
    DataFolderOptions options;
    std::size_t next = 0;
    if (!readDataFolderOptions(args, options, next) || next >= args.size()) return usageError(kFlDataPath);
    applyDataFolderOptions(options);
    for (std::size_t i = next; i < args.size(); ++i) {
        std::printf("%s\n", dravel::flcore::fl_make_data_path(args[i]).c_str());
    }
    return kExitOk;
}

} // namespace
} // namespace dvtool
