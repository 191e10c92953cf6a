/*
 * Checks the decoder object that holds a decoded PNG and edits it: packing to 4 bits per channel,
 * filling clear pixels, resizing and blurring. The tests encode small pictures, build a PngDecoder
 * from the bytes and read the result back through getPixels and the size getters. Decoding happens
 * in the constructor, so the file bytes may be gone once it returns, and a failed decode shows as
 * null pixels and zero sizes. The object owns its pixel block until detachPixels hands it to the
 * caller. Packing shrinks a pixel from 4 bytes to 2, and a later resize depends on that.
 */
#include <gtest/gtest.h>

#include "CapturingSink.h"
#include "GuiTestImages.h"
#include "orlet/OlMemory.h"
#include "../../../tvngui/src/image/PngDecoder.h"

namespace tvn::gui {
namespace {

using test::Bytes;

// A width x height RGBA PNG of the given pixels.
Bytes rgbaPng(std::uint32_t width, std::uint32_t height, Bytes pixels)
{
    test::PngDescription d;
    d.width = width;
    d.height = height;
    d.rows = std::move(pixels);
    return test::encodePng(d);
}

PngDecoder decoderOf(const Bytes& file)
{
    return PngDecoder(file.data(), file.size());
}

Bytes pixelsOf(const ImageDecoderBase& decoder, std::size_t bytesPerPixel)
{
    return test::fromBlock(decoder.getPixels(),
                           static_cast<std::size_t>(decoder.getWidth()) * decoder.getHeight() * bytesPerPixel);
}

TEST(GuiImage, PngDecoderDecodesAndBadDataLeavesNoPicture)
{
    const Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes file = rgbaPng(2, 1, pixels);
    {
        const PngDecoder decoder(file.data(), file.size());
        ASSERT_NE(decoder.getPixels(), nullptr);
        EXPECT_EQ(decoder.getWidth(), 2);
        EXPECT_EQ(decoder.getHeight(), 1);
        EXPECT_EQ(decoder.getFormat(), ImageDecoderBase::kFormatRgba8888);
        EXPECT_EQ(pixelsOf(decoder, 4), pixels);
    }
    const Bytes truncated(file.begin(), file.end() - 20);
    // The first decoder has left its scope, so its block is not in this count. The scope below
    // likewise ends before the final comparison, so that the destructor has run by then.
    const std::uint32_t blocksBefore = orlet::OlMemoryProvider::getBlockCount();
    {
        PngDecoder decoder(truncated.data(), truncated.size());
        EXPECT_EQ(decoder.getPixels(), nullptr);
        EXPECT_EQ(decoder.getWidth(), 0);
        EXPECT_EQ(decoder.getHeight(), 0);
        // Nothing to work on: every operation leaves the empty decoder alone.
        decoder.resize(4, 4);
        decoder.filterA();
        decoder.convert();
        EXPECT_EQ(decoder.getPixels(), nullptr);
    }
    EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), blocksBefore);
}

TEST(GuiImage, PngDecoderLogsLibpngWarnings)
{
    // A text chunk with a broken CRC after the header: libpng warns and goes on.
    Bytes file = rgbaPng(1, 1, {9, 9, 9, 9});
    const Bytes text = {0, 0, 0, 3, 't', 'E', 'X', 't', 'k', 0, 'v', 0, 0, 0, 0};
    // Offset 33 is just past the 8-byte signature and the 25-byte header chunk.
    file.insert(file.begin() + 33, text.begin(), text.end());
    // The sink has to exist first, as the warning comes while the constructor decodes.
    dravel::test::CapturingSink sink;
    const PngDecoder decoder = decoderOf(file);
    EXPECT_NE(decoder.getPixels(), nullptr);
    EXPECT_TRUE(sink.contains("[tvngui] tEXt: CRC error"));
}

TEST(GuiImage, DetachedPixelsBelongToTheCaller)
{
    PngDecoder decoder = decoderOf(rgbaPng(1, 1, {9, 8, 7, 6}));
    std::uint8_t* pixels = decoder.detachPixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(decoder.getPixels(), nullptr);
    EXPECT_EQ(test::fromBlock(pixels, 4), (Bytes{9, 8, 7, 6}));
    // The decoder is still alive here but gave up the block when it was detached, so this is the
    // block's single release.
    orlet::OlMemoryProvider::deallocate(pixels);
}

TEST(GuiImage, Rgba4444Packing)
{
    PngDecoder decoder = decoderOf(rgbaPng(2, 1, {0xF0, 0xA0, 0x50, 0x30, 0x1F, 0x2E, 0x3D, 0xFF}));
    decoder.convert();
    EXPECT_EQ(decoder.getFormat(), ImageDecoderBase::kFormatRgba4444);
    const auto* packed = reinterpret_cast<const std::uint16_t*>(decoder.getPixels());
    // Red takes the top four bits and alpha the lowest. Low nibbles are cut and not rounded: 0x1F
    // becomes 1, so the second pixel is 0x123F.
    EXPECT_EQ(packed[0], 0xFA53);
    EXPECT_EQ(packed[1], 0x123F);
    // Converting again leaves the packed pixels alone.
    decoder.convert();
    // The pointer taken before the second call must still be the current one, which also keeps the
    // read below valid.
    EXPECT_EQ(packed, reinterpret_cast<const std::uint16_t*>(decoder.getPixels()));
    EXPECT_EQ(packed[0], 0xFA53);
}

