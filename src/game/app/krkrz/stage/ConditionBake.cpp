/*
 * Applies a colour condition to a copy of an image; the source pixels are only read. The three
 * tables are built once per call, so the loop over the pixels needs a lookup per channel and no
 * power function.
 */
#include "game/app/krkrz/stage/ConditionBake.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace mirel::app::krkrz {
namespace {

using GammaTable = std::array<std::uint8_t, 256>;

// Maps i to 255 * (i / 255) ^ (1 / gamma), rounded by adding a half before truncation. A gamma of
// 2 maps 64 to 128, and a gamma of 1 changes nothing.
GammaTable gammaTable(float gamma)
{
    GammaTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const double value = 255.0 * std::pow(static_cast<double>(i) / 255.0, 1.0 / gamma) + 0.5;
        // A gamma of 0 (or one that makes no number) gives NaN: read as 0.
        const double limited = std::isnan(value) ? 0.0 : std::clamp(std::trunc(value), 0.0, 255.0);
        table[i] = static_cast<std::uint8_t>(limited);
    }
    return table;
}

} // namespace

std::vector<std::uint8_t> bakeConditionIntoPixels(const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                                                  const ColorConditionRecord& record)
{
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return {};
    }
    const std::array<GammaTable, 3> tables{gammaTable(record.tone[0]), gammaTable(record.tone[1]),
                                           gammaTable(record.tone[2])};
    // Widened before multiplying, since the product of large sides can pass the int32 range. The
    // source must hold this many bytes.
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::vector<std::uint8_t> out(pixels, pixels + bytes);
    for (std::size_t at = 0; at < bytes; at += 4) {
        if (record.flag) {
            // The weights add up to 256, so white stays 255 and the result fits a byte; pure red
            // gives 53.
            const auto grey = static_cast<std::uint8_t>((54 * out[at] + 183 * out[at + 1] + 19 * out[at + 2]) / 256);
            out[at] = out[at + 1] = out[at + 2] = grey;
        }
        // Runs after the grey step, so different gammas can tint a grey image.
        for (std::size_t channel = 0; channel < 3; ++channel) {
            out[at + channel] = tables[channel][out[at + channel]];
        }
    }
    return out;
}

} // namespace mirel::app::krkrz
