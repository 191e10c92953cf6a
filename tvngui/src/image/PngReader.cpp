// PNG reading through libpng into 8-bit RGBA.
//
// libpng reports errors by calling the error handler, which must not return:
// it jumps back to the setjmp in readWithRecovery, whose frame holds no
// locals of its own, and the state's destructor releases everything.
#include "tvn/gui/PngReader.h"

#include <png.h>
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "orlet/OlMemory.h"

#include "PngMemory.h"

namespace tvn::gui {
namespace {

// vpAg chunks with more than this many data bytes are consumed unread.
constexpr png_size_t kVpagMinimumHandledSize = 8;
// Deflate expands its input at most 1032-fold (a 258-byte match in two
// 1-bit codes), so the IDAT bytes of a file bound the pixel data it can hold.
constexpr std::uint64_t kMaxDeflateExpansion = 1032;
constexpr std::size_t kRgbaBytesPerPixel = 4;

struct ReadState {
    ReadState(const std::uint8_t* data, std::size_t length, const PngReadOptions& o)
        : input(data), inputSize(length), options(o)
    {
    }
    ReadState(const ReadState&) = delete;
    ReadState& operator=(const ReadState&) = delete;
    ~ReadState()
    {
        if (png != nullptr) {
            png_destroy_read_struct(&png, &info, &endInfo);
        }
        orlet::OlMemoryProvider::deallocate(rowPointers);
        orlet::OlMemoryProvider::deallocate(pixels);
    }

