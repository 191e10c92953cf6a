// The blurred menu background's filter: the box weights in 8.24, and the six
// passes against a reference that runs the same extended boxes in double and
// rounds once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/app/menu/MenuBlur.h"

namespace {

namespace blur = mirel::app::menu::blur;

TEST(CommonBg, BoxWeightsInFixedPoint)
{
    const struct {
        float sigma;
        std::int32_t l;
        float r;
        std::uint32_t wi;
        std::uint32_t wo;
    } cases[] = {
        {4.0f, 3, 3.4375f, 2130440, 932068},
        {8.0f, 7, 7.46875f, 1052688, 493448},
        // Below the square root of 2: one pixel and two fractional neighbours.
        {1.0f, 0, 0.25f, 11184810, 2796203},
    };
    for (const auto& c : cases) {
        const blur::BoxFilter box = blur::boxFilterFor(c.sigma);
        EXPECT_EQ(box.l, c.l) << c.sigma;
        EXPECT_FLOAT_EQ(box.r, c.r) << c.sigma;
        // ri is the whole part of r, the number of full-weight pixels on each side: 3.4375 gives
        // 3, so seven pixels have full weight.
        EXPECT_EQ(box.ri, static_cast<std::int32_t>(c.r)) << c.sigma;
        EXPECT_EQ(box.wi, c.wi) << c.sigma;
        EXPECT_EQ(box.wo, c.wo) << c.sigma;
    }
    for (float sigma = 0.25f; sigma < 16.0f; sigma += 0.37f) {
        const blur::BoxFilter box = blur::boxFilterFor(sigma);
        // The outer weight counts twice and so adds an even number. When wi is odd the total is
        // odd as well and cannot reach 2^24, which is why one less is also accepted. A total above
        // 2^24 would brighten a flat colour with each pass.
        const std::uint32_t total = static_cast<std::uint32_t>(2 * box.ri + 1) * box.wi + 2 * box.wo;
        EXPECT_TRUE(total == (1u << 24) || total == (1u << 24) - 1) << sigma << " sums to " << total;
    }
    EXPECT_FLOAT_EQ(blur::sigmaForWidth(960), 4.0f);
}

TEST(CommonBg, SquareAndBand)
{
    // The rectangle is given as left, top, right and bottom. The square takes the longer side and
    // is centred on the shorter axis, so it may begin outside the rectangle: (1080 - 1920) / 2 =
    // -420.
    const blur::CaptureSquare wide = blur::captureSquareOf(0, 0, 1920, 1080);
    EXPECT_EQ(wide.x, 0);
    EXPECT_EQ(wide.y, -420);
    EXPECT_EQ(wide.side, 1920);
    const blur::CaptureSquare tall = blur::captureSquareOf(10, 0, 611, 1000);
    EXPECT_EQ(tall.x, 10 - 199) << "(1000 - 601) / 2 rounds toward zero";
    EXPECT_EQ(tall.side, 1000);

    // The band is the centred 16:9 part of the picture. A 960 square keeps 960 × 9 / 16 = 540 rows
    // from row (960 - 540) / 2 = 210; a 400 × 90 picture is too wide and keeps 90 × 16 / 9 = 160
    // columns from column 120.
    const blur::Band rows = blur::bandOf(960, 960);
    EXPECT_EQ(rows.firstRow, 210);
    EXPECT_EQ(rows.rows, 540);
    EXPECT_EQ(rows.columns, 960);
    const blur::Band columns = blur::bandOf(400, 90);
    EXPECT_EQ(columns.firstColumn, 120);
    EXPECT_EQ(columns.columns, 160);
    EXPECT_EQ(columns.rows, 90);
}

// The extended box in double over one line, end values repeated.
std::vector<double> referenceLine(const std::vector<double>& p, double r)
{
    const auto n = static_cast<std::int32_t>(p.size());
    const auto ri = static_cast<std::int32_t>(r);
    // The weights add up to 1: 2ri + 1 inner pixels and two outer ones carrying the fraction. For
    // r = 3.4375 that is 7 / 7.875 + 2 × 0.4375 / 7.875 = 1.
    const double inner = 1.0 / (2.0 * r + 1.0);
    const double outer = (r - ri) / (2.0 * r + 1.0);
    // Clamping the index repeats the end values even when the box is longer than the line: with
    // four values and ri = 3, position 0 reads indices -4 to 4, and these land on 0 to 3.
    const auto at = [&](std::int32_t k) { return p[static_cast<std::size_t>(std::clamp(k, 0, n - 1))]; };
    // Results go to a second line, because later positions still need the unfiltered values.
    std::vector<double> q(p.size());
    for (std::int32_t j = 0; j < n; ++j) {
        double sum = 0.0;
        for (std::int32_t k = j - ri; k <= j + ri; ++k) {
            sum += at(k);
        }
        q[static_cast<std::size_t>(j)] = inner * sum + outer * (at(j - ri - 1) + at(j + ri + 1));
    }
    return q;
}

// The same six passes over the band, in double, rounded once at the end.
std::vector<std::uint8_t> referenceBlur(std::vector<std::uint8_t> pixels, std::int32_t width, std::int32_t height,
                                        float sigma)
{
    const blur::Band band = blur::bandOf(width, height);
    // Only the radius comes from the code under test; the weights are worked out again in double,
    // so an error in the fixed-point weights shows as a difference.
    const double r = blur::boxFilterFor(sigma).r;
    // Alpha is left as it came in, and the test does not compare it with this result.
    for (int channel = 0; channel < 3; ++channel) {
        std::vector<std::vector<double>> plane(static_cast<std::size_t>(band.rows),
                                               std::vector<double>(static_cast<std::size_t>(band.columns)));
        for (std::int32_t y = 0; y < band.rows; ++y) {
            for (std::int32_t x = 0; x < band.columns; ++x) {
                const std::size_t at =
                    (static_cast<std::size_t>(band.firstRow + y) * width + band.firstColumn + x) * 4 + channel;
                plane[y][x] = pixels[at];
            }
        }
        // The plane holds only the band, so the repeated end values are those at the band's edge
        // and pixels outside it never bleed in.
        for (int pass = 0; pass < 3; ++pass) {
            for (auto& row : plane) {
                row = referenceLine(row, r);
            }
        }
        for (int pass = 0; pass < 3; ++pass) {
            for (std::int32_t x = 0; x < band.columns; ++x) {
                std::vector<double> column;
                for (const auto& row : plane) {
                    // Each column is copied out, filtered as a line and written back, so both
                    // directions share referenceLine.
                    column.push_back(row[x]);
                }
                column = referenceLine(column, r);
                for (std::int32_t y = 0; y < band.rows; ++y) {
                    plane[y][x] = column[y];
                }
            }
        }
        for (std::int32_t y = 0; y < band.rows; ++y) {
            for (std::int32_t x = 0; x < band.columns; ++x) {
                const std::size_t at =
                    (static_cast<std::size_t>(band.firstRow + y) * width + band.firstColumn + x) * 4 + channel;
                pixels[at] = static_cast<std::uint8_t>(std::lround(plane[y][x]));
            }
        }
    }
    return pixels;
}

TEST(CommonBg, BlurMatchesReferenceBand)
{
    const struct {
        const char* name;
        std::int32_t width, height;
        float sigma;
    } cases[] = {
        {"square capture, band of rows", 96, 96, 4.0f},
        {"wide picture, band of columns", 80, 16, 1.0f},
        {"lines shorter than the radius", 4, 64, 4.0f},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width * c.height * 4));
        std::uint32_t seed = 12345;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // A fixed seed gives the same noise in each run. The top byte is used because the low
            // bits of such a generator repeat after a short period.
            seed = seed * 1103515245u + 12345u;
            // Alpha starts at 7 so that both outcomes can be told apart: 255 inside the band,
            // untouched outside it.
            pixels[i] = i % 4 == 3 ? 7 : static_cast<std::uint8_t>(seed >> 24);
        }
        const std::vector<std::uint8_t> captured = pixels;
        const std::vector<std::uint8_t> expected = referenceBlur(pixels, c.width, c.height, c.sigma);
        ASSERT_TRUE(blur::gaussianBlur(c.sigma, pixels.data(), c.width, c.height)) << c.name;

        const blur::Band band = blur::bandOf(c.width, c.height);
        int worst = 0;
        bool changed = false;
        for (std::int32_t y = 0; y < c.height; ++y) {
            for (std::int32_t x = 0; x < c.width; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * c.width + x) * 4;
                const bool inBand = y >= band.firstRow && y < band.firstRow + band.rows && x >= band.firstColumn &&
                                    x < band.firstColumn + band.columns;
                if (!inBand) {
                    // All four bytes are compared, so alpha outside the band must also stay at 7.
                    ASSERT_TRUE(std::equal(&pixels[at], &pixels[at] + 4, &captured[at]))
                        << c.name << " outside the band at " << x << "," << y;
                    continue;
                }
                EXPECT_EQ(pixels[at + 3], 255) << c.name;
                for (int channel = 0; channel < 3; ++channel) {
                    worst = std::max(worst, std::abs(pixels[at + channel] - expected[at + channel]));
                    changed = changed || pixels[at + channel] != captured[at + channel];
                }
            }
        }
        // The reference rounds once while the filter works in fixed point, so a difference of up
        // to 3 steps is accepted. Keeping only the worst value gives one message per picture
        // instead of one per pixel.
        EXPECT_LE(worst, 3) << c.name;
        EXPECT_TRUE(changed) << c.name;
    }
}

} // namespace
