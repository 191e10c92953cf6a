/*
 * Turns the bytes of a PNG, WebP or AVIF file into a decoder object that holds the treated pixels.
 * A kind number links the two public functions: one derives it from a file name, the other picks
 * the decoder class by it, so the choice does not look at the bytes. The decoder is built, checked
 * for pixels, changed in place by the chosen options and then handed to the caller, who owns it.
 */
#include "TextureDecoding.h"

#include <cctype>

#include "AvifImageDecoder.h"
#include "GuiTexture.h"
#include "../image/PngDecoder.h"
#include "WebpImageDecoder.h"

namespace tvn::gui {
namespace {

bool sameExtensionIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, and a plain char of a
        // non-ASCII name can be negative, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<ImageDecoderBase> makeTextureDecoder(std::uint8_t kind, const std::uint8_t* data, std::size_t size)
{
    switch (kind) {
    case GuiTexture::kPng:
        return std::make_unique<PngDecoder>(data, size);
    case GuiTexture::kWebp:
        return std::make_unique<WebpImageDecoder>(data, size);
    case GuiTexture::kAvif:
        return std::make_unique<AvifImageDecoder>(data, size);
    default:
        return nullptr;
    }
}

} // namespace

std::uint8_t textureKindFromExtension(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        return GuiTexture::kNotLoaded;
    }
    // The dot stays in the extension, to match the literals below. A dot in a folder name counts
    // too: "a.b/c" gives ".b/c", which matches none of them.
    const std::string_view extension = path.substr(dot);
    if (sameExtensionIgnoringCase(extension, ".avif")) {
        return GuiTexture::kAvif;
    }
    if (sameExtensionIgnoringCase(extension, ".webp")) {
        return GuiTexture::kWebp;
    }
    if (sameExtensionIgnoringCase(extension, ".png")) {
        return GuiTexture::kPng;
    }
    return GuiTexture::kNotLoaded;
}

std::unique_ptr<ImageDecoderBase> decodeTexture(std::uint8_t kind, const std::uint8_t* data, std::size_t size,
                                                const TextureDecodeOptions& options)
{
    std::unique_ptr<ImageDecoderBase> decoder = makeTextureDecoder(kind, data, size);
    // Refused data shows as a decoder without pixels, and the steps below need a picture to work
    // on.
    if (!decoder || decoder->getPixels() == nullptr) {
        return nullptr;
    }
    if (options.halfSize) {
        // Integer division drops an odd row or column: 5 x 3 becomes 2 x 1.
        const std::int32_t width = decoder->getWidth() / 2;
        const std::int32_t height = decoder->getHeight() / 2;
        // A side of 1 halves to nothing, which no texture can be made of.
        if (width == 0 || height == 0) {
            return nullptr;
        }
        decoder->resize(width, height);
    }
    if (options.clearAlphaZero) {
        decoder->setTransparentColor(0);
    }
    if (kind == GuiTexture::kPng && options.convert16) {
        decoder->convert();
    }
    return decoder;
}

} // namespace tvn::gui