    const std::uint8_t* input;
    std::size_t inputSize;
    const PngReadOptions& options;
    std::size_t position = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop endInfo = nullptr;
    std::uint8_t* pixels = nullptr;
    png_bytep* rowPointers = nullptr;
    PngReadStatus failure = PngReadStatus::Refused;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

void onError(png_structp png, png_const_charp /*message*/)
{
    png_longjmp(png, 1);
}

void onWarning(png_structp png, png_const_charp message)
{
    const auto* state = static_cast<const ReadState*>(png_get_error_ptr(png));
    if (state->options.warn != nullptr) {
        state->options.warn(message);
    }
}

void onRead(png_structp png, png_bytep out, png_size_t length)
{
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (length > state->inputSize - state->position) {
        png_error(png, "read past the end of the data");
    }
    std::memcpy(out, state->input + state->position, length);
    state->position += length;
}

int onUnknownChunk(png_structp /*png*/, png_unknown_chunkp chunk)
{
    const bool isVpag = strncasecmp(reinterpret_cast<const char*>(chunk->name), "vpag", 4) == 0;
    return isVpag && chunk->size > kVpagMinimumHandledSize ? 1 : 0;
}

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Data bytes of all IDAT chunks in the file, counting only bytes present. The
// walk stops at a chunk that runs past the end.
std::uint64_t idatBytes(const std::uint8_t* file, std::size_t size)
{
    constexpr std::size_t kSignatureSize = 8;
    constexpr std::size_t kChunkFrameSize = 12; // length, type, CRC
    std::uint64_t total = 0;
    std::size_t at = kSignatureSize;
    while (size >= kChunkFrameSize && at <= size - kChunkFrameSize) {
        const std::size_t length = bigEndian32(file + at);
        const std::size_t present = std::min(length, size - at - kChunkFrameSize);
        if (std::memcmp(file + at + 4, "IDAT", 4) == 0) {
            total += present;
        }
        if (present < length) {
            break;
        }
        at += kChunkFrameSize + length;
    }
    return total;
}

// False when the file's IDAT bytes cannot inflate to the image its header
// declares: such a file fails in libpng anyway, so it is refused before the
// pixel block is allocated for it.
bool idatCanHoldImage(const ReadState& s, int bitDepth)
{
    const std::uint64_t pixelBits =
        static_cast<std::uint64_t>(png_get_channels(s.png, s.info)) * static_cast<std::uint64_t>(bitDepth);
    // Filter bytes and padding only add to this.
    const std::uint64_t leastImageBytes = std::uint64_t{s.width} * s.height * pixelBits / 8;
    return idatBytes(s.input, s.inputSize) * kMaxDeflateExpansion >= leastImageBytes;
}

// Sets the transformations that turn every colour type into 8-bit RGBA;
// false for a colour type libpng should not have produced.
bool setRgbaTransformations(const ReadState& s, int bitDepth, int colorType)
{
    if (bitDepth == 16) {
        png_set_strip_16(s.png);
    }
    switch (colorType) {
    case PNG_COLOR_TYPE_PALETTE:
        png_set_palette_to_rgb(s.png);
        if (png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0) {
            png_set_tRNS_to_alpha(s.png);
        } else {
            png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
        }
        return true;
    case PNG_COLOR_TYPE_RGB:
        png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
        return true;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        png_set_gray_to_rgb(s.png);
        return true;
    case PNG_COLOR_TYPE_GRAY:
        png_set_expand_gray_1_2_4_to_8(s.png);
        png_set_tRNS_to_alpha(s.png);
        png_set_gray_to_rgb(s.png);
        png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
        return true;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return true;
    default:
        return false;
    }
}

bool withinLimits(const ReadState& s)
{
    const auto side = static_cast<png_uint_32>(kMaxImageSide);
    return s.width <= side && s.height <= side && std::int64_t{s.width} * std::int64_t{s.height} <= s.options.maxPixels;
}

bool readBody(ReadState& s)
{
    if (s.options.acceptVpag) {
        png_set_read_user_chunk_fn(s.png, &s, onUnknownChunk);
        png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_IF_SAFE, nullptr, 0);
    }
    png_set_read_fn(s.png, &s, onRead);
    png_read_info(s.png, s.info);

    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(s.png, s.info, &s.width, &s.height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (!setRgbaTransformations(s, bitDepth, colorType) || !withinLimits(s) || !idatCanHoldImage(s, bitDepth)) {
        return false;
    }
    const bool interlaced = interlace != PNG_INTERLACE_NONE;
    if (interlaced) {
        png_set_interlace_handling(s.png);
    }
    png_read_update_info(s.png, s.info);
    // The block is sized by the pixel size after the transformations, which
    // must be RGBA8 for the callers; anything else would overrun the rows.
    const std::size_t bytesPerPixel = png_get_channels(s.png, s.info) * png_get_bit_depth(s.png, s.info) / 8u;
    const png_size_t rowBytes = png_get_rowbytes(s.png, s.info);
    if (bytesPerPixel != kRgbaBytesPerPixel || rowBytes != std::size_t{s.width} * bytesPerPixel) {
        return false;
    }

    const std::size_t byteSize = rowBytes * s.height;
    s.pixels = static_cast<std::uint8_t*>(orlet::OlMemoryProvider::allocate(byteSize, 0));
    if (s.pixels == nullptr) {
        s.failure = PngReadStatus::OutOfMemory;
        return false;
    }
    std::memset(s.pixels, 0, byteSize);
    if (interlaced) {
        // The passes revisit every row, so libpng reads the whole image
        // through a table of row pointers into the block.
        s.rowPointers = static_cast<png_bytep*>(orlet::OlMemoryProvider::allocate(sizeof(png_bytep) * s.height, 0));
        if (s.rowPointers == nullptr) {
            s.failure = PngReadStatus::OutOfMemory;
            return false;
        }
        for (png_uint_32 y = 0; y < s.height; ++y) {
            s.rowPointers[y] = s.pixels + rowBytes * y;
        }
        png_read_image(s.png, s.rowPointers);
    } else {
        for (png_uint_32 y = 0; y < s.height; ++y) {
            png_read_row(s.png, s.pixels + rowBytes * y, nullptr);
        }
    }
    png_read_end(s.png, s.endInfo);
    return true;
}

// The only frame holding libpng's jump target; it keeps no locals of its own
// so nothing can be clobbered by the jump.
bool readWithRecovery(ReadState& s)
{
    if (setjmp(png_jmpbuf(s.png)) != 0) {
        return false;
    }
    return readBody(s);
}

} // namespace

PngReadStatus readPng(const std::uint8_t* data, std::size_t size, const PngReadOptions& options, PngPixels& out)
{
    ReadState state(data, data != nullptr ? size : 0, options);
    state.png = png_create_read_struct_2(detail::kLibpngVersion, &state, onError, onWarning, &state,
                                         detail::pngAllocate, detail::pngFree);
    if (state.png == nullptr) {
        return PngReadStatus::NoReader;
    }
    state.info = png_create_info_struct(state.png);
    state.endInfo = png_create_info_struct(state.png);
    if (state.info == nullptr || state.endInfo == nullptr) {
        return PngReadStatus::NoReader;
    }
    if (!readWithRecovery(state)) {
        return state.failure;
    }
    out.pixels = state.pixels;
    out.width = static_cast<std::int32_t>(state.width);
    out.height = static_cast<std::int32_t>(state.height);
    state.pixels = nullptr;
    return PngReadStatus::Decoded;
}

} // namespace tvn::gui
