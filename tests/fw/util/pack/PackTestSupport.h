#pragma once
// Shared by the pack suites: the scramble table mixed once per process, and
// packs written by the mkpack tool into a test's temp folder.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "TempDir.h"
#include "dravel/fw/util/PackFile.h"

namespace dravel::test {

// Mixing twice would undo it: every suite, and every root frame a test
// makes, goes through the process's one mix.
inline void ensurePackTableMixed()
{
    fw::util::PackFile::ensureXorTable();
}

// mkpack's exit code (-1 when it could not run).
inline int runMkpack(const std::vector<std::string>& arguments)
{
    return runTool("mkpack", arguments);
}

// Writes `files` below `folder` in `dir` and packs them into `packName`;
// returns the pack's path.
inline std::string makePack(const TempDir& dir, const std::string& folder,
                            const std::map<std::string, std::string>& files, const std::string& packName,
                            std::vector<std::string> options = {})
{
    for (const auto& [name, content] : files) dir.write(folder + "/" + name, content);
    if (files.empty()) std::filesystem::create_directories(dir.file(folder));
    const std::string pack = dir.file(packName);
    options.push_back(dir.file(folder));
    options.push_back(pack);
    EXPECT_EQ(runMkpack(options), 0) << "mkpack failed for " << packName;
    return pack;
}

} // namespace dravel::test
