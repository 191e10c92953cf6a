#pragma once
// The built-in file access: plain files of the host file system.
#include "tvn/gui/IGuiFileAccess.h"

namespace tvn::gui {

class HostFileAccess final : public IGuiFileAccess {
public:
    std::int32_t open(const char* path) override;
    std::int32_t read(std::int32_t descriptor, void* buffer, std::size_t size) override;
    std::int64_t seek(std::int32_t descriptor, std::int64_t offset, int origin) override;
    int close(std::int32_t descriptor) override;
    char* getFullPath(char* buffer, const char* path, std::size_t bufferSize) override;
    void normalizePath(char* text) override;
};

} // namespace tvn::gui
