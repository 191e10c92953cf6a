/*
 * Decodes uncompressed 24 and 32 bit true-colour TGA data into RGBA rows running from top to
 * bottom and left to right. The header is read first, then its type and sizes are checked, and the
 * pixel range is compared with the buffer before a pixel is read or memory is reserved. Anything
 * unsupported or too short gives nullopt, while extra bytes after the pixels are ignored.
 */
#include "orlet/OlTga.h"

namespace orlet::dw {

namespace {

constexpr std::uint8_t kTypeUncompressedTrueColour = 2;
constexpr std::uint8_t kDescriptorRightToLeft = 1u << 4;
constexpr std::uint8_t kDescriptorTopToBottom = 1u << 5;

std::uint32_t readLittle16(const std::uint8_t* at)
{
    // The low byte comes first, so the bytes 0x40 0x01 give 320. Reading bytewise works at odd
    // addresses and on any host byte order.
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8);
}

} // namespace

std::optional<OlTgaImage> OlTga::decode(const std::uint8_t* data, std::size_t size)
{
    // The fixed header fields below are read without further checks, so the whole header has to be
    // present.
    if (data == nullptr || size < kHeaderSize) {
        return std::nullopt;
    }
    const std::size_t idLength = data[0];
    const std::uint8_t colourMapType = data[1];
    const std::uint8_t imageType = data[2];
    const std::uint32_t width = readLittle16(data + 12);
    const std::uint32_t height = readLittle16(data + 14);
    const std::uint32_t bitsPerPixel = data[16];
    const std::uint8_t descriptor = data[17];

    // The sides are limited before they are multiplied, and a zero side would leave no image.
    if (imageType != kTypeUncompressedTrueColour || (bitsPerPixel != 24 && bitsPerPixel != 32) || width == 0 ||
        height == 0 || width > kMaxSide || height > kMaxSide) {
        return std::nullopt;
    }

    // A true-colour image may still carry a colour map; its entries sit
    // between the image id and the pixels.
    std::size_t colourMapBytes = 0;
    if (colourMapType == 1) {
        const std::size_t entries = readLittle16(data + 5);
        // Entry sizes are in bits and round up to whole bytes: 15 bits give (15 + 7) / 8 = 2.
        const std::size_t entryBytes = (static_cast<std::size_t>(data[7]) + 7) / 8;
        colourMapBytes = entries * entryBytes;
    }

    const std::size_t pixelBytes = bitsPerPixel / 8;
    const std::size_t offset = kHeaderSize + idLength + colourMapBytes;
    const std::size_t needed = static_cast<std::size_t>(width) * height * pixelBytes;
    // The offset is tested first, because size - offset is unsigned and would wrap to a huge
    // number if the offset lay beyond the end.
    if (offset > size || size - offset < needed) {
        return std::nullopt;
    }

    OlTgaImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);

    const bool topToBottom = (descriptor & kDescriptorTopToBottom) != 0;
    const bool rightToLeft = (descriptor & kDescriptorRightToLeft) != 0;
    const std::uint8_t* source = data + offset;
    for (std::uint32_t fileRow = 0; fileRow < height; ++fileRow) {
        // Rows are stored from the bottom up unless the descriptor says otherwise, so in an image
        // 4 high the first row in the file becomes row 3.
        const std::uint32_t row = topToBottom ? fileRow : height - 1 - fileRow;
        for (std::uint32_t fileColumn = 0; fileColumn < width; ++fileColumn) {
            const std::uint32_t column = rightToLeft ? width - 1 - fileColumn : fileColumn;
            // The source is read straight through and only the target position is computed, so one
            // loop serves the four possible orientations.
            std::uint8_t* target = &image.rgba[(static_cast<std::size_t>(row) * width + column) * 4];
            // The file stores blue, green, red, so the first and third bytes change places.
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
            // Pixels of 24 bits carry no alpha and become fully opaque.
            target[3] = pixelBytes == 4 ? source[3] : 255;
            source += pixelBytes;
        }
    }
    return image;
}

} // namespace orlet::dw
