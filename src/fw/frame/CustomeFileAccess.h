#pragma once
// The GUI framework's file access over the engine's file API, so layouts,
// fonts and images are read from local storage and packs alike. Stateless;
// the root frame hands one instance to the GUI system.
#include "tvn/gui/IGuiFileAccess.h"

namespace dravel::fw::frame {

class CustomeFileAccess final : public tvn::gui::IGuiFileAccess {
public:
    std::int32_t open(const char* path) override;
    std::int32_t read(std::int32_t descriptor, void* buffer, std::size_t size) override;
    std::int64_t seek(std::int32_t descriptor, std::int64_t offset, int origin) override;
    // Always 0: the GUI framework has nothing to do with a failed close.
    int close(std::int32_t descriptor) override;
    char* getFullPath(char* buffer, const char* path, std::size_t bufferSize) override;
    void normalizePath(char* text) override;
};

} // namespace dravel::fw::frame
