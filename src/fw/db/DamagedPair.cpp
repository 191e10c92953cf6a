/*
 * Moves a damaged save container and its previous generation out of the way under one time-stamped
 * name, then deletes older pairs from the same folder. keepAside() picks a name that is free for
 * both files, renames the container, then the previous file, and prunes only when neither move
 * failed. Pruning finds the oldest pair by plain string order, so the stamp has to keep its fixed
 * width and its year-first order.
 */
#include "DamagedPair.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::db::DamagedPair {
namespace {

namespace FileControl = util::FileControl;

constexpr std::string_view kBadInfix = ".bad.";
constexpr std::string_view kPreviousSuffix = ".pre";
constexpr int kMaxSameSecond = 99;

bool exists(const std::string& path)
{
    // A negative size means there is no file; an empty file counts as present.
    return FileControl::getFileSize(path) >= 0;
}

std::string folderOf(std::string_view path)
{
    const std::string folder = FileControl::dirname(path);
    // A bare file name lies in the current directory, and "." keeps the walk and the joined paths
    // in dropOldPairs() valid for it.
    return folder.empty() ? "." : folder;
}

// "<path>.bad.YYYYMMDD-HHMMSS", with "-NN" after it when a pair of the same
// second is there already, so that names sort by age.
std::string freeName(std::string_view path)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = std::string(path) + std::string(kBadInfix) + stamp;
    std::string name = base;
    // The ".pre" name is tested as well, because a pair can consist of the previous file alone.
    // The second pair within one second ends in "-01".
    for (int n = 1; n <= kMaxSameSecond && (exists(name) || exists(name + std::string(kPreviousSuffix))); ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%02d", n);
        name = base + suffix;
    }
    return name;
}

std::int32_t moveAside(std::string_view from, const std::string& to)
{
    const std::string source(from);
    // A missing file counts as moved, so keepAside() goes on to the other one.
    if (!exists(source)) return 0;
    const std::int32_t moved = FileControl::rename(source, to, true);
    if (moved == 0) {
        debugPrint("damaged save container <%s> kept as <%s>\n", source.c_str(), to.c_str());
    } else {
        debugPrint("damaged save container <%s> could not be kept aside: %d\n", source.c_str(), moved);
    }
    return moved;
}

void dropOldPairs(std::string_view path)
{
    const std::string folder = folderOf(path);
    const std::string prefix = FileControl::basename(path) + std::string(kBadInfix);
    std::set<std::string> pairs;
    std::vector<std::string> files;
    // The walk only collects names; deleting waits until it is over, so the folder does not change
    // while it is being read.
    FileControl::walkDirectory(folder, [&](const std::string& name) {
        if (name.compare(0, prefix.size(), prefix) != 0) return true;
        files.push_back(name);
        const bool previous =
            name.size() > kPreviousSuffix.size() &&
            name.compare(name.size() - kPreviousSuffix.size(), kPreviousSuffix.size(), kPreviousSuffix) == 0;
        // Both files of a pair reduce to one entry, so the limit below counts pairs and not files.
        pairs.insert(previous ? name.substr(0, name.size() - kPreviousSuffix.size()) : name);
        return true;
    });
    while (pairs.size() > kKeptPairs) {
        // The set is sorted, so its first entry has the earliest stamp: of five pairs, the first
        // two go and three stay.
        const std::string oldest = *pairs.begin();
        pairs.erase(pairs.begin());
        for (const std::string& file : files) {
            if (file == oldest || file == oldest + std::string(kPreviousSuffix)) {
                FileControl::unlink(folder + "/" + file);
            }
        }
    }
}

} // namespace

std::int32_t keepAside(std::string_view path, std::string_view previousPath)
{
    const std::string name = freeName(path);
    std::int32_t result = moveAside(path, name);
    // If this move fails, the container itself already has its new name and keeps it.
    if (result == 0) result = moveAside(previousPath, name + std::string(kPreviousSuffix));
    if (result == 0) dropOldPairs(path);
    return result;
}

} // namespace dravel::fw::db::DamagedPair