TEST(GuiImage, FitsIn4BitsOnlyWithoutLowNibbles)
{
    struct Case {
        Bytes pixels;
        bool fits;
    };
    // The failing rows put a low nibble in the second green, the last alpha and the first red, so
    // the scan has to cover the data from end to end.
    const Case cases[] = {
        {{0x00, 0x10, 0xF0, 0xA0, 0x20, 0x30, 0x40, 0xF0}, true},
        {{0x00, 0x10, 0xF0, 0xA0, 0x20, 0x11, 0x40, 0xF0}, false},
        {{0x00, 0x10, 0xF0, 0xA0, 0x20, 0x30, 0x40, 0xF1}, false},
        {{0x01, 0x10, 0xF0, 0xA0, 0x20, 0x30, 0x40, 0xF0}, false},
    };
    for (const Case& c : cases) {
        const PngDecoder decoder = decoderOf(rgbaPng(2, 1, c.pixels));
        EXPECT_EQ(decoder.fitsIn4Bits(), c.fits) << testing::PrintToString(c.pixels);
    }
}

TEST(GuiImage, TransparentColourFillsOnlyClearPixels)
{
    PngDecoder decoder = decoderOf(rgbaPng(3, 1, {1, 2, 3, 0, 4, 5, 6, 1, 7, 8, 9, 0}));
    decoder.setTransparentColor(0x123456);
    // The low byte of the colour goes to red, so 0x123456 is stored as 56, 34, 12. An alpha of 1
    // is enough to keep a pixel as it was, and filled pixels keep alpha 0.
    EXPECT_EQ(pixelsOf(decoder, 4), (Bytes{0x56, 0x34, 0x12, 0, 4, 5, 6, 1, 0x56, 0x34, 0x12, 0}));
}

TEST(GuiImage, ResizeResamplesBothPixelSizes)
{
    // 2 x 2 picture scaled to 4 x 1: columns repeat, the top row is kept.
    const Bytes pixels = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 1, 2, 3, 4, 5, 6, 7, 8};
    PngDecoder rgba = decoderOf(rgbaPng(2, 2, pixels));
    rgba.resize(4, 1);
    EXPECT_EQ(rgba.getWidth(), 4);
    EXPECT_EQ(rgba.getHeight(), 1);
    EXPECT_EQ(pixelsOf(rgba, 4),
              (Bytes{0x10, 0x20, 0x30, 0x40, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x50, 0x60, 0x70, 0x80}));

    // Packed pixels are 2 bytes: resizing after packing must read them as such.
    PngDecoder packed = decoderOf(rgbaPng(2, 2, pixels));
    packed.convert();
    packed.resize(1, 4);
    const auto* p = reinterpret_cast<const std::uint16_t*>(packed.getPixels());
    // One column is kept and the rows repeat as 0, 0, 1, 1. The lower left pixel 1, 2, 3, 4 has no
    // high nibbles and packs to 0x0000.
    EXPECT_EQ((std::vector<std::uint16_t>(p, p + 4)), (std::vector<std::uint16_t>{0x1234, 0x1234, 0x0000, 0x0000}));

    // Sizes outside the limits leave the picture alone.
    rgba.resize(0, 3);
    rgba.resize(16385, 1);
    EXPECT_EQ(rgba.getWidth(), 4);
    EXPECT_EQ(rgba.getHeight(), 1);
}

TEST(GuiImage, FiltersReplaceTheBlock)
{
    // A 5 x 5 white picture of alpha 7: the centre stays white under both
    // blurs; filterA makes every alpha 255, filterB keeps the source alpha.
    const Bytes white = [] {
        Bytes p;
        for (int i = 0; i < 25; ++i) {
            p.insert(p.end(), {255, 255, 255, 7});
        }
        return p;
    }();
    PngDecoder a = decoderOf(rgbaPng(5, 5, white));
    a.filterA();
    const Bytes filteredA = pixelsOf(a, 4);
    // Byte 48 starts pixel 12, the middle of the 25. It lies two pixels from each edge, which is
    // the full reach of filterA, so it is the one pixel that filter does not darken.
    EXPECT_EQ(Bytes(filteredA.begin() + 48, filteredA.begin() + 52), (Bytes{255, 255, 255, 255}));
    EXPECT_LT(filteredA[0], 255);
    EXPECT_EQ(filteredA[3], 255);

    PngDecoder b = decoderOf(rgbaPng(5, 5, white));
    b.filterB();
    const Bytes filteredB = pixelsOf(b, 4);
    EXPECT_EQ(Bytes(filteredB.begin() + 48, filteredB.begin() + 52), (Bytes{255, 255, 255, 7}));
    EXPECT_LT(filteredB[0], 255);
    EXPECT_EQ(filteredB[3], 7);
}

} // namespace
} // namespace tvn::gui
