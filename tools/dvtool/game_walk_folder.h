#pragma once
// The data folder a walk plays on: the game's folder seen through a
// temporary one, so that each walk starts from a fresh install (no saves, no
// read marks) and the game's own folder is never written. Folders are
// linked, files copied; the folder "data", where the player writes its saves
// and logs, is a real folder whose files are copies. Removed with the object.
#include <filesystem>
#include <optional>
#include <string>

namespace dvtool::walk {

class WalkFolder {
public:
    // Null when the temporary folder could not be made; the reason is on
    // stderr.
    static std::optional<WalkFolder> mirror(const std::filesystem::path& source);

    WalkFolder(WalkFolder&& other) noexcept;
    WalkFolder& operator=(WalkFolder&&) = delete;
    WalkFolder(const WalkFolder&) = delete;
    WalkFolder& operator=(const WalkFolder&) = delete;
    ~WalkFolder();

    // The folder the player takes as its data directory.
    const std::filesystem::path& path() const { return path_; }

private:
    explicit WalkFolder(std::filesystem::path path) : path_(std::move(path)) {}

    std::filesystem::path path_;
};

} // namespace dvtool::walk
