/*
 * Generated images go through the shot writers and back through loadShot, which has to return the
 * same size and bytes for PNG and for both PPM forms. The files live in a TempDir made for each
 * test, and some are read raw as well, to check their first bytes or to build damaged copies. Data
 * that is not a whole image must be refused on loading and on saving.
 */
#include "ShotPpm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "TempDir.h"

namespace {

using shotppm::ShotImage;

// Every channel differs from its neighbours, so that a swapped channel, a
// row read backwards or a lost row shows.
ShotImage gradient(std::int32_t width, std::int32_t height)
{
    ShotImage image;
    image.width = width;
    image.height = height;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            // The casts wrap modulo 256: at x 36, y 10 the first channel is 262, stored as 6, and
            // the third is 560, stored as 48.
            image.rgb.push_back(static_cast<std::uint8_t>(x * 7 + y));
            image.rgb.push_back(static_cast<std::uint8_t>(y * 13 + 1));
            image.rgb.push_back(static_cast<std::uint8_t>(x * y + 200));
        }
    }
    return image;
}

TEST(ShotPpm, EachKindReadsBackThePixelsItWasWrittenWith)
{
    const dravel::test::TempDir dir;
    const ShotImage image = gradient(37, 11);
    const struct {
        const char* name;
        bool (*save)(const std::string&, const ShotImage&);
        const char* magic;
    } cases[] = {
        {"shot.png", shotppm::saveShot, "\x89PNG"},     {"golden.PNG", shotppm::saveGolden, "\x89PNG"},
        {"shot.ppm", shotppm::saveShot, "P6"},          {"golden.ppm", shotppm::saveGolden, "P3"},
        {"plain.png", shotppm::saveShotPng, "\x89PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        ASSERT_TRUE(c.save(path, image));
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test.
        EXPECT_EQ(dir.read(c.name).rfind(c.magic, 0), 0u);
        ShotImage read;
        ASSERT_TRUE(shotppm::loadShot(path, read));
        EXPECT_EQ(read.width, image.width);
        EXPECT_EQ(read.height, image.height);
        EXPECT_EQ(read.rgb, image.rgb);
        EXPECT_EQ(shotppm::countShotMismatches(read, image, 0), 0);
    }
}

TEST(ShotPpm, BrokenPngIsRefused)
{
    const dravel::test::TempDir dir;
    ASSERT_TRUE(shotppm::saveShotPng(dir.file("whole.png"), gradient(64, 48)));
    const std::string whole = dir.read("whole.png");
    // All three keep the eight-byte PNG signature, so they get past a check of the signature alone
    // and must fail on what follows.
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"cut.png", whole.substr(0, whole.size() / 2)},
        {"signature.png", whole.substr(0, 8)},
        {"junk.png", whole.substr(0, 8) + std::string(200, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShotImage read;
        EXPECT_FALSE(shotppm::loadShot(dir.write(c.name, c.content), read));
    }
}

TEST(ShotPpm, PngOfAnImageWithoutItsPixelsIsNotWritten)
{
    const dravel::test::TempDir dir;
    ShotImage image = gradient(8, 8);
    // One byte short: 191 of the 8 × 8 × 3 = 192 that the size calls for.
    image.rgb.pop_back();
    EXPECT_FALSE(shotppm::saveShotPng(dir.file("short.png"), image));
    EXPECT_FALSE(std::filesystem::exists(dir.file("short.png")));
    EXPECT_FALSE(shotppm::saveShotPng(dir.file("empty.png"), ShotImage{}));
}

} // namespace
