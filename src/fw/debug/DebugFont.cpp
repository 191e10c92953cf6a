#include "dravel/fw/debug/DebugFont.h"

#include "dravel/fw/debug/DebugString.h"
#include "orlet/OlLogger.h"
#include "orlet/OlTexture.h"

namespace dravel::fw::debug {

std::vector<std::uint32_t> buildDebugFontPixels(const std::uint8_t* bitmap)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kDebugFontSide) * kDebugFontSide, 0);
    for (int y = 0; y < kDebugFontSide; ++y) {
        for (int x = 0; x < kDebugFontSide; ++x) {
            const int position = 8 - x % 8;
            if (position > 7) {
                continue;
            }
            const std::uint8_t byte = bitmap[(kDebugFontSide * y + x) / 8];
            if (((byte >> position) & 1u) != 0) {
                pixels[static_cast<std::size_t>(y) * kDebugFontSide + x] = 0xFFFFFFFFu;
            }
        }
    }
    return pixels;
}

bool publishDebugFontTexture()
{
    const std::vector<std::uint32_t> pixels = buildDebugFontPixels(kDebugFontBitmap);
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
    orlet::dw::OlTexture::createNearest(texture, orlet::dw::kTextureRgba8888, kDebugFontSide, kDebugFontSide,
                                        pixels.data());
    if (!texture) {
        orlet::OlLogger::warn("%s: the font texture could not be created", kDebugFontTextureName);
    }
    DebugString::setFontTexture(texture.get());
    return static_cast<bool>(texture);
}

void releaseDebugFontTexture()
{
    DebugString::setFontTexture(nullptr);
}

} // namespace dravel::fw::debug
