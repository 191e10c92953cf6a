#include <gtest/gtest.h>

#include <string>

#include "DecoderTestImages.h"
#include "Fixtures.h"
#include "game/app/loader/ImageDecoder.h"
#include "game/app/loader/ImageDecoderMemory.h"
#include "orlet/OlMemory.h"

namespace mirel::app::loader {
namespace {

using test::Bytes;
using test::decode;
using test::Decoded;
using test::DecodeFunction;

Bytes fixture(const char* name)
{
    const std::string text = dravel::test::readFixture(std::string("malformed/") + name);
    return Bytes(text.begin(), text.end());
}

TEST(Decoder, MemoryReliefCallsOnlyWhatIsInstalled)
{
    static int calls = 0;
    calls = 0; // a repeated run counts afresh
    installMemoryRelief([] { ++calls; });
    detail::relieveMemory();
    EXPECT_EQ(calls, 1);
    installMemoryRelief(nullptr);
    detail::relieveMemory();
    EXPECT_EQ(calls, 1) << "none installed: nothing is called";
}

TEST(Decoder, HugeHeaderRefusedBeforeAllocation)
{
    struct Case {
        const char* file;
        DecodeFunction decode;
    };
    // Each one once cost a pixel buffer of 128 MiB (the first) or 1 GiB; the
    // WebP even decoded. Smallest first, so no earlier peak hides a later one.
    const Case cases[] = {
        {"png/idat_short_for_sides.png", &Decoder::decodePng},
        {"png/pixels_above_budget.png", &Decoder::decodePng},
        {"webp/vp8l_pixels_above_budget.webp", &Decoder::decodeWebp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes file = fixture(c.file);
        const std::uint32_t blocksBefore = orlet::OlMemoryProvider::getBlockCount();
        const std::uint64_t peakBefore = orlet::OlMemoryProvider::getStatistics().peakBytes;
        EXPECT_FALSE(decode(c.decode, file).pixels);
        EXPECT_LT(orlet::OlMemoryProvider::getStatistics().peakBytes, peakBefore + 16 * 1024 * 1024);
        EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), blocksBefore);
    }
}

// A 1-bit grey PNG: real data for the whole image in a few kilobytes.
Bytes blackPng(std::uint32_t width, std::uint32_t height)
{
    test::PngDescription d;
    d.width = width;
    d.height = height;
    d.bitDepth = 1;
    d.colorType = PNG_COLOR_TYPE_GRAY;
    return test::encodePng(d);
}

TEST(Decoder, PixelBudgetHoldsAnEightKScreen)
{
    const Decoded atBudget = decode(&Decoder::decodePng, blackPng(8192, 4096));
    ASSERT_TRUE(atBudget.pixels);
    EXPECT_EQ(atBudget.size, 8192 * 4096 * 4);
    const std::uint8_t* last = atBudget.pixels.get() + atBudget.size - 4;
    EXPECT_EQ(Bytes(last, last + 4), (Bytes{0, 0, 0, 0xFF}));

    EXPECT_FALSE(decode(&Decoder::decodePng, blackPng(8192, 4097)).pixels);
    EXPECT_FALSE(decode(&Decoder::decodePng, blackPng(4097, 8192)).pixels);
}

} // namespace
} // namespace mirel::app::loader
