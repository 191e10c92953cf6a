#pragma once
// The built-in file access: plain files of the host file system, opened by
// their UTF-8 bytes with '\' read as a separator and doubled separators after
// the first byte taken as one.
#include "tvn/gui/IGuiFileAccess.h"

namespace tvn::gui {

class HostFileAccess final : public IGuiFileAccess {
public:
    // Longer names are refused rather than cut, which would open another
    // file.
    static constexpr std::size_t kMaxOpenPathLength = 257;

    // -1 when the file does not open.
    std::int32_t open(const char* path) override;
    std::int32_t read(std::int32_t descriptor, void* buffer, std::size_t size) override;
    std::int64_t seek(std::int32_t descriptor, std::int64_t offset, int origin) override;
    // Always 0: nobody can act on a failed close of a file only read.
    int close(std::int32_t descriptor) override;
    // Joined with the working folder and normalised lexically: no existence
    // check, no links followed.
    char* getFullPath(char* buffer, const char* path, std::size_t bufferSize) override;
    void normalizePath(char* text) override;
};

} // namespace tvn::gui
