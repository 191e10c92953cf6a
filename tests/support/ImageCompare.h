#pragma once
// Golden-image comparison. Goldens are plain-text PPM files (P3, RGB) under
// tests/fixtures/golden/, so a reader can see and diff what they hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dravel::test {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // RGBA, top row first, rows without gaps

    const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Reads a P3 or P6 PPM into RGBA (alpha 255); false when the file is unusable.
bool loadPpm(const std::string& path, RgbaImage& image);
// Writes the RGB part of `image` as P3.
bool savePpm(const std::string& path, const RgbaImage& image);

// Compares the RGB channels with `goldenName` (a file in fixtures/golden/):
// a pixel matches when every channel differs by at most `tolerance`.
// On a mismatch the actual picture is written beside the test's temp folder
// and its path is in the message. With DRAVEL_UPDATE_GOLDEN=1 in the
// environment the golden is rewritten from `actual` instead.
::testing::AssertionResult matchesGolden(const RgbaImage& actual, const std::string& goldenName, int tolerance);

} // namespace dravel::test
