#include "game_walk_folder.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

namespace dvtool::walk {
namespace {

namespace fs = std::filesystem;

// The player's writable folder below its data directory.
constexpr const char* kWritableFolder = "data";

// The entries of `from` into `to`: folders linked, unless it is the one
// named `real`, which is made and filled the same way; files copied.
bool mirrorWalkEntries(const fs::path& from, const fs::path& to, const char* real, std::error_code& error)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
        const fs::path target = to / entry.path().filename();
        if (entry.is_directory(error)) {
            if (real != nullptr && entry.path().filename() == real) {
                fs::create_directory(target, error);
                if (error || !mirrorWalkEntries(entry.path(), target, nullptr, error)) {
                    return false;
                }
                continue;
            }
            fs::create_directory_symlink(fs::absolute(entry.path()), target, error);
        } else {
            fs::copy_file(entry.path(), target, error);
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
    if (!mirrorWalkEntries(source, folder.path(), kWritableFolder, error)) {
        std::fprintf(stderr, "dvtool: walk folder from %s: %s\n", source.c_str(), error.message().c_str());
        return std::nullopt;
    }
    return folder;
}

WalkFolder::WalkFolder(WalkFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}

WalkFolder::~WalkFolder()
{
    if (!path_.empty()) {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
}

} // namespace dvtool::walk
