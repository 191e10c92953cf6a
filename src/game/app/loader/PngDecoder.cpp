// PNG decoding through libpng, from memory into RGBA.
//
// libpng reports errors by calling the error handler, which must not return
// and must not let an exception through libpng's C frames: the handler
// records the game assertion (and any exception it raised) and jumps back to
// the setjmp in readImage; decodePng then releases everything and rethrows.
#include <png.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <strings.h>

#include "dravel/fw/util/BigEndian.h"
#include "game/app/debug/DebugAssert.h"
#include "game/app/debug/GameLog.h"
#include "game/app/loader/ImageDecoder.h"
#include "game/app/loader/ImageDecoderMemory.h"
#include "orlet/OlMemory.h"

namespace mirel::app::loader {
namespace {

// The libpng interface level the decoder is written against.
constexpr char kLibpngVersion[] = "1.6.15";
// vpAg chunks with more than this many data bytes are consumed unread.
constexpr png_size_t kVpagMinimumHandledSize = 8;
// Largest block libpng may allocate (chunk buffers, rows, zlib state): a few
// header bytes must not be able to claim gigabytes. Rows of the widest image
// accepted need about 512 KiB.
constexpr png_alloc_size_t kMaxLibpngBlock = 8000000;
// Deflate expands its input at most 1032-fold (a 258-byte match in two
// 1-bit codes), so the IDAT bytes of a file bound the pixel data it can hold.
constexpr std::uint64_t kMaxDeflateExpansion = 1032;

struct PngReadState {
    PngReadState(const std::uint8_t* data, std::size_t length) : input(data), inputSize(length) {}
    PngReadState(const PngReadState&) = delete;
    PngReadState& operator=(const PngReadState&) = delete;
    ~PngReadState()
    {
        if (png != nullptr) {
            png_destroy_read_struct(&png, &info, &endInfo);
        }
    }

