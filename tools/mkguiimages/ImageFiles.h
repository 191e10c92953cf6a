#pragma once
// Pictures to file bytes with the libraries' own encoders, and the damage the
// malformed inputs need.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Picture.h"

namespace mkguiimages {

using Bytes = std::vector<std::uint8_t>;

struct EncodeSettings {
    // 0 for lossless, else the lossy quality 1..100 (WebP and AVIF).
    int quality = 0;
    // AVIF sample depth: 8, 10 or 12.
    std::uint32_t avifDepth = 8;
};

struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The format follows the file name's extension (.png, .webp, .avif).
Bytes encodeFor(const std::string& fileName, const Picture& picture, const EncodeSettings& settings);

// Puts a WebP's bitstream behind an extended header (VP8X) with the given
// feature flags and canvas size.
Bytes wrapWebpExtended(const Bytes& webp, std::uint8_t flags, std::uint32_t canvasWidth, std::uint32_t canvasHeight);
// Rewrites the width and height of every spatial-extents box ("ispe") of an
// AVIF.
void claimAvifSize(Bytes& avif, std::uint32_t width, std::uint32_t height);

} // namespace mkguiimages
