#pragma once
// One finished load of the resource loader: a block of bytes (decoded RGBA
// pixels or raw file contents) with its name and attributes, shared by
// pointer between the loader's lists, the image cache and the callers.
#include <cstdint>
#include <memory>

#include "game/app/loader/ImageDecoder.h"

namespace mirel::app::loader {

struct FileImage {
    static constexpr std::size_t kNameCapacity = 256;

    // Always held by std::shared_ptr; one allocation with its control block.
    static std::shared_ptr<FileImage> create();

    FileImage() = default;
    FileImage(const FileImage&) = delete;
    FileImage& operator=(const FileImage&) = delete;

    // Copies `text` into `name`, cut to fit with its terminating NUL.
    void setName(const char* text);

    // The content: RGBA pixels of a decoded image, otherwise the raw bytes
    // (followed by zero bytes so that text can be read in place).
    OlBytes data;
    char name[kNameCapacity] = {};
    // Valid bytes in `data` (the pixel bytes of a decoded image).
    std::int32_t size = 0;
    // Size of the stored data the image came from.
    std::int32_t fileSize = 0;
    // Pixel size of a decoded image; 0 for raw content.
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Magnification that brings the image to its design size.
    float scale = 1.0f;
    bool imageFlagA = false;
    bool imageFlagB = false;
};

// The resource dump the loader writes when it is destroyed: the heading
// "*** DUMP Resources ***", then one line per loaded-list entry in order.
void logResourceDumpHeading();
void logResourceDumpEntry(const FileImage& image, const char* hint, std::int32_t handle);

} // namespace mirel::app::loader
