/*
 * Keeps one data directory for the whole process in two forms, the text as given and a normalised
 * path ending in the data folder. Both are replaced together, so they describe the same directory.
 */
#include "dravel/fw/util/EnginePaths.h"

#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::util::EnginePaths {
namespace {

struct Paths {
    std::string directory;
    std::optional<std::string> dataPath;
};

Paths& paths()
{
    static Paths value;
    return value;
}

} // namespace

void setDataDirectory(std::string_view directory)
{
    Paths& p = paths();
    p.directory = std::string(directory);
    // Without this case an empty directory would still get "/data" appended.
    if (directory.empty()) {
        p.dataPath.reset();
        return;
    }
    p.dataPath = StringUtil::normalizePath(StringUtil::normalizePath(directory) + "/data");
}

void clearDataDirectory()
{
    setDataDirectory({});
}

std::string dataDirectory()
{
    return paths().directory;
}

std::optional<std::string> dataPath()
{
    return paths().dataPath;
}

} // namespace dravel::fw::util::EnginePaths
