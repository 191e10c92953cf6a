#include "PngDecoder.h"

#include "orlet/OlLogger.h"
#include "tvn/gui/PngReader.h"

namespace tvn::gui {
namespace {

void logWarning(const char* message)
{
    try {
        orlet::OlLogger::warn("[tvngui] %s", message);
    } catch (...) {
        // Called from inside libpng, where nothing may be thrown: a warning
        // that cannot be logged is dropped.
    }
}

} // namespace

PngDecoder::PngDecoder(const std::uint8_t* data, std::size_t size)
{
    PngDecoder::decode(data, size);
}

void PngDecoder::decode(const std::uint8_t* data, std::size_t size)
{
    clearPixels();
    PngReadOptions options;
    options.warn = logWarning;
    PngPixels decoded;
    if (readPng(data, size, options, decoded) == PngReadStatus::Decoded) {
        adoptPixels(decoded.pixels, decoded.width, decoded.height);
    }
}

} // namespace tvn::gui
