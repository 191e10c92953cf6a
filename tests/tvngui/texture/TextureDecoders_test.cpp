// The texture decoders and the treatments after decoding, on files written
// by tools/mkguiimages (tests/fixtures/gui/textures/decode/ and the malformed
// inputs of the decode harness).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "../../../tvngui/src/texture/TextureDecoding.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "orlet/OlMemory.h"
#include "../../../tvngui/src/texture/AvifImageDecoder.h"
#include "tvn/gui/GuiImageCodec.h"
#include "../../../tvngui/src/texture/GuiTexture.h"
#include "../../../tvngui/src/texture/WebpImageDecoder.h"

namespace tvn::gui {
namespace {

using dravel::test::Bytes;
using DecodedRgba = std::array<int, 4>;

Bytes sampleBytes(const std::string& name)
{
    return dravel::test::readBytes(dravel::test::fixturePath("gui/textures/decode/" + name));
}

Bytes malformedBytes(const std::string& name)
{
    return dravel::test::readBytes(dravel::test::fixturePath("malformed/texture_decode/" + name));
}

// The decoder is picked by the extension in the name, so a sample needs the right one. The result
// is null when the data is refused or when halving leaves a side of 0. The file's bytes are gone
// on return; the pixels are read from the decoder alone.
std::unique_ptr<ImageDecoderBase> decodeSample(const std::string& name, const TextureDecodeOptions& options = {})
{
    const Bytes bytes = sampleBytes(name);
    return decodeTexture(textureKindFromExtension(name), bytes.data(), bytes.size(), options);
}

// Valid only for RGBA8888 pixels that are present, with x and y inside the picture; nothing here
// checks that. Rows follow each other without padding: in a picture 4 wide, (3, 1) starts at byte
// (1 * 4 + 3) * 4 = 28.
DecodedRgba decodedPixelAt(const ImageDecoderBase& decoder, int x, int y)
{
    const std::uint8_t* p = decoder.getPixels() + (static_cast<std::size_t>(y) * decoder.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// For pictures packed to RGBA4444 only. The index is not multiplied by the pixel size, since the
// pointer already steps by two bytes. The value is read in the machine's byte order, so tests
// compare whole numbers such as 0xF840 and not single bytes.
std::uint16_t packedPixelAt(const ImageDecoderBase& decoder, int x, int y)
{
    return reinterpret_cast<const std::uint16_t*>(decoder.getPixels())[y * decoder.getWidth() + x];
}

// Each channel may differ by up to the tolerance in either direction; 0 asks for an exact match.
void expectChannelsNear(const DecodedRgba& actual, const DecodedRgba& expected, int tolerance)
{
    for (std::size_t c = 0; c < 4; ++c) {
        EXPECT_LE(std::abs(actual[c] - expected[c]), tolerance) << "channel " << c;
    }
}

TEST(TextureDecoding, KindFromExtension)
{
    struct Case {
        const char* path;
        std::uint8_t kind;
    };
    // The whole extension counts, in any case: "pngx" is not "png", and the dot in "r.png/a"
    // belongs to a directory. A ".tga" name gives kNotLoaded although a kTga kind exists.
    const Case cases[] = {
        {"r/a.avif", GuiTexture::kAvif}, {"r/a.AVIF", GuiTexture::kAvif},     {"r/a.WebP", GuiTexture::kWebp},
        {"r/a.png", GuiTexture::kPng},   {"r/a.PNG", GuiTexture::kPng},       {"r/a.tga", GuiTexture::kNotLoaded},
        {"pad", GuiTexture::kNotLoaded}, {"r.png/a", GuiTexture::kNotLoaded}, {"r/a.pngx", GuiTexture::kNotLoaded},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textureKindFromExtension(c.path), c.kind) << c.path;
    }
}

TEST(TextureDecoding, DecodesTheThreeFormats)
{
    // Four 2x2 cells: red, green, blue, transparent. AVIF goes through YUV
    // and back, which costs a little.
    const struct {
        const char* name;
        int tolerance;
    } files[] = {{"cells.png", 0}, {"cells.webp", 0}, {"cells.avif", 3}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const auto decoder = decodeSample(file.name);
        ASSERT_NE(decoder, nullptr);
        EXPECT_EQ(decoder->getWidth(), 4);
        EXPECT_EQ(decoder->getHeight(), 4);
        EXPECT_EQ(decoder->getFormat(), ImageDecoderBase::kFormatRgba8888);
        // The three colour checks and the alpha check below touch all four cells of the 4 x 4
        // picture, so swapped channels, flipped rows or a wrong row length would show.
        expectChannelsNear(decodedPixelAt(*decoder, 0, 0), {255, 0, 0, 255}, file.tolerance);
        expectChannelsNear(decodedPixelAt(*decoder, 3, 1), {0, 255, 0, 255}, file.tolerance);
        expectChannelsNear(decodedPixelAt(*decoder, 1, 3), {0, 0, 255, 255}, file.tolerance);
        // Only alpha is compared, because the colour beneath a fully transparent pixel is not
        // visible and need not be the same in each format.
        EXPECT_EQ(decodedPixelAt(*decoder, 3, 3)[3], 0);
    }
}

TEST(TextureDecoding, PadSheetSamplesAgree)
{
    // The pad sheet's PNG and lossless WebP hold the same pixels; chip i is
    // (8 + 4i, 200 - 3i, 40 + 2i, 255), e.g. chip 54 at (264, 528, 88, 88).
    const Bytes pngBytes = dravel::test::readBytes(dravel::test::fixturePath("gui/textures/pad_sheet.png"));
    const Bytes webpBytes = dravel::test::readBytes(dravel::test::fixturePath("gui/textures/pad_sheet.webp"));
    const auto png = decodeTexture(GuiTexture::kPng, pngBytes.data(), pngBytes.size(), {});
    const auto webp = decodeTexture(GuiTexture::kWebp, webpBytes.data(), webpBytes.size(), {});
    ASSERT_NE(png, nullptr);
    ASSERT_NE(webp, nullptr);
    // The sizes are asserted first because the memcmp below reads 704 * 616 * 4 = 1734656 bytes
    // from both pictures.
    ASSERT_EQ(png->getWidth(), 704);
    ASSERT_EQ(png->getHeight(), 616);
    ASSERT_EQ(webp->getWidth(), 704);
    ASSERT_EQ(webp->getHeight(), 616);
    EXPECT_EQ(std::memcmp(png->getPixels(), webp->getPixels(), std::size_t{704} * 616 * 4), 0);
    // The centre of chip 54: (264 + 44, 528 + 44). Its colour follows from the formula above: 8 +
    // 216 = 224, 200 - 162 = 38 and 40 + 108 = 148.
    EXPECT_EQ(decodedPixelAt(*png, 308, 572), (DecodedRgba{224, 38, 148, 255}));
    // The last pixel of the sheet lies outside the chips and is transparent black.
    EXPECT_EQ(decodedPixelAt(*png, 703, 615), (DecodedRgba{0, 0, 0, 0}));
}

// The decoder is used directly here, and its constructor already decodes. The pixel at (4, 3)
// stays white at alpha 0, so the conversion neither clears hidden colour nor multiplies it by
// alpha.
TEST(TextureDecoding, TenBitAvifConvertsToEightBitPixels)
{
    const Bytes bytes = malformedBytes("ten_bit.avif");
    const AvifImageDecoder decoder(bytes.data(), bytes.size());
    ASSERT_NE(decoder.getPixels(), nullptr);
    EXPECT_EQ(decoder.getWidth(), 8);
    EXPECT_EQ(decoder.getHeight(), 6);
    expectChannelsNear(decodedPixelAt(decoder, 0, 0), {255, 0, 0, 255}, 3);
    expectChannelsNear(decodedPixelAt(decoder, 4, 3), {255, 255, 255, 0}, 3);
}

TEST(TextureDecoding, RefusalsLeaveNoPixels)
{
    const char* const refused[] = {
        "truncated.webp",    "truncated.avif",  "header_only.avif",    "claims_20000.webp",
        "claims_20000.avif", "canvas_1x1.webp", "fragments_flag.webp", "empty.bin",
    };
    // A decoder that held a picture and is given bad data drops it.
    const Bytes good = sampleBytes("cells.webp");
    // Both decoders live across the whole loop, so each refused file meets one that still holds a
    // good picture.
    WebpImageDecoder webp(good.data(), good.size());
    const Bytes goodAvif = sampleBytes("cells.avif");
    AvifImageDecoder avif(goodAvif.data(), goodAvif.size());
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        const Bytes bytes = malformedBytes(name);
        // Names without ".webp", "empty.bin" among them, go to the AVIF decoder.
        const bool isWebp = std::string(name).find(".webp") != std::string::npos;
        // The cast gives both branches a common type; without it the conditional has two unrelated
        // decoder classes and does not compile.
        ImageDecoderBase& decoder = isWebp ? static_cast<ImageDecoderBase&>(webp) : avif;
        // Without a picture held at this point, the checks for empty results below would prove
        // nothing.
        ASSERT_NE(decoder.getPixels(), nullptr);
        decoder.decode(bytes.data(), bytes.size());
        EXPECT_EQ(decoder.getPixels(), nullptr);
        EXPECT_EQ(decoder.getWidth(), 0);
        EXPECT_EQ(decoder.getHeight(), 0);
        const std::uint8_t kind = isWebp ? GuiTexture::kWebp : GuiTexture::kAvif;
        // Through decodeTexture a refusal is a null result, not a decoder without pixels.
        EXPECT_EQ(decodeTexture(kind, bytes.data(), bytes.size(), {}), nullptr);
        // Decodes the good picture again, so the next name starts from a filled decoder; this also
        // shows that a refusal does not spoil the decoder for later use.
        decoder.decode(isWebp ? good.data() : goodAvif.data(), isWebp ? good.size() : goodAvif.size());
    }
    // The data of another format is refused by each decoder.
    EXPECT_EQ(decodeTexture(GuiTexture::kAvif, good.data(), good.size(), {}), nullptr);
    EXPECT_EQ(decodeTexture(GuiTexture::kPng, good.data(), good.size(), {}), nullptr);
    EXPECT_EQ(decodeTexture(GuiTexture::kTga, good.data(), good.size(), {}), nullptr);
}

TEST(TextureDecoding, TwentyThousandPixelHeadersAreRefusedBeforeAllocation)
{
    // A block for 20000 x 20000 RGBA pixels is 1.6 GB: had it been
    // allocated, the allocator's peak would have passed it.
    constexpr std::uint64_t kClaimedBlock = std::uint64_t{20000} * 20000 * 4;
    for (const char* name : {"claims_20000.webp", "claims_20000.avif"}) {
        SCOPED_TRACE(name);
        const Bytes bytes = malformedBytes(name);
        const auto before = orlet::OlMemoryProvider::getStatistics();
        // If earlier work had already pushed the peak past this size, the check after decoding
        // could not tell whether the block was allocated.
        ASSERT_LT(before.peakBytes, kClaimedBlock);
        const std::uint8_t kind = textureKindFromExtension(name);
        EXPECT_EQ(decodeTexture(kind, bytes.data(), bytes.size(), {}), nullptr);
        // The peak is compared and not the current use, since a block allocated and freed again
        // within the call would show only there.
        EXPECT_LT(orlet::OlMemoryProvider::getStatistics().peakBytes, kClaimedBlock);
    }
}

// Real pictures of 8200 x 4100, within the side limit but above the pixel
// limit, through the texture decoders and the GUI's entry points: refused
// from their headers, so the allocator's peak never reaches their block.
TEST(GuiTexture, HugeHeaderRefusedBeforeAllocation)
{
    // 8200 * 4100 * 4 = 134480000 bytes, far less than the block in the test above, so the limits
    // below add it to the bytes in use at the start.
    constexpr std::uint64_t kPictureBlock = std::uint64_t{8200} * 4100 * 4;
    using EntryPoint = std::uint8_t* (*)(std::uint8_t*, std::int32_t, std::int32_t&, std::int32_t&);
    // The two entry points share one signature, so a single loop can cover both formats.
    const struct Case {
        const char* name;
        EntryPoint entryPoint;
    } cases[] = {
        {"over_pixel_limit.webp", &GuiImageUtil::decodeWebpFromMemory},
        {"over_pixel_limit.avif", &GuiImageUtil::decodeAvifFromMemory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = malformedBytes(c.name);
        const auto before = orlet::OlMemoryProvider::getStatistics();
        // A new block would come on top of the bytes already in use. The peak has to start below
        // that sum, or the last check would fail whatever the decoders did.
        ASSERT_LT(before.peakBytes, before.bytes + kPictureBlock);
        EXPECT_EQ(decodeTexture(textureKindFromExtension(c.name), bytes.data(), bytes.size(), {}), nullptr);

        // The entry point takes over the file's block when it succeeds, so the bytes are copied
        // into memory from the same allocator and not passed from the vector.
        auto* file = static_cast<std::uint8_t*>(orlet::OlMemoryProvider::allocate(bytes.size(), 0));
        ASSERT_NE(file, nullptr);
        std::memcpy(file, bytes.data(), bytes.size());
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::uint8_t* pixels = c.entryPoint(file, static_cast<std::int32_t>(bytes.size()), width, height);
        EXPECT_EQ(pixels, nullptr);
        // A decoded picture took the file; a refused one leaves it here.
        orlet::OlMemoryProvider::deallocate(pixels != nullptr ? pixels : file);
        // One check covers both routes, since the peak would keep the trace of a large block from
        // either call.
        EXPECT_LT(orlet::OlMemoryProvider::getStatistics().peakBytes, before.bytes + kPictureBlock);
    }
}

// A side is divided by two and the remainder dropped: 5 x 3 becomes 2 x 1, so the odd last column
// and row add no pixel of their own.
TEST(TextureDecoding, HalvingRoundsTowardZero)
{
    TextureDecodeOptions half;
    half.halfSize = true;
    const auto odd = decodeSample("odd_5x3.png", half);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->getWidth(), 2);
    EXPECT_EQ(odd->getHeight(), 1);
    EXPECT_EQ(decodedPixelAt(*odd, 1, 0), (DecodedRgba{128, 128, 128, 255}));
    // An even 4 x 4 picture halves to 2 x 2. Using WebP here shows that halving, unlike packing,
    // is not limited to PNG.
    const auto cells = decodeSample("cells.webp", half);
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->getWidth(), 2);
    EXPECT_EQ(cells->getHeight(), 2);
    // 2 x 1 halves to a side of 0: no texture can be made of it.
    EXPECT_EQ(decodeSample("hidden_colour.png", half), nullptr);
}

TEST(TextureDecoding, ClearAlphaZeroAndPackingOrder)
{
    // hidden_colour.png: (FF,80,40,00) then (10,20,30,40).
    struct Case {
        const char* name;
        bool clearAlphaZero;
        bool convert16;
        // Only one of the two expected values is read in each case: `first` when the picture stays
        // at eight bits per channel, `firstPacked` when it is packed. The other is a filler.
        DecodedRgba first;
        std::uint16_t firstPacked;
    };
    // Packing keeps the upper four bits of each channel, so FF, 80, 40, 00 becomes 0xF840. With
    // clearing switched on as well, the hidden colour is gone and the same pixel packs to 0.
    const Case cases[] = {
        {"as decoded", false, false, {0xFF, 0x80, 0x40, 0x00}, 0},
        {"cleared", true, false, {0, 0, 0, 0}, 0},
        // Red in the top four bits, then green, blue and alpha.
        {"packed", false, true, {}, 0xF840},
        {"cleared, then packed", true, true, {}, 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextureDecodeOptions options;
        options.clearAlphaZero = c.clearAlphaZero;
        options.convert16 = c.convert16;
        const auto decoder = decodeSample("hidden_colour.png", options);
        ASSERT_NE(decoder, nullptr);
        if (c.convert16) {
            EXPECT_EQ(decoder->getFormat(), ImageDecoderBase::kFormatRgba4444);
            EXPECT_EQ(packedPixelAt(*decoder, 0, 0), c.firstPacked);
            // The second pixel is the same in each packed case: its alpha of 0x40 is not zero, so
            // clearing leaves it alone, and 10, 20, 30, 40 packs to 0x1234.
            EXPECT_EQ(packedPixelAt(*decoder, 1, 0), 0x1234);
        } else {
            EXPECT_EQ(decoder->getFormat(), ImageDecoderBase::kFormatRgba8888);
            EXPECT_EQ(decodedPixelAt(*decoder, 0, 0), c.first);
            EXPECT_EQ(decodedPixelAt(*decoder, 1, 0), (DecodedRgba{0x10, 0x20, 0x30, 0x40}));
        }
    }
    // Packing is for PNG only.
    TextureDecodeOptions pack;
    pack.convert16 = true;
    for (const char* name : {"cells.webp", "cells.avif"}) {
        const auto decoder = decodeSample(name, pack);
        ASSERT_NE(decoder, nullptr) << name;
        // For the other formats the option is ignored, not refused: the picture still decodes and
        // keeps four bytes per pixel.
        EXPECT_EQ(decoder->getFormat(), ImageDecoderBase::kFormatRgba8888) << name;
    }
}

} // namespace
} // namespace tvn::gui
