/*
 * Turns a painted picture into PNG, WebP or AVIF bytes and alters the size fields of finished
 * files. The file name's extension selects one of three encoders, each of which copies its
 * library's output into a Bytes vector and reports failure as WriteError. The two altering
 * functions work on the encoded bytes alone: one puts or rewrites a VP8X chunk at the front of a
 * WebP, the other overwrites dimensions inside an AVIF. The coded picture data is not re-encoded
 * by either.
 */
#include "ImageFiles.h"

#include <avif/avif.h>
#include <png.h>
#include <webp/encode.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace mkguiimages {
namespace {

bool endsWith(const std::string& text, const char* suffix)
{
    const std::size_t length = std::strlen(suffix);
    // The length test comes first, as the subtraction would wrap for a name shorter than the
    // suffix.
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// libpng calls this with each piece of output. The io pointer is the vector handed to
// png_set_write_fn, which must outlive the writing.
void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

Bytes encodePng(const Picture& picture)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, which then returns non-zero, so one
    // branch handles both failed creation and failed writing. The null test must come first
    // because png_jmpbuf needs a valid struct; the destroy call accepts null pointers.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        throw WriteError("libpng could not write the picture");
    }
    Bytes out;
    png_set_write_fn(png, &out, appendToBytes, nullptr);
    png_set_IHDR(png, info, picture.width(), picture.height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width()) * 4;
    for (std::uint32_t y = 0; y < picture.height(); ++y) {
        png_write_row(png, picture.rgba().data() + rowBytes * y);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes encodeWebp(const Picture& picture, const EncodeSettings& settings)
{
    std::uint8_t* encoded = nullptr;
    const int stride = static_cast<int>(picture.width() * 4);
    const auto width = static_cast<int>(picture.width());
    const auto height = static_cast<int>(picture.height());
    // Quality 0 selects the lossless encoder here, not the worst lossy quality. Both calls
    // allocate the output themselves and return 0 on failure.
    const std::size_t size = settings.quality == 0
                                 ? WebPEncodeLosslessRGBA(picture.rgba().data(), width, height, stride, &encoded)
                                 : WebPEncodeRGBA(picture.rgba().data(), width, height, stride,
                                                  static_cast<float>(settings.quality), &encoded);
    if (size == 0) {
        throw WriteError("libwebp could not write the picture");
    }
    Bytes out(encoded, encoded + size);
    // The buffer belongs to libwebp's allocator, so it is copied out and released with WebPFree.
    WebPFree(encoded);
    return out;
}

struct AvifImageDeleter {
    void operator()(avifImage* image) const noexcept { avifImageDestroy(image); }
};
struct AvifEncoderDeleter {
    void operator()(avifEncoder* encoder) const noexcept { avifEncoderDestroy(encoder); }
};

Bytes encodeAvif(const Picture& picture, const EncodeSettings& settings)
{
    // 4:4:4 keeps every pixel's colour; lossless unless a quality is given.
    const std::unique_ptr<avifImage, AvifImageDeleter> image(
        avifImageCreate(picture.width(), picture.height(), settings.avifDepth, AVIF_PIXEL_FORMAT_YUV444));
    const std::unique_ptr<avifEncoder, AvifEncoderDeleter> encoder(avifEncoderCreate());
    if (!image || !encoder) {
        throw WriteError("libavif could not start");
    }
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image.get());
    // The defaults take over the image's depth, which may be 10 or 12, while the painted pixels
    // have 8 bits a channel.
    rgb.depth = 8;
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    // The pixels are borrowed, not copied. The cast is needed because the struct's pointer is not
    // const, although the conversion to YUV only reads through it.
    rgb.pixels = const_cast<std::uint8_t*>(picture.rgba().data());
    rgb.rowBytes = picture.width() * 4;
    // Quantizers run the other way from quality, from 0 (best) to 63 (worst). Quality 75 gives 63
    // - 47 = 16, quality 100 gives 0 and quality 1 gives 63, the division rounding down.
    const int quantizer = settings.quality == 0
                              ? AVIF_QUANTIZER_LOSSLESS
                              : AVIF_QUANTIZER_WORST_QUALITY - (AVIF_QUANTIZER_WORST_QUALITY * settings.quality) / 100;
    // Equal minimum and maximum pin the quantizer, for colour and alpha alike.
    encoder->minQuantizer = quantizer;
    encoder->maxQuantizer = quantizer;
    encoder->minQuantizerAlpha = quantizer;
    encoder->maxQuantizerAlpha = quantizer;
    encoder->speed = AVIF_SPEED_FASTEST;
    avifRWData output = AVIF_DATA_EMPTY;
    const bool written = avifImageRGBToYUV(image.get(), &rgb) == AVIF_RESULT_OK &&
                         avifEncoderWrite(encoder.get(), image.get(), &output) == AVIF_RESULT_OK;
    // Copied and freed before the result is checked, so the output buffer is released on the
    // failure path too.
    Bytes out(output.data, output.data + output.size);
    avifRWDataFree(&output);
    if (!written) {
        throw WriteError("libavif could not write the picture (no AV1 encoder?)");
    }
    return out;
}

void putLittle(Bytes& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// The body of a "VP8X" chunk: flags, 3 reserved bytes, canvas width - 1
// and height - 1 in 24 bits each.
Bytes extendedFields(std::uint8_t flags, std::uint32_t canvasWidth, std::uint32_t canvasHeight)
{
    // Adds up to 10 bytes, the size wrapWebpExtended writes into the chunk header. Both sides must
    // be at least 1, or the subtraction wraps.
    Bytes fields = {flags};
    putLittle(fields, 0, 3);
    putLittle(fields, canvasWidth - 1, 3);
    putLittle(fields, canvasHeight - 1, 3);
    return fields;
}

} // namespace

// The comparison is case-sensitive, so ".PNG" is refused. PNG ignores the settings.
Bytes encodeFor(const std::string& fileName, const Picture& picture, const EncodeSettings& settings)
{
    if (endsWith(fileName, ".png")) {
        return encodePng(picture);
    }
    if (endsWith(fileName, ".webp")) {
        return encodeWebp(picture, settings);
    }
    if (endsWith(fileName, ".avif")) {
        return encodeAvif(picture, settings);
    }
    throw WriteError("no image format for " + fileName + " (.png, .webp or .avif)");
}

Bytes wrapWebpExtended(const Bytes& webp, std::uint8_t flags, std::uint32_t canvasWidth, std::uint32_t canvasHeight)
{
    // A simple file is "RIFF" size "WEBP" and one bitstream chunk; the
    // extended form puts a "VP8X" chunk in front of that chunk.
    constexpr std::size_t kRiffHeader = 12;
    if (webp.size() < kRiffHeader || std::memcmp(webp.data() + 8, "WEBP", 4) != 0) {
        throw WriteError("not a WebP file to wrap");
    }
    // 18 bytes are the 8-byte chunk header plus the 10 bytes of fields, all of which must be
    // present before they can be overwritten.
    if (webp.size() >= kRiffHeader + 18 && std::memcmp(webp.data() + kRiffHeader, "VP8X", 4) == 0) {
        // Already extended (a lossy picture with alpha): the fields are
        // rewritten where they stand.
        Bytes out = webp;
        const Bytes fields = extendedFields(flags, canvasWidth, canvasHeight);
        std::copy(fields.begin(), fields.end(), out.begin() + kRiffHeader + 8);
        return out;
    }
    Bytes chunks = {'V', 'P', '8', 'X'};
    putLittle(chunks, 10, 4);
    const Bytes fields = extendedFields(flags, canvasWidth, canvasHeight);
    chunks.insert(chunks.end(), fields.begin(), fields.end());
    // Everything after the RIFF header is carried over unchanged. A simple file of 100 bytes has
    // 88 bytes of chunks, which grow to 106; the RIFF size becomes 110 and the file 118 bytes.
    chunks.insert(chunks.end(), webp.begin() + kRiffHeader, webp.end());
    Bytes out = {'R', 'I', 'F', 'F'};
    putLittle(out, static_cast<std::uint32_t>(chunks.size() + 4), 4);
    out.insert(out.end(), {'W', 'E', 'B', 'P'});
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

void claimAvifSize(Bytes& avif, std::uint32_t width, std::uint32_t height)
{
    // "ispe", then version and flags (4 bytes), then width and height as
    // big-endian 32-bit numbers.
    static constexpr std::array<std::uint8_t, 4> kType = {'i', 's', 'p', 'e'};
    bool found = false;
    // Goes on after the first match, since an AVIF can hold several such boxes, for instance one
    // for colour and one for alpha. Each step moves past the type just found.
    for (auto at = avif.begin(); (at = std::search(at, avif.end(), kType.begin(), kType.end())) != avif.end();
         at += kType.size()) {
        // The type, version and flags, width and height take 16 bytes; a match nearer the end has
        // no room for them.
        if (avif.end() - at < 16) {
            break;
        }
        const std::uint32_t values[] = {width, height};
        for (int v = 0; v < 2; ++v) {
            for (int b = 0; b < 4; ++b) {
                // Highest byte first: a width of 704 is written as 00 00 02 C0 from offset 8, and
                // the height follows at offset 12.
                at[8 + 4 * v + b] = static_cast<std::uint8_t>(values[v] >> (24 - 8 * b));
            }
        }
        found = true;
    }
    if (!found) {
        throw WriteError("no ispe box in the AVIF");
    }
}

} // namespace mkguiimages
