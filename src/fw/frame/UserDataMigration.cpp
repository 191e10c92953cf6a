/*
 * Finds an account's user folder and fills it once from the older folder. migrateUserData() checks
 * the names, returns early when the marker exists, and otherwise lets copyTree() copy and writes
 * the marker only if nothing failed. Because files already present are skipped, an interrupted or
 * partly failed run can simply be repeated.
 */
#include "fw/frame/UserDataMigration.h"

#include <cstdio>
#include <vector>

#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::frame {
namespace {

namespace FileControl = util::FileControl;
namespace FileUtil = util::FileUtil;

// Octal: read, write and enter for the owner, nothing for group and others.
constexpr std::uint32_t kMode = 0700;
constexpr std::string_view kCopied = "COPIED";
constexpr std::string_view kNotFound = "NOTFOUND";

bool isFolderName(std::string_view name)
{
    return !name.empty() && StringUtil::isPlainPathPiece(name);
}

void writeMarker(const std::string& marker, std::string_view outcome)
{
    if (FileUtil::writeFile(marker, outcome.data(), outcome.size(), kMode) < 0) {
        // The next start runs the migration again; copied files are kept.
        debugPrint("<migrateUserData> cannot write %s", marker.c_str());
    }
}

// Copies every file below `legacy` that `userDir` lacks; true when nothing
// failed. Links are neither copied nor entered: they could lead out of the
// account's folder.
bool copyTree(const std::string& legacy, const std::string& userDir)
{
    bool complete = true;
    // A list of folders still to visit takes the place of recursion, so deep trees do not use up
    // the call stack.
    std::vector<std::string> folders{legacy};
    while (!folders.empty()) {
        // Moved out before pop_back(), since the callback below pushes to the same vector and a
        // reference into it could dangle.
        const std::string folder = std::move(folders.back());
        folders.pop_back();
        const std::int32_t listed = FileUtil::enumDirectory(folder, [&](const std::string& name) {
            if (name == "." || name == "..") {
                return true;
            }
            const std::string path = folder + "/" + name;
            if (FileControl::isSymbolicLink(path)) {
                debugPrint("<migrateUserData> link not followed: %s", path.c_str());
                return true;
            }
            if (FileControl::isDirectory(path)) {
                folders.push_back(path);
                return true;
            }
            // Swaps the root and keeps the rest: with legacy "/d/old", "/d/old/a/b.sav" becomes
            // userDir + "/a/b.sav". This relies on legacy having no trailing slash, which the
            // caller strips.
            const std::string target = userDir + path.substr(legacy.size());
            // What the account already has wins over the old copy. A link at the target counts as
            // taken too, so nothing is written through it.
            if (FileUtil::exists(target) || FileControl::isSymbolicLink(target)) {
                return true;
            }
            debugPrint("copy: %s -> %s", path.c_str(), target.c_str());
            if (const std::int32_t copied = FileUtil::copyFile(path, target, kMode, false); copied < 0) {
                debugPrint("<migrateUserData> copy failed (%d): %s -> %s", copied, path.c_str(), target.c_str());
                // Only noted: the remaining files are still tried, and the result keeps the marker
                // from being written.
                complete = false;
            }
            return true;
        });
        // An empty folder is no failure. It is not recreated either, since only files are copied.
        if (listed < 0 && listed != FileUtil::kErrorNoEntries) {
            debugPrint("<migrateUserData> cannot list %s (%d)", folder.c_str(), listed);
            complete = false;
        }
    }
    return complete;
}

} // namespace

std::string migrateUserData(std::string_view dataDirectory, std::string_view platform, std::string_view playerId,
                            const LegacyUserPath& legacyPath)
{
    // Both become folder names; either could otherwise lead out of the
    // user folder.
    if (!isFolderName(platform) || (!playerId.empty() && !isFolderName(playerId))) {
        debugPrint("<migrateUserData> refused: platform <%.*s> or player id <%.*s> is not one folder name; using %.*s",
                   int(platform.size()), platform.data(), int(playerId.size()), playerId.data(),
                   int(dataDirectory.size()), dataDirectory.data());
        return std::string(dataDirectory);
    }
    const std::string userDir =
        std::string(dataDirectory) + "/user/" + std::string(platform) + "/" + std::string(playerId);
    const std::string marker = userDir + "/.migrated";
    // Its presence alone decides; the text inside is not read here.
    if (FileUtil::exists(marker)) {
        return userDir;
    }

    std::string legacy = legacyPath(platform, playerId);
    while (legacy.size() > 1 && legacy.back() == '/') {
        legacy.pop_back();
    }
    // The user folder is made with its parents: the marker needs it even
    // when nothing was copied.
    const bool found = !legacy.empty() && !FileControl::isSymbolicLink(legacy) && FileControl::isDirectory(legacy);
    const bool complete = !found || copyTree(legacy, userDir);
    if (FileControl::mkdirs(userDir, kMode) < 0) {
        debugPrint("<migrateUserData> cannot make %s", userDir.c_str());
    }
    if (!complete) {
        debugPrint("<migrateUserData> some files were not copied; the next start tries again");
        return userDir;
    }
    writeMarker(marker, found ? kCopied : kNotFound);
    return userDir;
}

} // namespace dravel::fw::frame
