#include "game/app/krkrz/stage/ScaleImageBilinear.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/app/krkrz/base/ScopeTimer.h"

namespace mirel::app::krkrz {
namespace {

// Where one destination row (or column) falls among the source centres.
struct AxisSample {
    std::int32_t index = 0; // source index at or before the destination centre
    float fraction = 0.0f;  // distance from that centre towards the next, 0..1
};

// The samples of one axis, and the range of destination indices whose
// centres lie between the first and last source centre. When none does (a
// one-pixel source meeting an even size), every index counts as inside:
// all of them sample the same source pixel.
struct ScaleAxis {
    std::vector<AxisSample> samples;
    std::int32_t first = 0;
    std::int32_t last = -1;
};

ScaleAxis sampleAxis(std::int32_t sourceSize, std::int32_t targetSize)
{
    ScaleAxis axis;
    axis.samples.resize(static_cast<std::size_t>(targetSize));
    axis.first = targetSize;
    for (std::int32_t j = 0; j < targetSize; ++j) {
        // The destination centre in source pixel units, measured from source centre 0.
        const double position = (j + 0.5) * sourceSize / targetSize - 0.5;
        AxisSample& sample = axis.samples[static_cast<std::size_t>(j)];
        if (position >= 0.0 && position <= sourceSize - 1) {
            axis.first = std::min(axis.first, j);
            axis.last = std::max(axis.last, j);
        }
        sample.index = std::clamp(static_cast<std::int32_t>(position), 0, sourceSize - 1);
        sample.fraction = static_cast<float>(std::clamp(position - sample.index, 0.0, 1.0));
    }
    if (axis.first > axis.last) {
        axis.first = 0;
        axis.last = targetSize - 1;
    }
    return axis;
}

} // namespace

void ScaleImageBilinear(const std::uint8_t* source, std::int32_t sourceWidth, std::int32_t sourceHeight,
                        std::uint8_t* target, std::int32_t targetWidth, std::int32_t targetHeight)
{
    if (!source || !target || sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) {
        return;
    }
    const ScopeTimer timer("**** call ScaleImageBilinear = %g ms", 1000.0, 1.0);
    const ScaleAxis columns = sampleAxis(sourceWidth, targetWidth);
    const ScaleAxis rows = sampleAxis(sourceHeight, targetHeight);
    const auto pixel = [source, sourceWidth](std::int32_t x, std::int32_t y) {
        return source + (static_cast<std::size_t>(y) * static_cast<std::size_t>(sourceWidth) + x) * 4;
    };
    const std::size_t rowBytes = static_cast<std::size_t>(targetWidth) * 4;

    for (std::int32_t j = rows.first; j <= rows.last; ++j) {
        const AxisSample& row = rows.samples[static_cast<std::size_t>(j)];
        const std::int32_t y1 = std::min(row.index + 1, sourceHeight - 1);
        std::uint8_t* out = target + static_cast<std::size_t>(j) * rowBytes;
        for (std::int32_t k = columns.first; k <= columns.last; ++k) {
            const AxisSample& column = columns.samples[static_cast<std::size_t>(k)];
            const std::int32_t x1 = std::min(column.index + 1, sourceWidth - 1);
            const std::uint8_t* p00 = pixel(column.index, row.index);
            const std::uint8_t* p10 = pixel(x1, row.index);
            const std::uint8_t* p01 = pixel(column.index, y1);
            const std::uint8_t* p11 = pixel(x1, y1);
            const float fx = column.fraction;
            const float fy = row.fraction;
            for (std::int32_t c = 0; c < 4; ++c) {
                const float top = p00[c] + (p10[c] - p00[c]) * fx;
                const float bottom = p01[c] + (p11[c] - p01[c]) * fx;
                out[k * 4 + c] = static_cast<std::uint8_t>(top + (bottom - top) * fy);
            }
        }
        for (std::int32_t k = 0; k < columns.first; ++k) {
            std::memcpy(out + k * 4, out + columns.first * 4, 4);
        }
        for (std::int32_t k = columns.last + 1; k < targetWidth; ++k) {
            std::memcpy(out + k * 4, out + columns.last * 4, 4);
        }
    }
    for (std::int32_t j = 0; j < rows.first; ++j) {
        std::memcpy(target + j * rowBytes, target + rows.first * rowBytes, rowBytes);
    }
    for (std::int32_t j = rows.last + 1; j < targetHeight; ++j) {
        std::memcpy(target + j * rowBytes, target + rows.last * rowBytes, rowBytes);
    }
}

} // namespace mirel::app::krkrz
