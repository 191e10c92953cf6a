#pragma once
// The one PNG reader of the program: libpng turns a PNG held in memory into
// an 8-bit RGBA block of the counting allocator. The GUI's decoders and the
// game's loader differ only in the options below.
//
// libpng reports errors by jumping out of its frames; the reader catches the
// jump, releases everything and reports failure, so no caller sees libpng's
// error handling.
#include <cstddef>
#include <cstdint>

#include "tvn/gui/ImageLimits.h"

namespace tvn::gui {

struct PngReadOptions {
    // Receives libpng's warning texts; null drops them. Must not throw.
    void (*warn)(const char* message) = nullptr;
    // Consumes chunks named vpAg (any case) longer than 8 bytes and keeps
    // other unknown chunks only when they are safe to copy.
    bool acceptVpag = false;
    // Largest width x height accepted, checked from the header before any
    // pixel memory is taken.
    std::int64_t maxPixels = kMaxImagePixels;
};

enum class PngReadStatus {
    Decoded,
    // libpng's structures could not be created.
    NoReader,
    // libpng refused the data (corrupt, truncated), or the picture is above a
    // limit or of a kind that does not end in RGBA.
    Refused,
    // The pixel block could not be allocated.
    OutOfMemory,
};

struct PngPixels {
    // width x height x 4 bytes, rows top to bottom; freed with
    // orlet::OlMemoryProvider::deallocate.
    std::uint8_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Reads `size` bytes of PNG; reading stops with Refused at their end. `out`
// is written only when Decoded is returned.
PngReadStatus readPng(const std::uint8_t* data, std::size_t size, const PngReadOptions& options, PngPixels& out);

} // namespace tvn::gui
