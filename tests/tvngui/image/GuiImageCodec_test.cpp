/*
 * Runs the image codec over PNG, WebP and AVIF bytes and checks both the pixels and who owns the
 * memory afterwards. Test files are encoded on the spot or read as malformed fixtures, then passed
 * to decode(), which copies them into a block of the counting allocator, calls the decoder through
 * a function pointer and compares block counts. A successful decode or encode consumes its input
 * block and returns a new one for the caller to free; a refused one returns null and leaves the
 * input with the caller. The decoders are all held to 8-bit RGBA output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "GuiTestImages.h"
#include "orlet/OlMemory.h"
#include "tvn/gui/GuiImageCodec.h"
#include "../../../tvngui/src/image/PngDecoder.h"

namespace tvn::gui {
namespace {

using test::Bytes;
using test::PngDescription;
using DecodeFunction = std::uint8_t* (*)(std::uint8_t*, std::int32_t, std::int32_t&, std::int32_t&);

// The sizes start at -1, so a decoder that returned pixels without setting them would not match an
// expected size. After a refusal only ok is meaningful.
struct Decoded {
    Bytes pixels;
    std::int32_t width = -1;
    std::int32_t height = -1;
    bool ok = false;
};

// Decodes a copy of `file` and checks the ownership rule: on success the
// input is freed (only the result is left), on failure the input is kept
// untouched and no other block is left behind.
Decoded decode(DecodeFunction function, const Bytes& file)
{
    // The count is taken before the input block exists. It is therefore one higher after success,
    // when the result has replaced the input, and back to this value after a refusal once the test
    // has freed the input.
    const std::uint32_t blocksBefore = orlet::OlMemoryProvider::getBlockCount();
    std::uint8_t* input = test::toBlock(file);
    Decoded out;
    std::uint8_t* pixels = function(input, static_cast<std::int32_t>(file.size()), out.width, out.height);
    if (pixels == nullptr) {
        EXPECT_EQ(test::fromBlock(input, file.size()), file);
        orlet::OlMemoryProvider::deallocate(input);
        EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), blocksBefore);
        return out;
    }
    EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), blocksBefore + 1);
    out.ok = true;
    out.pixels = test::fromBlock(pixels, static_cast<std::size_t>(out.width) * out.height * 4);
    orlet::OlMemoryProvider::deallocate(pixels);
    return out;
}

Decoded decodePng(const Bytes& file)
{
    return decode(&GuiImageUtil::decodePngFromMemory, file);
}

// The two pixels are palette entries 0 and 1. The tRNS list may be shorter than the palette, and
// entries past its end are opaque, so {0x40} gives the alphas 0x40 and 0xFF.
PngDescription palette(Bytes transparency)
{
    PngDescription d;
    d.width = 2;
    d.colorType = PNG_COLOR_TYPE_PALETTE;
    d.palette = {{10, 20, 30}, {40, 50, 60}};
    d.transparency = std::move(transparency);
    d.rows = {0, 1};
    return d;
}

PngDescription plainPng(std::uint32_t width, int colorType, int bitDepth, Bytes rows)
{
    PngDescription d;
    d.width = width;
    d.colorType = colorType;
    d.bitDepth = bitDepth;
    d.rows = std::move(rows);
    return d;
}

TEST(GuiImage, PngColourTypesBecomeRgba8)
{
    struct Case {
        const char* name;
        PngDescription png;
        Bytes expected;
    };
    // The 2-bit grey byte 0x70 is 01 11 and then padding, and levels 1 and 3 out of 3 scale to
    // 0x55 and 0xFF. 16-bit samples come down to their high byte, 0x1234 to 0x12. Pictures without
    // alpha gain 0xFF.
    const Case cases[] = {
        {"grey 8", plainPng(1, PNG_COLOR_TYPE_GRAY, 8, {0x5A}), {0x5A, 0x5A, 0x5A, 0xFF}},
        {"grey 2", plainPng(2, PNG_COLOR_TYPE_GRAY, 2, {0x70}), {0x55, 0x55, 0x55, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"grey alpha", plainPng(1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {9, 200}), {9, 9, 9, 200}},
        {"rgb", plainPng(1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3}), {1, 2, 3, 0xFF}},
        {"rgba 16",
         plainPng(1, PNG_COLOR_TYPE_RGBA, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}),
         {0x12, 0x56, 0x9A, 0xDE}},
        {"palette with tRNS", palette({0x40}), {10, 20, 30, 0x40, 40, 50, 60, 0xFF}},
        {"palette without tRNS", palette({}), {10, 20, 30, 0xFF, 40, 50, 60, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = decodePng(test::encodePng(c.png));
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.width, static_cast<std::int32_t>(c.png.width));
        EXPECT_EQ(decoded.height, 1);
        EXPECT_EQ(decoded.pixels, c.expected);
    }
}

TEST(GuiImage, InterlacedPngMatchesItsPlainTwin)
{
    // 9 x 7 covers every Adam7 pass with partial blocks at the edges.
    PngDescription plain;
    plain.width = 9;
    plain.height = 7;
    // The 9 x 7 x 4 = 252 bytes are all different, because 37 is odd and i * 37 + 11 does not
    // repeat within 256 steps. A misplaced pixel therefore shows.
    for (std::uint32_t i = 0; i < plain.width * plain.height * 4; ++i) {
        plain.rows.push_back(static_cast<std::uint8_t>(i * 37 + 11));
    }
    // The rows stay in plain top-to-bottom order and only the flag differs, so the decoder has to
    // undo the passes.
    PngDescription interlaced = plain;
    interlaced.interlaced = true;
    const Decoded decoded = decodePng(test::encodePng(interlaced));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.pixels, plain.rows);
}

TEST(GuiImage, BadPngsAreRefusedAndTheInputKept)
{
    const Bytes good = test::encodePng(palette({}));
    // A 1-bit grey row of the given width: real data for the whole picture.
    auto wide = [](std::uint32_t width) { return test::encodePng(plainPng(width, PNG_COLOR_TYPE_GRAY, 1, {})); };
    struct Case {
        const char* name;
        Bytes file;
    };
    // Cutting 20 bytes takes away the 12-byte IEND chunk and the 8 bytes before it. The first 8
    // bytes alone are the bare PNG signature, and 16385 is one above the accepted side.
    const Case cases[] = {
        {"truncated", Bytes(good.begin(), good.end() - 20)},
        {"signature only", Bytes(good.begin(), good.begin() + 8)},
        {"not a png", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"side above 16384", wide(16385)},
        {"colour type 5", test::readFixtureBytes("malformed/png/colour_type_5.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decodePng(c.file).ok);
    }
    // The limit itself is accepted, which shows that the 16385 case is refused for its width and
    // not for its other properties.
    const Decoded atLimit = decodePng(wide(16384));
    ASSERT_TRUE(atLimit.ok);
    EXPECT_EQ(atLimit.width, 16384);
}

TEST(GuiImage, OnlyDecodePngConsumesLongVpagChunks)
{
    // An upper-case first letter makes the chunk critical: left to libpng, an
    // unknown critical chunk stops the decode. decodePngFromMemory consumes a
    // vpAg chunk (any case) of more than 8 bytes; PngDecoder has no handler.
    const Bytes base = test::encodePng(palette({}));
    struct Case {
        const char* type;
        std::size_t length;
        bool decodes;
    };
    // The rows sit on both sides of the two conditions: 9 bytes are enough and 8 are not, and VPAH
    // is long enough but has the wrong name.
    const Case cases[] = {{"VPAG", 9, true}, {"VpAg", 12, true}, {"VPAG", 8, false}, {"VPAH", 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.length));
        const Bytes file = test::withChunkAfterHeader(base, c.type, Bytes(c.length, 1));
        const Decoded decoded = decodePng(file);
        EXPECT_EQ(decoded.ok, c.decodes);
        if (c.decodes) {
            EXPECT_EQ(decoded.pixels, (Bytes{10, 20, 30, 0xFF, 40, 50, 60, 0xFF}));
        }
        // The same bytes must give no picture here even for the rows that decodePngFromMemory
        // accepts.
        EXPECT_EQ(PngDecoder(file.data(), file.size()).getPixels(), nullptr);
    }
}

TEST(GuiImage, EncodedPngDecodesToTheSamePixels)
{
    Bytes rgba;
    // The 60 bytes are all different, alpha included, so swapped channels or rows cannot pass
    // unnoticed.
    for (int i = 0; i < 5 * 3 * 4; ++i) {
        rgba.push_back(static_cast<std::uint8_t>(i * 53 + 7));
    }
    const std::uint32_t blocksBefore = orlet::OlMemoryProvider::getBlockCount();
    std::int32_t size = 0;
    std::uint8_t* png = GuiImageUtil::encodePngToMemory(test::toBlock(rgba), 5, 3, size);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), blocksBefore + 1); // the input is freed
    const Bytes file = test::fromBlock(png, static_cast<std::size_t>(size));
    orlet::OlMemoryProvider::deallocate(png);

    // Header: 8 bits, colour type 6 (RGBA), not interlaced; sBIT of 8 each.
    ASSERT_GT(file.size(), 33u);
    // Offset 24 follows the 8-byte signature, the chunk's length and type, and the two 4-byte
    // sides. The five bytes are bit depth, colour type, compression, filter and interlace.
    EXPECT_EQ(Bytes(file.begin() + 24, file.begin() + 29), (Bytes{8, 6, 0, 0, 0}));
    // Chunk length 4, the type, then one byte of significant bits per channel. The search runs
    // over the whole file because the chunk's place is not part of the check.
    const Bytes sbit = {0, 0, 0, 4, 's', 'B', 'I', 'T', 8, 8, 8, 8};
    EXPECT_NE(std::search(file.begin(), file.end(), sbit.begin(), sbit.end()), file.end());
    EXPECT_EQ(Bytes(file.end() - 8, file.end() - 4), (Bytes{'I', 'E', 'N', 'D'}));

    const Decoded decoded = decodePng(file);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.width, 5);
    EXPECT_EQ(decoded.height, 3);
    EXPECT_EQ(decoded.pixels, rgba);
}

TEST(GuiImage, EncodeRefusesBadSidesAndKeepsTheInput)
{
    std::uint8_t* rgba = test::toBlock(Bytes(16, 1));
    std::int32_t size = -3;
    EXPECT_EQ(GuiImageUtil::encodePngToMemory(rgba, 0, 4, size), nullptr);
    // The block has 16 bytes while a 4 x 16385 picture needs 262160, so the refusal has to come
    // before the pixels are read. As a refused call leaves the block alone, both calls can share
    // it.
    EXPECT_EQ(GuiImageUtil::encodePngToMemory(rgba, 4, 16385, size), nullptr);
    EXPECT_EQ(size, -3);
    EXPECT_EQ(test::fromBlock(rgba, 16), Bytes(16, 1));
    orlet::OlMemoryProvider::deallocate(rgba);
}

TEST(GuiImage, FlipVerticalReversesRows)
{
    const Bytes rgba = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6};
    const std::uint32_t blocksBefore = orlet::OlMemoryProvider::getBlockCount();
    // Rows of 8 bytes move as wholes: the first and third change places, the middle one stays, and
    // the pixels within a row keep their order.
    std::uint8_t* flipped = GuiImageUtil::flipVertical(test::toBlock(rgba), 2, 3);
    ASSERT_NE(flipped, nullptr);
    EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), blocksBefore + 1);
    EXPECT_EQ(test::fromBlock(flipped, rgba.size()),
              (Bytes{5, 5, 5, 5, 6, 6, 6, 6, 3, 3, 3, 3, 4, 4, 4, 4, 1, 1, 1, 1, 2, 2, 2, 2}));
    orlet::OlMemoryProvider::deallocate(flipped);
}

TEST(GuiImage, LosslessWebpKeepsAlpha)
{
    const Bytes rgba = {
        // The encoder zeroes the colour of fully transparent pixels.
        0, 0, 0, 0, 0, 255, 0, 64, 0, 0, 255, 128, 10, 20, 30, 200, 40, 50, 60, 255, 70, 80, 90, 1,
    };
    // Colours must come back as stored and not multiplied by alpha: 70, 80, 90 with alpha 1
    // returns unchanged.
    const Decoded decoded = decode(&GuiImageUtil::decodeWebpFromMemory, test::encodeLosslessWebp(rgba, 3, 2));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.width, 3);
    EXPECT_EQ(decoded.height, 2);
    EXPECT_EQ(decoded.pixels, rgba);
}

TEST(GuiImage, BadWebpsAreRefusedAndTheInputKept)
{
    const Bytes good = test::encodeLosslessWebp(Bytes(4 * 4 * 4, 0x55), 4, 4);
    struct Case {
        const char* name;
        Bytes file;
    };
    // The 12-byte RIFF header announces WEBP but has no chunk after it.
    const Case cases[] = {
        {"half", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"riff only", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'}},
        {"not a webp", Bytes(64, 0xFF)},
        {"fragments flag", test::readFixtureBytes("malformed/webp/vp8x_fragments_bit.webp")},
        {"canvas smaller than frame", test::readFixtureBytes("malformed/webp/canvas_smaller_than_frame.webp")},
        {"animation", test::readFixtureBytes("malformed/webp/vp8x_animation_garbage.webp")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decode(&GuiImageUtil::decodeWebpFromMemory, c.file).ok);
    }
}

// A picture with every channel different, so a channel mix-up shows.
Bytes gradient(int width, int height)
{
    Bytes rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The steps suit sides of up to 8: 7 * 32 = 224 still fits a byte, while a ninth
            // column or row would wrap to 0.
            rgba.push_back(static_cast<std::uint8_t>(x * 32));
            rgba.push_back(static_cast<std::uint8_t>(y * 32));
            rgba.push_back(static_cast<std::uint8_t>(255 - x * 16));
            rgba.push_back(static_cast<std::uint8_t>(128 + y * 8));
        }
    }
    return rgba;
}

void expectNear(const Bytes& actual, const Bytes& expected, int tolerance)
{
    // A failed ASSERT leaves only this helper, so the calling test runs on. The sizes are checked
    // first because the loop indexes both vectors by the length of actual.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        ASSERT_LE(std::abs(actual[i] - expected[i]), tolerance) << "byte " << i;
    }
}

TEST(GuiImage, AvifEightBitDecodes)
{
    const Bytes rgba = gradient(8, 8);
    const Decoded decoded = decode(&GuiImageUtil::decodeAvifFromMemory, test::encodeAvif(rgba, 8, 8, 8));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.width, 8);
    EXPECT_EQ(decoded.height, 8);
    // Lossless AV1 of YUV 4:4:4; the RGB <-> YUV round trip costs a little.
    expectNear(decoded.pixels, rgba, 3);
}

TEST(GuiImage, AvifTenBitRealPixels)
{
    // A 10-bit picture comes back as 8-bit RGBA of the picture, not zeros.
    const Bytes rgba = gradient(8, 6);
    // Samples of 10 bits run to 1023, so staying within 3 of the 8-bit gradient takes a real
    // reduction to 8 bits.
    const Decoded decoded = decode(&GuiImageUtil::decodeAvifFromMemory, test::encodeAvif(rgba, 8, 6, 10));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.width, 8);
    EXPECT_EQ(decoded.height, 6);
    expectNear(decoded.pixels, rgba, 3);
}

TEST(GuiImage, BadAvifsAreRefusedAndTheInputKept)
{
    const Bytes good = test::encodeAvif(gradient(4, 4), 4, 4, 8);
    // The image's spatial extents box claims a width above the side limit.
    Bytes wide = good;
    const Bytes ispe = {'i', 's', 'p', 'e'};
    const auto box = std::search(wide.begin(), wide.end(), ispe.begin(), ispe.end());
    // The writes below need a real match, as past the end they would touch memory outside the
    // vector.
    ASSERT_NE(box, wide.end());
    const auto widthAt = box + 8; // after the type and version/flags
    // The width is stored big-endian: 00 00 40 01 is 0x4001 = 16385. The rest of the file is still
    // the good picture, so the claimed width is what gets it refused.
    widthAt[0] = 0;
    widthAt[1] = 0;
    widthAt[2] = 0x40;
    widthAt[3] = 0x01; // 16385
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"truncated", Bytes(good.begin(), good.end() - 10)},
        {"header only", Bytes(good.begin(), good.begin() + 32)},
        {"not an avif", Bytes(64, 0x11)},
        {"width 16385", wide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decode(&GuiImageUtil::decodeAvifFromMemory, c.file).ok);
    }
}

} // namespace
} // namespace tvn::gui
