// PNG decoding for the loader: the GUI library's PNG reader with the loader's
// pixel budget, its warning log and a game assertion for every refused file.
#include "tvn/gui/PngReader.h"

#include "game/app/loader/ImageDecoder.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::loader {
namespace {

void failAssertion()
{
    debug::DebugAssert::assertFailed(__FILE__, __LINE__, "false");
}

// Called from inside libpng: nothing may be thrown.
void onWarning(const char* message)
{
    try {
        MIREL_LOG_WARN("png warning:%s", message);
    } catch (...) {
        // A warning that cannot be logged is dropped.
    }
}

} // namespace

OlBytes Decoder::decodePng(OlBytes file, std::int32_t& size, std::int32_t& width, std::int32_t& height)
{
    tvn::gui::PngReadOptions options;
    options.warn = onWarning;
    options.acceptVpag = true;
    options.maxPixels = kMaxImagePixels;
    tvn::gui::PngPixels decoded;
    const auto status =
        tvn::gui::readPng(file.get(), file && size > 0 ? static_cast<std::size_t>(size) : 0, options, decoded);
    switch (status) {
    case tvn::gui::PngReadStatus::Decoded:
        break;
    case tvn::gui::PngReadStatus::OutOfMemory:
        MIREL_LOG_ERROR("alloc failed");
        return {};
    case tvn::gui::PngReadStatus::NoReader:
    case tvn::gui::PngReadStatus::Refused:
        failAssertion();
        return {};
    }
    width = decoded.width;
    height = decoded.height;
    size = decoded.width * decoded.height * 4;
    return OlBytes(decoded.pixels);
}

} // namespace mirel::app::loader
