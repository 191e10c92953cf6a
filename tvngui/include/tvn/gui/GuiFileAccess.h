#pragma once
// The GUI's one gateway to files. Everything the framework reads goes through
// the installed IGuiFileAccess, so the host's packs and patches are seen; with
// none installed the host file system is used. The memory files behind the
// gui_* functions (GuiFileFunctions.h) sit on top of it.
// Stand-in: the GUI's text and font subsystem takes this gateway over (its
// file layer, with font bytes kept for the system's life, plugs in here).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "tvn/gui/IGuiFileAccess.h"

namespace tvn::gui {

// A whole file read through the gateway. Its size word keeps the byte count
// in the low 30 bits, a busy mark a user may set while it works on the bytes
// in bit 30, and in bit 31 whether the buffer owns its bytes (it frees them).
class GuiFileBuffer {
public:
    static constexpr std::uint32_t kSizeMask = (std::uint32_t{1} << 30) - 1;
    static constexpr std::uint32_t kBusyBit = std::uint32_t{1} << 30;
    static constexpr std::uint32_t kOwnsBytesBit = std::uint32_t{1} << 31;

    // Owned, zeroed bytes aligned to `alignment` (a power of two); `size` is
    // at most kSizeMask. One byte
    // more than `size` is kept so that even an empty file has a valid
    // pointer and text ends in a terminator.
    GuiFileBuffer(std::size_t size, std::size_t alignment);
    ~GuiFileBuffer();
    GuiFileBuffer(const GuiFileBuffer&) = delete;
    GuiFileBuffer& operator=(const GuiFileBuffer&) = delete;

    char* data() { return bytes_; }
    const char* data() const { return bytes_; }
    std::uint32_t size() const { return sizeWord_ & kSizeMask; }
    std::uint32_t sizeWord() const { return sizeWord_; }
    bool isBusy() const { return (sizeWord_ & kBusyBit) != 0; }
    void setBusy(bool busy) { sizeWord_ = busy ? sizeWord_ | kBusyBit : sizeWord_ & ~kBusyBit; }

private:
    char* bytes_;
    std::size_t alignment_;
    std::uint32_t sizeWord_;
};

class GuiFileAccess {
public:
    // The size word of a whole-file buffer has 30 bits for the byte count.
    static constexpr std::size_t kMaxWholeFileSize = GuiFileBuffer::kSizeMask;

    // Null installs the built-in host implementation again.
    static void install(IGuiFileAccess* access);
    static IGuiFileAccess& get();

    // True when the path opens (it is closed again at once).
    static bool exists(const char* path);
    static void normalizePath(char* path);
    // The whole file with its bytes aligned to `alignment` (a power of two);
    // null when it does not open, a read fails or it is larger than
    // kMaxWholeFileSize.
    static std::unique_ptr<GuiFileBuffer> readWholeFile(const char* path, std::size_t alignment = 1);
};

} // namespace tvn::gui
