#pragma once
// How the GUI framework reaches files: the host installs one implementation
// so layouts, fonts and images come through its own file API and packs.
// The host installs its implementation with GuiSystem::setFileAccess; without
// one the built-in access reads the host file system.
#include <cstddef>
#include <cstdint>

namespace tvn::gui {

class IGuiFileAccess {
public:
    virtual ~IGuiFileAccess() = default;

    // A descriptor for reading, or a negative error.
    virtual std::int32_t open(const char* path) = 0;
    // Bytes read (0 at the end), or a negative error.
    virtual std::int32_t read(std::int32_t descriptor, void* buffer, std::size_t size) = 0;
    // New position, or a negative error; origin 0 start, 1 current, 2 end.
    virtual std::int64_t seek(std::int32_t descriptor, std::int64_t offset, int origin) = 0;
    virtual int close(std::int32_t descriptor) = 0;
    // Writes the absolute form of `path` with '/' separators into `buffer`
    // (at most `bufferSize` - 1 bytes and a terminator); returns `buffer`.
    virtual char* getFullPath(char* buffer, const char* path, std::size_t bufferSize) = 0;
    // Rewrites the separators of the terminated text in place; the text
    // never grows.
    virtual void normalizePath(char* text) = 0;
};

} // namespace tvn::gui