    const std::uint8_t* input;
    std::size_t inputSize;
    std::size_t position = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop endInfo = nullptr;
    OlBytes pixels;
    OlBytes rowPointers;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t byteSize = 0;
    // An exception the assertion raised inside a libpng callback, thrown
    // again once libpng has been left.
    std::exception_ptr raised;
};

void failAssertion()
{
    debug::DebugAssert::assertFailed(__FILE__, __LINE__, "false");
}

// --- libpng callbacks (never throw) -----------------------------------------------

void onError(png_structp png, png_const_charp /*message*/)
{
    auto* state = static_cast<PngReadState*>(png_get_error_ptr(png));
    try {
        failAssertion();
    } catch (...) {
        state->raised = std::current_exception();
    }
    png_longjmp(png, 1);
}

void onWarning(png_structp /*png*/, png_const_charp message)
{
    try {
        MIREL_LOG_WARN("png warning:%s", message);
    } catch (...) {
        // A warning that cannot be logged is dropped.
    }
}

png_voidp onAllocate(png_structp /*png*/, png_alloc_size_t size)
{
    if (size > kMaxLibpngBlock) {
        return nullptr;
    }
    return orlet::OlMemoryProvider::allocate(size, 0);
}

void onFree(png_structp /*png*/, png_voidp block)
{
    orlet::OlMemoryProvider::deallocate(block);
}

void onRead(png_structp png, png_bytep out, png_size_t length)
{
    auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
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

// --- decoding ------------------------------------------------------------------------

// Data bytes of all IDAT chunks in the file, counting only bytes present. The
// walk stops at a chunk that runs past the end.
std::uint64_t idatBytes(const std::uint8_t* file, std::size_t size)
{
    constexpr std::size_t kSignatureSize = 8;
    constexpr std::size_t kChunkFrameSize = 12; // length, type, CRC
    std::uint64_t total = 0;
    std::size_t at = kSignatureSize;
    while (size >= kChunkFrameSize && at <= size - kChunkFrameSize) {
        const std::size_t length = dravel::fw::be::get32(file + at);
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
// pixel buffer is allocated for it.
bool idatCanHoldImage(const PngReadState& s, png_uint_32 width, png_uint_32 height, int bitDepth)
{
    const std::uint64_t pixelBits =
        static_cast<std::uint64_t>(png_get_channels(s.png, s.info)) * static_cast<std::uint64_t>(bitDepth);
    // Filter bytes and padding only add to this.
    const std::uint64_t leastImageBytes = std::uint64_t{width} * height * pixelBits / 8;
    return idatBytes(s.input, s.inputSize) * kMaxDeflateExpansion >= leastImageBytes;
}

// Sets the transformations that turn any supported colour type into 8-bit
// RGBA; false for a colour type libpng should not have produced.
bool setRgbaTransformations(PngReadState& s, int bitDepth, int colorType)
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

bool readImageBody(PngReadState& s)
{
    png_set_read_user_chunk_fn(s.png, &s, onUnknownChunk);
    png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_IF_SAFE, nullptr, 0);
    png_set_read_fn(s.png, &s, onRead);
    png_read_info(s.png, s.info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(s.png, s.info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (!setRgbaTransformations(s, bitDepth, colorType)) {
        failAssertion();
        return false;
    }
    const auto byteSize = detail::decodedByteSize(width, height);
    if (width > static_cast<png_uint_32>(kMaxPngHeaderSide) || height > static_cast<png_uint_32>(kMaxPngHeaderSide) ||
        !byteSize || !idatCanHoldImage(s, width, height, bitDepth)) {
        failAssertion();
        return false;
    }
    const bool interlaced = interlace != PNG_INTERLACE_NONE;
    if (interlaced) {
        png_set_interlace_handling(s.png);
    }
    png_read_update_info(s.png, s.info);
    const png_size_t rowBytes = png_get_rowbytes(s.png, s.info);
    // Every transformation above ends in 4 bytes per pixel; anything else
    // would overrun the rows.
    if (rowBytes != static_cast<png_size_t>(width) * 4) {
        failAssertion();
        return false;
    }

    s.pixels = allocateZeroedBytes(static_cast<std::size_t>(*byteSize));
    if (!s.pixels) {
        MIREL_LOG_ERROR("alloc failed");
        return false;
    }
    if (interlaced) {
        // Interlaced passes revisit every row, so the rows are read as a whole.
        s.rowPointers = allocateBytes(sizeof(png_bytep) * height);
        if (!s.rowPointers) {
            MIREL_LOG_ERROR("alloc failed");
            return false;
        }
        auto* rows = reinterpret_cast<png_bytep*>(s.rowPointers.get());
        for (png_uint_32 y = 0; y < height; ++y) {
            rows[y] = s.pixels.get() + rowBytes * y;
        }
        png_read_image(s.png, rows);
    } else {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(s.png, s.pixels.get() + rowBytes * y, nullptr);
        }
    }
    png_read_end(s.png, s.endInfo);

    s.width = static_cast<std::int32_t>(width);
    s.height = static_cast<std::int32_t>(height);
    s.byteSize = *byteSize;
    return true;
}

// The only frame holding libpng's jump target; it keeps no locals of its own
// so nothing can be clobbered by the jump.
bool readImage(PngReadState& s)
{
    if (setjmp(png_jmpbuf(s.png)) != 0) {
        return false;
    }
    return readImageBody(s);
}

} // namespace

OlBytes Decoder::decodePng(OlBytes file, std::int32_t& size, std::int32_t& width, std::int32_t& height)
{
    PngReadState state(file.get(), file && size > 0 ? static_cast<std::size_t>(size) : 0);
    state.png = png_create_read_struct_2(kLibpngVersion, &state, onError, onWarning, &state, onAllocate, onFree);
    if (state.png == nullptr) {
        failAssertion();
        return {};
    }
    state.info = png_create_info_struct(state.png);
    state.endInfo = png_create_info_struct(state.png);
    if (state.info == nullptr || state.endInfo == nullptr) {
        failAssertion();
        return {};
    }
    const bool decoded = readImage(state);
    if (state.raised) {
        std::rethrow_exception(state.raised);
    }
    if (!decoded) {
        return {};
    }
    width = state.width;
    height = state.height;
    size = state.byteSize;
    return std::move(state.pixels);
}

} // namespace mirel::app::loader
