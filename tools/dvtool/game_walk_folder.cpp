#include "game_walk_folder.h"

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace dvtool::walk {
namespace {

namespace fs = std::filesystem;

// The player's writable folder below its data directory.
constexpr const char* kWritableFolder = "data";
// Below the temporary folder: the mirrored game and the scratch folder.
constexpr const char* kGameFolder = "game";
constexpr const char* kScratchFolder = "tmp";
// Files from this size on are linked, not copied: the player writes only its
// small saves, marks and settings into its folder, and never in place into
// the game data it reads.
constexpr std::uintmax_t kLinkedFileBytes = 64 * 1024;

// What the player writes into its writable folder: the save container
// ("udat_ENV.bin"), its time stamp, the previous container ("*.pre"), the
// patch folder, the window's place, the single-instance lock, the cloud
// transfer's temporary and the boot hashes. A walk that found these would
// not start as a fresh install.
bool writtenByPlayer(const std::string& name)
{
    return (name.starts_with("udat_") && name.ends_with(".bin")) || name.starts_with(".udat_") ||
           name.ends_with(".pre") || name == ".patch" || name == ".win.bin" || name == ".instance.lock" ||
           name == ".cloud.dat" || name.starts_with(".hash_bootdat_");
}

bool mirrorWalkFile(const fs::path& from, const fs::path& to, std::error_code& error)
{
    const std::uintmax_t size = fs::file_size(from, error);
    if (error) {
        return false;
    }
    if (size >= kLinkedFileBytes) {
        fs::create_symlink(fs::absolute(from), to, error);
    } else {
        fs::copy_file(from, to, error);
    }
    return !error;
}

// The entries of `from` into `to`, less what the player wrote: folders
// linked, unless it is the one named `real`, which is made and filled the
// same way; files copied or linked.
bool mirrorWalkEntries(const fs::path& from, const fs::path& to, const char* real, std::error_code& error)
{
    fs::directory_iterator entries(from, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        const std::string name = entry.path().filename().string();
        const fs::path target = to / name;
        if (writtenByPlayer(name)) {
            continue;
        }
        const bool folder = entry.is_directory(error);
        if (error) {
            return false;
        }
        if (folder && real != nullptr && name == real) {
            if (!fs::create_directory(target, error) || !mirrorWalkEntries(entry.path(), target, nullptr, error)) {
                return false;
            }
        } else if (folder) {
            fs::create_directory_symlink(fs::absolute(entry.path()), target, error);
        } else if (!mirrorWalkFile(entry.path(), target, error)) {
            return false;
        }
        if (error) {
            return false;
        }
    }
    return !error;
}

} // namespace

std::optional<WalkFolder> WalkFolder::mirror(const fs::path& source)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/dvtool-walk-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("dvtool: walk folder");
        return std::nullopt;
    }
    WalkFolder folder{fs::path(pattern)};
    std::error_code error;
    if (!fs::create_directory(folder.path(), error) || !fs::create_directory(folder.scratch(), error) ||
        !mirrorWalkEntries(source, folder.path(), kWritableFolder, error)) {
        std::fprintf(stderr, "dvtool: walk folder from %s: %s\n", source.c_str(), error.message().c_str());
        return std::nullopt;
    }
    return folder;
}

WalkFolder::WalkFolder(WalkFolder&& other) noexcept : root_(std::exchange(other.root_, {})) {}

WalkFolder::~WalkFolder()
{
    if (!root_.empty()) {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
}

fs::path WalkFolder::path() const
{
    return root_ / kGameFolder;
}

fs::path WalkFolder::scratch() const
{
    return root_ / kScratchFolder;
}

} // namespace dvtool::walk
