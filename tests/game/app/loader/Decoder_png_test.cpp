/*
 * Builds small PNGs in memory, decodes them and compares the result with RGBA bytes worked out by
 * hand. Descriptions go through the test encoder, some files are then damaged or given an extra
 * chunk, and one wrapper hands them to the decoder. Accepted images come out as four bytes per
 * pixel whatever their colour type; refused ones yield no pixels. Leak and peak checks compare
 * shared memory counters with a baseline taken just before the decode.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "CapturingSink.h"
#include "DecoderTestImages.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "game/app/loader/ImageDecoder.h"
#include "orlet/OlMemory.h"

namespace mirel::app::loader {
namespace {

using test::Bytes;
using test::Decoded;
using test::PngDescription;

Decoded decodePng(const Bytes& file)
{
    return test::decode(&Decoder::decodePng, file);
}

// Three entries, so an index may be 0 to 2. The indices are raw row bytes: one per pixel by
// default, several pixels to a byte once a caller lowers bitDepth.
PngDescription palette(std::uint32_t width, Bytes indices, Bytes transparency)
{
    PngDescription d;
    d.width = width;
    d.colorType = PNG_COLOR_TYPE_PALETTE;
    d.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    d.transparency = std::move(transparency);
    d.rows = std::move(indices);
    return d;
}

TEST(Decoder, PaletteTrnsAlpha)
{
    // Entry 0 carries alpha 0x40; entry 1 lies beyond the tRNS list, so it is opaque.
    const Decoded withTrns = decodePng(test::encodePng(palette(2, {0, 1}, {0x40})));
    ASSERT_TRUE(withTrns.pixels);
    EXPECT_EQ(withTrns.width, 2);
    EXPECT_EQ(withTrns.height, 1);
    EXPECT_EQ(withTrns.bytes(), (Bytes{10, 20, 30, 0x40, 40, 50, 60, 0xFF}));

    const Decoded withoutTrns = decodePng(test::encodePng(palette(2, {0, 1}, {})));
    ASSERT_TRUE(withoutTrns.pixels);
    EXPECT_EQ(withoutTrns.bytes(), (Bytes{10, 20, 30, 0xFF, 40, 50, 60, 0xFF}));
}

TEST(Decoder, PngColourTypesBecomeRgba8)
{
    struct Case {
        const char* name;
        PngDescription png;
        Bytes expected;
    };
    auto make = [](std::uint32_t width, int colorType, int bitDepth, Bytes rows) {
        PngDescription d;
        d.width = width;
        d.colorType = colorType;
        d.bitDepth = bitDepth;
        d.rows = std::move(rows);
        return d;
    };
    // Grey 0x20 is the transparent colour: the first pixel gets alpha 0 but keeps its grey, the
    // second stays opaque.
    PngDescription greyWithTrns = make(2, PNG_COLOR_TYPE_GRAY, 8, {0x20, 0x80});
    greyWithTrns.hasTransparentColor = true;
    greyWithTrns.transparentColor.gray = 0x20;
    // Two-bit indices are packed from the high bits down: 00, 01, 10 pick entries 0, 1 and 2, and
    // the last two bits are padding.
    PngDescription palette2Bit = palette(3, {0b00011000}, {});
    palette2Bit.bitDepth = 2;

    // Sixteen-bit samples come high byte first and shrink to that byte, so 0x1234 becomes 0x12. In
    // grey1 the bits 0 and 1 must widen to 0x00 and 0xFF.
    const Case cases[] = {
        {"rgb16", make(1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}), {0x12, 0x56, 0x9A, 0xFF}},
        {"rgba16",
         make(1, PNG_COLOR_TYPE_RGBA, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}),
         {0x12, 0x56, 0x9A, 0xDE}},
        {"rgb8", make(1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3}), {1, 2, 3, 0xFF}},
        {"rgba8", make(1, PNG_COLOR_TYPE_RGBA, 8, {1, 2, 3, 4}), {1, 2, 3, 4}},
        {"grey1", make(2, PNG_COLOR_TYPE_GRAY, 1, {0b01000000}), {0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"grey16", make(1, PNG_COLOR_TYPE_GRAY, 16, {0xAB, 0xCD}), {0xAB, 0xAB, 0xAB, 0xFF}},
        {"greyTrns", greyWithTrns, {0x20, 0x20, 0x20, 0x00, 0x80, 0x80, 0x80, 0xFF}},
        {"greyAlpha", make(1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0x40, 0x7F}), {0x40, 0x40, 0x40, 0x7F}},
        {"palette2Bit", palette2Bit, {10, 20, 30, 0xFF, 40, 50, 60, 0xFF, 70, 80, 90, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = decodePng(test::encodePng(c.png));
        ASSERT_TRUE(decoded.pixels);
        EXPECT_EQ(decoded.width, static_cast<std::int32_t>(c.png.width));
        EXPECT_EQ(decoded.size, static_cast<std::int32_t>(c.expected.size()));
        EXPECT_EQ(decoded.bytes(), c.expected);
    }
}

TEST(Decoder, InterlacedPngMatchesItsPlainTwin)
{
    // 9 x 7 covers every Adam7 pass with partial blocks at the edges.
    PngDescription plain;
    plain.width = 9;
    plain.height = 7;
    // These are 9 * 7 * 4 = 252 bytes, and as 37 is odd the values do not repeat modulo 256 within
    // them. A misplaced byte therefore cannot match by chance.
    for (std::uint32_t i = 0; i < plain.width * plain.height * 4; ++i) {
        plain.rows.push_back(static_cast<std::uint8_t>(i * 37 + 11));
    }
    PngDescription interlaced = plain;
    interlaced.interlaced = true;

    const Decoded a = decodePng(test::encodePng(plain));
    const Decoded b = decodePng(test::encodePng(interlaced));
    ASSERT_TRUE(a.pixels);
    ASSERT_TRUE(b.pixels);
    EXPECT_EQ(a.bytes(), plain.rows);
    EXPECT_EQ(b.bytes(), plain.rows);
    EXPECT_EQ(b.width, 9);
    EXPECT_EQ(b.height, 7);
}

TEST(Decoder, VpagChunkIsConsumedOnlyWhenLongerThanEightBytes)
{
    // An upper-case first letter makes the chunk critical: left to libpng,
    // an unknown critical chunk stops the decode.
    const Bytes base = test::encodePng(palette(1, {2}, {}));
    struct Case {
        const char* type;
        std::size_t length;
        bool decodes;
    };
    // VPAg is critical too, since only its last letter changes case. Length 8 sits just below the
    // accepted range, and VPAH shows that a similar name is not enough.
    const Case cases[] = {{"VPAG", 9, true}, {"VPAg", 12, true}, {"VPAG", 8, false}, {"VPAH", 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.length));
        const Decoded decoded = decodePng(test::withChunkAfterHeader(base, c.type, Bytes(c.length, 1)));
        EXPECT_EQ(static_cast<bool>(decoded.pixels), c.decodes);
        if (c.decodes) {
            EXPECT_EQ(decoded.bytes(), (Bytes{70, 80, 90, 0xFF}));
        }
    }
}

TEST(Decoder, PngWarningIsLoggedAndDecodeGoesOn)
{
    Bytes file = test::withChunkAfterHeader(test::encodePng(palette(1, {0}, {})), "tEXt", {'k', 0, 'v'});
    // The chunk starts at 33, after the 8-byte signature and the 25-byte IHDR chunk. Adding 8 for
    // length and type, 3 for data and 3 more gives 47, the last CRC byte. As tEXt is ancillary,
    // libpng can warn and carry on.
    file[33 + 8 + 3 + 3] ^= 0xFF; // break the tEXt chunk's CRC
    dravel::test::CapturingSink sink;
    const Decoded decoded = decodePng(file);
    ASSERT_TRUE(decoded.pixels);
    EXPECT_TRUE(sink.contains("][warn][PngDecoder.cpp:"));
    EXPECT_TRUE(sink.contains("]png warning:tEXt: CRC error"));
}

Bytes widePng(std::uint32_t width)
{
    PngDescription d;
    d.width = width;
    d.colorType = PNG_COLOR_TYPE_GRAY;
    return test::encodePng(d);
}

TEST(Decoder, BadPngsAreRefusedWithoutLeaks)
{
    const Bytes good = test::encodePng(palette(1, {0}, {}));
    struct Case {
        const char* name;
        Bytes file;
    };
    // IEND takes 12 bytes, so cutting 20 also removes 8 from the chunk before it. "header only"
    // keeps just the PNG signature.
    const Case cases[] = {
        {"width 70000", widePng(70000)},
        {"width above the side limit", widePng(kMaxImageSide + 1)},
        {"truncated", Bytes(good.begin(), good.end() - 20)},
        {"header only", Bytes(good.begin(), good.begin() + 8)},
        {"not a png", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first decode is measured for leaks, its result gone before the second count; the
        // repeat below captures the log.
        const std::uint32_t blocksBefore = orlet::OlMemoryProvider::getBlockCount();
        EXPECT_FALSE(decodePng(c.file).pixels);
        EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), blocksBefore);

        dravel::test::CapturingSink sink;
        EXPECT_FALSE(decodePng(c.file).pixels);
        EXPECT_TRUE(sink.contains("[false] <mirel assertion failed>"));
    }
    EXPECT_TRUE(decodePng(widePng(kMaxImageSide)).pixels);
}

TEST(Decoder, ChunkLengthCannotClaimHugeMemory)
{
    // A tEXt chunk header claiming almost 2 GiB, with 3 bytes behind it.
    Bytes file = test::encodePng(palette(1, {0}, {}));
    // Only the signature and IHDR stay. The claimed length 0x7FFFFFF0 is below the format's
    // maximum of 0x7FFFFFFF, so a format range check alone would let it pass.
    file.resize(33);
    file.insert(file.end(), {0x7F, 0xFF, 0xFF, 0xF0, 't', 'E', 'X', 't', 'k', 0, 'v'});
    const std::uint64_t peakBefore = orlet::OlMemoryProvider::getStatistics().peakBytes;
    EXPECT_FALSE(decodePng(file).pixels);
    EXPECT_LT(orlet::OlMemoryProvider::getStatistics().peakBytes, peakBefore + 16 * 1024 * 1024);
}

TEST(Decoder, AssertionThrowingInsideLibpngIsRethrownAfterCleanup)
{
    const Bytes good = test::encodePng(palette(1, {0}, {}));
    const Bytes truncated(good.begin(), good.end() - 20);
    // In debug mode the failed assertion throws; otherwise the same truncated file is logged and
    // yields no pixels. EXPECT_THROW catches the exception, so the switch is still reset for later
    // tests.
    dravel::fw::setDebugMode(true);
    const std::uint32_t blocksBefore = orlet::OlMemoryProvider::getBlockCount();
    EXPECT_THROW(decodePng(truncated), std::runtime_error);
    dravel::fw::setDebugMode(false);
    EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), blocksBefore);
}

} // namespace
} // namespace mirel::app::loader
