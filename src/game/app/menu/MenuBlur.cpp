/*
 * Blurs the centred 16:9 band of an RGBA picture with repeated box filters, and works out the
 * geometry of the screen capture that feeds it. gaussianBlur picks the band and the filter
 * weights, then sends the pixels through three horizontal and three vertical passes that swap
 * between the picture and a scratch buffer. Both directions end in filterLine, which handles one
 * contiguous line with integer sums. The functions keep no state between calls.
 */
#include "game/app/menu/MenuBlur.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "game/app/util/GameLog.h"

namespace mirel::app::menu::blur {
namespace {

constexpr double kFixedOne = 16777216.0; // 2^24
constexpr std::uint32_t kFixedHalf = 1u << 23;
constexpr double kBlurLogMs = 20.0;

// One line of n RGBA pixels filtered from `in` to `out`; positions outside
// the line take the nearest end's value. `padded` is reused between lines.
void filterLine(const std::uint8_t* in, std::uint8_t* out, std::int32_t n, const BoxFilter& box,
                std::vector<std::uint8_t>& padded)
{
    // The two outer samples lie ri + 1 away from the centre, so the padding is one wider than the
    // integer radius. For n = 4 and ri = 1, positions -2 and -1 repeat pixel 0, and 4 and 5 repeat
    // pixel 3.
    const std::int32_t pad = box.ri + 1;
    padded.resize(static_cast<std::size_t>(n + 2 * pad) * 4);
    for (std::int32_t k = -pad; k < n + pad; ++k) {
        const std::int32_t from = std::clamp(k, 0, n - 1);
        std::memcpy(&padded[static_cast<std::size_t>(k + pad) * 4], in + static_cast<std::size_t>(from) * 4, 4);
    }
    const std::uint8_t* p = padded.data() + static_cast<std::size_t>(pad) * 4;
    const auto at = [p](std::int32_t index, int channel) {
        return static_cast<std::uint32_t>(p[static_cast<std::ptrdiff_t>(index) * 4 + channel]);
    };
    for (int channel = 0; channel < 3; ++channel) {
        // Starts as the full window around pixel 0, from -ri to ri; the loop below slides it
        // instead of adding it up anew.
        std::uint32_t sum = 0;
        for (std::int32_t k = -box.ri; k <= box.ri; ++k) {
            sum += at(k, channel);
        }
        for (std::int32_t j = 0; j < n; ++j) {
            const std::uint32_t outer = at(j - box.ri - 1, channel) + at(j + box.ri + 1, channel);
            // The half makes the shift round to nearest. The weights add up to 2^24 at most, so
            // even 255 throughout gives 255 * 2^24 + 2^23, which still fits in 32 unsigned bits.
            out[static_cast<std::size_t>(j) * 4 + channel] =
                static_cast<std::uint8_t>((box.wi * sum + box.wo * outer + kFixedHalf) >> 24);
            // Moves the window to j + 1: the sample entering on the right is added and the one
            // leaving on the left is taken off. This must follow the output, which needs the
            // window around j.
            sum += at(j + box.ri + 1, channel);
            sum -= at(j - box.ri, channel);
        }
    }
    for (std::int32_t j = 0; j < n; ++j) {
        out[static_cast<std::size_t>(j) * 4 + 3] = in[static_cast<std::size_t>(j) * 4 + 3];
    }
}

// A view that does not own its bytes. Rows follow each other without gaps, width * 4 bytes apart,
// and the offset is computed in size_t so that large pictures do not overflow an int.
struct Image {
    std::uint8_t* bytes;
    std::int32_t width;
    std::uint8_t* pixel(std::int32_t x, std::int32_t y) const
    {
        return bytes +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
};

void horizontalPass(const Image& from, const Image& to, const Band& band, const BoxFilter& box,
                    std::vector<std::uint8_t>& padded)
{
    for (std::int32_t y = band.firstRow; y < band.firstRow + band.rows; ++y) {
        filterLine(from.pixel(band.firstColumn, y), to.pixel(band.firstColumn, y), band.columns, box, padded);
    }
}

void verticalPass(const Image& from, const Image& to, const Band& band, const BoxFilter& box,
                  std::vector<std::uint8_t>& padded)
{
    // Pixels of a column lie a whole row apart, so each column is gathered into a contiguous line,
    // filtered and written back.
    std::vector<std::uint8_t> column(static_cast<std::size_t>(band.rows) * 4);
    std::vector<std::uint8_t> filtered(column.size());
    for (std::int32_t x = band.firstColumn; x < band.firstColumn + band.columns; ++x) {
        for (std::int32_t i = 0; i < band.rows; ++i) {
            std::memcpy(&column[static_cast<std::size_t>(i) * 4], from.pixel(x, band.firstRow + i), 4);
        }
        filterLine(column.data(), filtered.data(), band.rows, box, padded);
        for (std::int32_t i = 0; i < band.rows; ++i) {
            std::memcpy(to.pixel(x, band.firstRow + i), &filtered[static_cast<std::size_t>(i) * 4], 4);
        }
    }
}

} // namespace

BoxFilter boxFilterFor(float sigma)
{
    // Variances add up over successive filters, so each of the three passes gets a third of sigma
    // squared. For sigma 8 this is 21.33, which gives l = 7, alpha = 0.46875 and r = 7.46875.
    const double v = static_cast<double>(sigma) * static_cast<double>(sigma) / 3.0;
    BoxFilter box;
    box.l = static_cast<std::int32_t>(std::floor((std::sqrt(12.0 * v + 1.0) - 1.0) / 2.0));
    const double l = box.l;
    const double alpha = (2.0 * l + 1.0) * (l * (l + 1.0) - 3.0 * v) / (6.0 * (v - (l + 1.0) * (l + 1.0)));
    box.r = static_cast<float>(l + alpha);
    box.ri = static_cast<std::int32_t>(box.r);
    box.wi = static_cast<std::uint32_t>(kFixedOne / (2.0 * static_cast<double>(box.r) + 1.0));
    const auto one = static_cast<std::uint32_t>(kFixedOne);
    // The two outer samples share what the inner ones leave of 2^24. For sigma 8, wi is 1052688
    // and wo is (16777216 - 15 * 1052688) / 2 = 493448. Sigma 0 gives wi = 2^24 and wo = 0, which
    // leaves the colours unchanged.
    box.wo = (one - static_cast<std::uint32_t>(2 * box.ri + 1) * box.wi) >> 1;
    return box;
}

Band bandOf(std::int32_t width, std::int32_t height)
{
    // Compares the aspect ratio without division. A 1920 square keeps its width and gets 1080 rows
    // from row 420; 2560 x 1080 keeps its height and gets 1920 columns from column 320.
    if (9 * width < 16 * height) {
        const std::int32_t rows = 9 * width / 16;
        return {(height - rows) / 2, rows, 0, width};
    }
    const std::int32_t columns = 16 * height / 9;
    return {0, height, (width - columns) / 2, columns};
}

CaptureSquare captureSquareOf(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    const std::int32_t width = x1 - x0;
    const std::int32_t height = y1 - y0;
    const std::int32_t side = std::max(width, height);
    if (width > height) {
        // The origin may be negative: a 1920 x 1080 screen at (0, 0) gives y = -420 and side 1920.
        // The screen then fills rows 420 to 1499 of the square, just the band bandOf picks.
        return {x0, y0 - (side - height) / 2, side};
    }
    return {x0 - (side - width) / 2, y0, side};
}

float sigmaForWidth(std::int32_t textureWidth)
{
    return static_cast<float>(textureWidth) / 1920.0f * 8.0f;
}

bool gaussianBlur(float sigma, std::uint8_t* pixels, std::int32_t width, std::int32_t height)
{
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // Left uninitialised, because the passes read back just the band pixels that an earlier pass
    // has written.
    const std::unique_ptr<std::uint8_t[]> scratch(new (std::nothrow) std::uint8_t[bytes]);
    if (!scratch) {
        return false;
    }
    const Band band = bandOf(width, height);
    const BoxFilter box = boxFilterFor(sigma);
    const Image capture{pixels, width};
    const Image other{scratch.get(), width};
    std::vector<std::uint8_t> padded;
    // Six passes, an even number, bring the result back into the caller's buffer; with an odd
    // number it would end in the scratch. Lines are padded from the band's own edge, so pixels
    // outside it do not bleed in.
    horizontalPass(capture, other, band, box, padded);
    horizontalPass(other, capture, band, box, padded);
    horizontalPass(capture, other, band, box, padded);
    verticalPass(other, capture, band, box, padded);
    verticalPass(capture, other, band, box, padded);
    verticalPass(other, capture, band, box, padded);
    for (std::int32_t y = band.firstRow; y < band.firstRow + band.rows; ++y) {
        for (std::int32_t x = band.firstColumn; x < band.firstColumn + band.columns; ++x) {
            capture.pixel(x, y)[3] = 255;
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms > kBlurLogMs) {
        MIREL_LOG_DEBUG("<gaussianBlur> %g ms", ms);
    }
    return true;
}

} // namespace mirel::app::menu::blur
