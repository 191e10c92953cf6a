// The TGA decoder on small images built in the test.
#include "orlet/OlTga.h"

#include <gtest/gtest.h>

#include <vector>

namespace orlet::dw {
namespace {

// Builds small TGA files in memory and checks what OlTga::decode makes of them. The defaults here
// describe a valid image of one uncompressed 24-bit pixel, so a test changes just the fields it is
// about. makeTga writes the header bytes and appends the body, and decode passes the result on,
// giving an empty optional for an image that is refused.
struct TgaHeader {
    std::uint8_t idLength = 0;
    std::uint8_t colourMapType = 0;
    std::uint8_t imageType = 2;
    std::uint16_t colourMapLength = 0;
    std::uint8_t colourMapEntryBits = 0;
    std::uint16_t width = 1;
    std::uint16_t height = 1;
    std::uint8_t bitsPerPixel = 24;
    std::uint8_t descriptor = 0;
};

// The 16-bit fields are written low byte first, so a width of 300 becomes 44, 1. Header bytes not
// set here stay 0. The body is appended as it is, so image id, colour map and pixels must come in
// that order.
std::vector<std::uint8_t> makeTga(const TgaHeader& h, const std::vector<std::uint8_t>& body)
{
    std::vector<std::uint8_t> data(OlTga::kHeaderSize, 0);
    data[0] = h.idLength;
    data[1] = h.colourMapType;
    data[2] = h.imageType;
    data[5] = static_cast<std::uint8_t>(h.colourMapLength);
    data[6] = static_cast<std::uint8_t>(h.colourMapLength >> 8);
    data[7] = h.colourMapEntryBits;
    data[12] = static_cast<std::uint8_t>(h.width);
    data[13] = static_cast<std::uint8_t>(h.width >> 8);
    data[14] = static_cast<std::uint8_t>(h.height);
    data[15] = static_cast<std::uint8_t>(h.height >> 8);
    data[16] = h.bitsPerPixel;
    data[17] = h.descriptor;
    data.insert(data.end(), body.begin(), body.end());
    return data;
}

std::optional<OlTgaImage> decode(const std::vector<std::uint8_t>& data)
{
    return OlTga::decode(data.data(), data.size());
}

TEST(Tga, PixelsBecomeRgba)
{
    // The file holds blue, green, red, and 24-bit pixels gain an alpha of 255: 10, 20, 30 becomes
    // 30, 20, 10, 255.
    const auto rgb = decode(makeTga({}, {10, 20, 30}));
    ASSERT_TRUE(rgb);
    EXPECT_EQ(rgb->rgba, (std::vector<std::uint8_t>{30, 20, 10, 255}));

    TgaHeader withAlpha;
    withAlpha.bitsPerPixel = 32;
    withAlpha.idLength = 3;
    const auto rgba = decode(makeTga(withAlpha, {'i', 'd', '!', 1, 2, 3, 4}));
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->rgba, (std::vector<std::uint8_t>{3, 2, 1, 4})) << "the image id is skipped";

    TgaHeader mapped; // a true-colour image may still carry a colour map
    mapped.colourMapType = 1;
    mapped.colourMapLength = 2;
    mapped.colourMapEntryBits = 24;
    // Two map entries of 24 bits are 6 bytes to skip; the pixel begins at 7.
    const auto skipped = decode(makeTga(mapped, {0, 0, 0, 0, 0, 0, 7, 8, 9}));
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->rgba, (std::vector<std::uint8_t>{9, 8, 7, 255}));
}

TEST(Tga, OriginBitsGiveTopRowFirst)
{
    // A 2 x 2 image whose file rows and columns are labelled by blue = 1..4
    // in file order.
    const std::vector<std::uint8_t> body = {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0};
    struct Case {
        std::uint8_t descriptor;
        std::vector<std::uint8_t> bluesTopRowFirst;
    };
    // Bit 0x20 puts the first file row at the top and bit 0x10 makes each row run from right to
    // left. With 0x10 alone, the file row 1, 2 is the bottom row and reads 2, 1, and the row 3, 4
    // above it reads 4, 3.
    const Case cases[] = {
        {0x00, {3, 4, 1, 2}}, // bottom-left origin: the first file row is the bottom
        {0x20, {1, 2, 3, 4}}, // top-left
        {0x10, {4, 3, 2, 1}}, // bottom-right
        {0x30, {2, 1, 4, 3}}, // top-right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.descriptor));
        TgaHeader header;
        header.width = 2;
        header.height = 2;
        header.descriptor = c.descriptor;
        const auto image = decode(makeTga(header, body));
        ASSERT_TRUE(image);
        std::vector<std::uint8_t> blues;
        for (size_t i = 0; i < 4; ++i) {
            // Blue is byte 2 of a decoded RGBA pixel, though it is byte 0 in the file.
            blues.push_back(image->rgba[i * 4 + 2]);
        }
        EXPECT_EQ(blues, c.bluesTopRowFirst);
    }
}

TEST(Tga, UnusableImagesGiveNothing)
{
    // Applies one change to a header that is otherwise valid, so the named field is what makes the
    // image unusable.
    auto with = [](auto change) {
        TgaHeader header;
        change(header);
        return header;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> data;
    };
    const std::vector<std::uint8_t> onePixel = {1, 2, 3};
    // The length cases announce more than the three bytes present: a width of 2 needs 6 bytes of
    // pixels, and 100 map entries of 24 bits need 300. The format cases fail on the header
    // although a pixel is there.
    const Case cases[] = {
        {"shorter than the header", {2, 0, 2}},
        {"pixels cut short", makeTga(with([](TgaHeader& h) { h.width = 2; }), onePixel)},
        {"image id runs past the end", makeTga(with([](TgaHeader& h) { h.idLength = 200; }), onePixel)},
        {"colour map runs past the end", makeTga(with([](TgaHeader& h) {
                                                     h.colourMapType = 1;
                                                     h.colourMapLength = 100;
                                                     h.colourMapEntryBits = 24;
                                                 }),
                                                 onePixel)},
        {"16 bits per pixel", makeTga(with([](TgaHeader& h) { h.bitsPerPixel = 16; }), onePixel)},
        {"run-length encoded", makeTga(with([](TgaHeader& h) { h.imageType = 10; }), onePixel)},
        {"colour-mapped", makeTga(with([](TgaHeader& h) { h.imageType = 1; }), onePixel)},
        {"zero width", makeTga(with([](TgaHeader& h) { h.width = 0; }), onePixel)},
        {"wider than the limit", makeTga(with([](TgaHeader& h) { h.width = OlTga::kMaxSide + 1; }), onePixel)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(decode(c.data).has_value()) << c.what;
    }
    // Null data with size 0 must be refused without being read.
    EXPECT_FALSE(OlTga::decode(nullptr, 0).has_value());
}

} // namespace
} // namespace orlet::dw
