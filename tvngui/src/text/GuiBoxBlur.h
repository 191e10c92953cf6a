#pragma once
// The text effects' box blur over luminance-alpha images (2-byte words,
// alpha in the high byte), shared by the glyph sprite and the ruby strips.
#include <cstdint>
#include <vector>

namespace tvn::gui {

// One horizontal then one vertical pass of 11 taps (5 either side, pixels
// outside counting 0), each alpha × 1/11 summed in order and truncated; the
// result words are alpha << 8 | 0xFF. `image` holds width × height words.
std::vector<std::uint16_t> boxBlurLuminanceAlpha(const std::vector<std::uint16_t>& image, std::int32_t width,
                                                 std::int32_t height);

} // namespace tvn::gui
