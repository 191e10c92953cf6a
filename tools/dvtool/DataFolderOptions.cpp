/*
 * Takes option and value pairs off the front of a command's arguments, then hands them to the
 * engine's global path and language. The first word without a leading "--" ends the reading, so
 * "--data d x" leaves `next` at 2.
 */
#include "DataFolderOptions.h"

#include <filesystem>

#include "NumberArgs.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/Language.h"

namespace dvtool {

bool readDataFolderOptions(const Arguments& args, DataFolderOptions& options, std::size_t& next)
{
    next = 0;
    for (; next < args.size() && args[next].rfind("--", 0) == 0; next += 2) {
        if (next + 1 >= args.size()) {
            return false;
        }
        if (args[next] == "--data") {
            options.dataDirectory = args[next + 1];
        } else if (args[next] != "--language" || !parseInt32(args[next + 1], 0, 12, options.language)) {
            // Reached for an unknown name or a bad number; a valid language was already stored by
            // the condition above.
            return false;
        }
    }
    return !options.dataDirectory.empty();
}

void applyDataFolderOptions(const DataFolderOptions& options)
{
    dravel::fw::util::EnginePaths::setDataDirectory(
        std::filesystem::absolute(std::filesystem::path(options.dataDirectory)).lexically_normal().generic_string());
    dravel::fw::setLanguage(options.language);
}

} // namespace dvtool
