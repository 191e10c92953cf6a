#pragma once
// The GUI's one gateway to files. Everything the framework reads goes through
// the installed IGuiFileAccess, so the host's packs and patches are seen; with
// none installed the host file system is used. The stream functions of
// GuiFileFunctions.h sit on top of it and keep font files in memory until
// shutdown().
#include <cstddef>
#include <cstdint>
#include <memory>

#include "tvn/gui/IGuiFileAccess.h"

namespace tvn::gui {

// A whole file read through the gateway, its bytes from the counting
// allocator. Its size word keeps the byte count in the low 30 bits, a busy
// mark in bit 30 (set while the file is read in, and by users while they work
// on the bytes) and in bit 31 whether the buffer owns its bytes.
class GuiFileBuffer {
public:
    static constexpr std::uint32_t kSizeMask = (std::uint32_t{1} << 30) - 1;
    static constexpr std::uint32_t kBusyBit = std::uint32_t{1} << 30;
    static constexpr std::uint32_t kOwnsBytesBit = std::uint32_t{1} << 31;

    ~GuiFileBuffer();
    GuiFileBuffer(const GuiFileBuffer&) = delete;
    GuiFileBuffer& operator=(const GuiFileBuffer&) = delete;

    // One byte more than size() is kept and zeroed, so that even an empty
    // file has a valid pointer and text ends in a terminator.
    char* data() { return bytes_; }
    const char* data() const { return bytes_; }
    std::uint32_t size() const { return sizeWord_ & kSizeMask; }
    std::uint32_t sizeWord() const { return sizeWord_; }
    bool isBusy() const { return (sizeWord_ & kBusyBit) != 0; }
    void setBusy(bool busy) { sizeWord_ = busy ? sizeWord_ | kBusyBit : sizeWord_ & ~kBusyBit; }

private:
    friend class GuiFileAccess;
    GuiFileBuffer(char* bytes, std::uint32_t size) : bytes_(bytes), sizeWord_(size | kOwnsBytesBit) {}

    char* bytes_;
    std::uint32_t sizeWord_;
};

class GuiFileAccess {
public:
    // The size word of a whole-file buffer has 30 bits for the byte count.
    static constexpr std::size_t kMaxWholeFileSize = GuiFileBuffer::kSizeMask;

    // Null installs the built-in host implementation again. Files already
    // read stay as they are, so install before the first open.
    static void install(IGuiFileAccess* access);
    static IGuiFileAccess& get();

    // True when the path opens (it is closed again at once).
    static bool exists(const char* path);
    static void normalizePath(char* path);
    // The whole file with its bytes aligned to `alignment` (a power of two);
    // null when it does not open, a read fails or ends before the size the
    // file gave, or it is larger than kMaxWholeFileSize. Nothing is kept
    // after a failure.
    static std::unique_ptr<GuiFileBuffer> readWholeFile(const char* path, std::size_t alignment = 1);

    // The GUI system's end: the font bytes kept for later opens are
    // released (streams still open keep their share) and the built-in
    // access is installed again, the host's may not outlive the system.
    static void shutdown();
};

} // namespace tvn::gui
