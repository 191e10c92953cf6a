// dvtool epk: looks a row of a table pack up the way the player finds it
// (locale folders, seal, typed or string rows) and prints its text.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Command.h"
#include "DataFolderOptions.h"
#include "dravel/fw/db/DatabasePackSystemStrings.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/Language.h"

namespace dvtool {
namespace {

// Takes the data folder options off the front of the arguments, applies them and loads the named
// table pack. One of three lookups then finds the row, and its text is printed. A table that does
// not load and a row that is not found both end in a failure message with the resolved path.
int runEpk(const Arguments& args);

const Command kEpk{"epk", "--data DIR [--language N] TABLE id|label|number KEY",
                   "finds TABLE below DIR/data as the player does (language N, default 0) and prints the text of "
                   "the row with that id, label or number",
                   runEpk};

int runEpk(const Arguments& args)
{
    DataFolderOptions options;
    std::size_t next = 0;
    if (!readDataFolderOptions(args, options, next) || args.size() != next + 3) return usageError(kEpk);
    std::string table = args[next];
    const std::string& index = args[next + 1];
    const std::string& key = args[next + 2];
    // Checked here because the selection below treats whatever is neither "id" nor "label" as a
    // number.
    if (index != "id" && index != "label" && index != "number") return usageError(kEpk);
    // "items" becomes "items.epk", while a name that already has an extension is kept.
    if (std::filesystem::path(table).extension().empty()) table += ".epk";

    // Has to come before loading, because the pack's path depends on the folder and language set
    // here.
    applyDataFolderOptions(options);

    dravel::fw::db::SystemStringPack pack;
    if (!pack.loadByName(table)) return failure("cannot load " + pack.resolvePackPath(table));
    const dravel::fw::db::SystemStringPack::Row row = index == "id" ? pack.findById(orlet::OlQID(key.c_str()))
                                                      : index == "label"
                                                          ? pack.findByLabel(key)
                                                          : pack.findByNumber(dravel::fw::db::parseDecimal(key));
    if (!row) return failure("no row with " + index + " " + key + " in " + pack.resolvePackPath(table));
    std::printf("%s\n", row->jp());
    return kExitOk;
}

const RegisterCommand registration(kEpk);

} // namespace
} // namespace dvtool
