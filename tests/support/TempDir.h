#pragma once
// A fresh folder for one test, removed with everything in it afterwards.
#include <filesystem>
#include <string>
#include <string_view>

namespace dravel::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Absolute path of `relative` inside the folder, as UTF-8 text.
    std::string file(std::string_view relative) const;
    // Writes `content` to `relative`, creating parent folders; returns its path.
    std::string write(std::string_view relative, std::string_view content) const;
    // Whole content of `relative`.
    std::string read(std::string_view relative) const;

private:
    std::filesystem::path path_;
};

} // namespace dravel::test
