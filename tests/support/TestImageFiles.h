/*
 * Turns raw pixel rows into complete image files held in byte vectors. The PNG side is driven by a
 * description struct, so a test can choose the bit depth, colour type, interlacing and
 * transparency, and can then splice a further chunk into the finished bytes. The WebP and AVIF
 * sides take plain 8-bit RGBA without row padding. The PNG and AVIF encoders throw when the
 * library reports a failure.
 */
#pragma once
// Small PNG, WebP and AVIF files made in memory with the libraries' own
// encoders, for the tests of every decoder that reads them.
#include <avif/avif.h>
#include <png.h>
#include <webp/encode.h>
#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace dravel::test {

using Bytes = std::vector<std::uint8_t>;

struct PngDescription {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    int bitDepth = 8;
    int colorType = PNG_COLOR_TYPE_RGBA;
    bool interlaced = false;
    std::vector<png_color> palette;
    Bytes transparency;              // tRNS alpha values of palette entries
    png_color_16 transparentColor{}; // tRNS colour of grey and RGB images
    bool hasTransparentColor = false;
    Bytes rows; // packed rows as stored (16-bit samples big-endian)
};

// libpng hands over its output piece by piece; the io pointer is the vector that encodePng
// registered with png_set_write_fn.
inline void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline Bytes encodePng(const PngDescription& d)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG test image could not be written");
    }
    png_set_write_fn(png, &out, appendToBytes, nullptr);
    png_set_IHDR(png, info, d.width, d.height, d.bitDepth, d.colorType,
                 d.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!d.palette.empty()) {
        png_set_PLTE(png, info, d.palette.data(), static_cast<int>(d.palette.size()));
    }
    // Palette alphas and the single transparent colour share one tRNS chunk, so either one calls
    // for it and the absent one is passed as null. It has to be set before png_write_info, which
    // writes it out.
    if (!d.transparency.empty() || d.hasTransparentColor) {
        png_color_16 colour = d.transparentColor;
        png_set_tRNS(png, info, d.transparency.empty() ? nullptr : d.transparency.data(),
                     static_cast<int>(d.transparency.size()), d.hasTransparentColor ? &colour : nullptr);
    }
    png_write_info(png, info);
    const png_size_t rowBytes = png_get_rowbytes(png, info);
    Bytes pixels = d.rows;
    // Short input is padded with zeros and surplus is cut, so every row pointer below stays inside
    // the buffer. A 9 pixel wide 1-bit grey image has 2 bytes a row, so 3 rows make 6 bytes.
    pixels.resize(rowBytes * d.height);
    std::vector<png_bytep> rows(d.height);
    for (std::uint32_t y = 0; y < d.height; ++y) {
        rows[y] = pixels.data() + rowBytes * y;
    }
    // Takes whole rows even for an interlaced image; libpng makes the Adam7 passes itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Puts a chunk (with its CRC) right after the header chunk.
inline Bytes withChunkAfterHeader(Bytes png, const char type[4], const Bytes& data)
{
    // Signature 8, then the header chunk's length 4, type 4, data 13 and CRC 4: the new chunk goes
    // in at offset 33.
    constexpr std::size_t kAfterHeader = 8 + 4 + 4 + 13 + 4;
    Bytes chunk;
    const auto length = static_cast<std::uint32_t>(data.size());
    // PNG numbers are big-endian and the length counts the data alone: 300 bytes give 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8) {
        chunk.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers type and data but not the length field, hence the start at offset 4.
    const auto crc = static_cast<std::uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(4 + data.size())));
    for (int shift = 24; shift >= 0; shift -= 8) {
        chunk.push_back(static_cast<std::uint8_t>(crc >> shift));
    }
    png.insert(png.begin() + kAfterHeader, chunk.begin(), chunk.end());
    return png;
}

// A failed encode has length 0 and gives an empty result, with no exception. The library's default
// lossless settings may change the colour of fully transparent pixels, so compare those by alpha
// only.
inline Bytes encodeLosslessWebp(const Bytes& rgba, int width, int height)
{
    std::uint8_t* encoded = nullptr;
    const std::size_t length = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &encoded);
    Bytes out(encoded, encoded + length);
    WebPFree(encoded);
    return out;
}

// An AVIF of the RGBA picture at the given depth, 4:4:4 at the best quality.
inline Bytes encodeAvif(const Bytes& rgba, std::uint32_t width, std::uint32_t height, std::uint32_t depth)
{
    avifImage* image = avifImageCreate(width, height, depth, AVIF_PIXEL_FORMAT_YUV444);
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image);
    // The input stays 8 bits a channel whatever depth the image has; the conversion to YUV scales
    // the samples.
    rgb.depth = 8;
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.pixels = const_cast<std::uint8_t*>(rgba.data());
    rgb.rowBytes = width * 4;
    avifEncoder* encoder = avifEncoderCreate();
    encoder->minQuantizer = AVIF_QUANTIZER_LOSSLESS;
    encoder->maxQuantizer = AVIF_QUANTIZER_LOSSLESS;
    encoder->minQuantizerAlpha = AVIF_QUANTIZER_LOSSLESS;
    encoder->maxQuantizerAlpha = AVIF_QUANTIZER_LOSSLESS;
    encoder->speed = AVIF_SPEED_FASTEST;
    avifRWData output = AVIF_DATA_EMPTY;
    // The encoder runs only after a good conversion. The outcome is kept until everything is
    // freed, so the throw below leaks nothing. Lossless quantizers keep the YUV samples, but the
    // conversion from RGB may still round.
    const bool written =
        avifImageRGBToYUV(image, &rgb) == AVIF_RESULT_OK && avifEncoderWrite(encoder, image, &output) == AVIF_RESULT_OK;
    Bytes out(output.data, output.data + output.size);
    avifRWDataFree(&output);
    avifEncoderDestroy(encoder);
    avifImageDestroy(image);
    if (!written) {
        throw std::runtime_error("AVIF test image could not be written");
    }
    return out;
}

} // namespace dravel::test
