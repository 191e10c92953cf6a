#pragma once
// Texture file bytes to the pixels a GUI texture is made from, shared by the
// loaders, the reload and memory textures: the decoder of the file's kind,
// then the manager's treatments in a fixed order (halve, clear the colour
// under transparent pixels, pack PNGs to 16 bits).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "../image/ImageDecoderBase.h"

namespace tvn::gui {

// The GuiTexture kind of a file name by what follows its last '.', ignoring
// case: 4 ".avif", 3 ".webp", 2 ".png", 0 for anything else (no '.'
// included).
std::uint8_t textureKindFromExtension(std::string_view path);

struct TextureDecodeOptions {
    // Resize to (width / 2, height / 2), rounding toward zero.
    bool halfSize = false;
    // Give every pixel of alpha 0 the colour black.
    bool clearAlphaZero = false;
    // Pack to RGBA4444; applies to PNG only.
    bool convert16 = false;
};

// Decodes `size` bytes (which stay the caller's) as a file of `kind`
// (GuiTexture::kPng, kWebp, kAvif) and applies `options`. Null when the kind
// is none of the three, the decoder refused the data, or a side is 0 after
// halving.
std::unique_ptr<ImageDecoderBase> decodeTexture(std::uint8_t kind, const std::uint8_t* data, std::size_t size,
                                                const TextureDecodeOptions& options);

} // namespace tvn::gui
