#pragma once
// The data folder a walk plays on: the game's folder seen through a
// temporary one, so that each walk starts from a fresh install (no saves, no
// read marks) and the game's own folder is never written. Folders are
// linked; the folder "data", where the player writes its saves and logs, is
// a real folder: what the player wrote there is left out, its other files
// are copied, or linked when large (the player only reads those). Beside it
// lies a scratch folder for the walk's process's temporary files, so that
// removing the whole (with the object) leaves nothing behind, even after a
// walk that died.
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
    std::filesystem::path path() const;
    // The folder for the walk's temporary files (its TMPDIR).
    std::filesystem::path scratch() const;

private:
    explicit WalkFolder(std::filesystem::path root) : root_(std::move(root)) {}

    std::filesystem::path root_;
};

} // namespace dvtool::walk
