// dvtool table: finds a row of a game table the way the game reads its
// resident file (<data path>/root/data/epk/<table>.epk, a locale copy first)
// and prints how the file loaded ("typed" when its header line is the
// generated one, else "string-keyed"), then the row's cells as name=value.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <strings.h>

#include "Command.h"
#include "DataFolderOptions.h"
#include "dravel/epk/autogen/EpkFamilies.h"
#include "dravel/fw/db/DatabasePack.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/Language.h"

namespace dvtool {
namespace {

int runTable(const Arguments& args);

const Command kTable{"table", "--data DIR [--language N] TABLE id|label|number KEY",
                     "reads the game table TABLE (e.g. uiconst) below DIR/data/root/data/epk as the game does "
                     "(language N, default 0) and prints how it loaded and the cells of the row with that id, "
                     "label or number",
                     runTable};

struct TableQuery {
    std::string table;
    std::string index;
    std::string key;
};

template <class T, class T_s, class T_r>
int printRow(const TableQuery& query)
{
    // Resident files are named by their table's name in lower case.
    std::string file = T::kTableName;
    for (char& c : file) c = char(std::tolower(static_cast<unsigned char>(c)));
    dravel::fw::db::DatabasePack<T, T_s, T_r> pack;
    const std::string path = *dravel::fw::util::EnginePaths::dataPath() + "/root/data/epk/" + file + ".epk";
    if (!pack.loadByName(path)) return failure("cannot load " + pack.resolvePackPath(path));
    const auto row = query.index == "id"      ? pack.findById(orlet::OlQID(query.key.c_str()))
                     : query.index == "label" ? pack.findByLabel(query.key)
                                              : pack.findByNumber(dravel::fw::db::parseDecimal(query.key));
    if (!row) return failure("no row with " + query.index + " " + query.key + " in " + pack.resolvePackPath(path));
    std::printf("%s\n", pack.typedRows() ? "typed" : "string-keyed");
    for (const dravel::epk::autogen::EpkCell& cell : dravel::epk::autogen::epkRowCells(*row)) {
        std::printf("%s=%s\n", cell.column, cell.value.c_str());
    }
    return kExitOk;
}

int runTable(const Arguments& args)
{
    DataFolderOptions options;
    std::size_t next = 0;
    if (!readDataFolderOptions(args, options, next) || args.size() != next + 3) return usageError(kTable);
    const TableQuery query{args[next], args[next + 1], args[next + 2]};
    if (query.index != "id" && query.index != "label" && query.index != "number") return usageError(kTable);

    applyDataFolderOptions(options);

    int result = -1;
    dravel::epk::autogen::forEachEpkFamily([&]<class T, class T_s, class T_r>() {
        if (result < 0 && strcasecmp(T::kTableName, query.table.c_str()) == 0) {
            result = printRow<T, T_s, T_r>(query);
        }
    });
    return result < 0 ? failure("no table named " + query.table) : result;
}

const RegisterCommand registration(kTable);

} // namespace
} // namespace dvtool
