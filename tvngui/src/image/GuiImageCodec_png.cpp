// PNG entry points of GuiImageUtil: decoding through the shared reader and
// encoding through libpng into a growing block.
#include <png.h>

#include <cstring>

#include "orlet/OlMemory.h"
#include "tvn/gui/GuiImageCodec.h"
#include "tvn/gui/ImageLimits.h"
#include "tvn/gui/PngReader.h"

#include "PngMemory.h"

namespace tvn::gui::GuiImageUtil {
namespace {

// Owns the libpng structs and the output block, so every early return of encodePngToMemory cleans
// up through the destructor. It is not copyable because a copy would release the same block twice.
// The rgba pointer is only borrowed.
struct WriteState {
    WriteState() = default;
    WriteState(const WriteState&) = delete;
    WriteState& operator=(const WriteState&) = delete;
    ~WriteState()
    {
        if (png != nullptr) {
            png_destroy_write_struct(&png, &info);
        }
        orlet::OlMemoryProvider::deallocate(output);
    }

    png_structp png = nullptr;
    png_infop info = nullptr;
    const std::uint8_t* rgba = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::uint8_t* output = nullptr;
    std::size_t capacity = 0;
    std::size_t length = 0;
};

// libpng requires that an error handler does not return. The jump lands in writeWithRecovery,
// skipping the frames between, so those must hold no objects whose destructors need to run.
void onWriteError(png_structp png, png_const_charp /*message*/)
{
    png_longjmp(png, 1);
}

void onWriteWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// A write that does not fit replaces the block by one of exactly the size
// needed; the first block (width x height x 4) holds most files whole.
void onWrite(png_structp png, png_bytep data, png_size_t size)
{
    auto* s = static_cast<WriteState*>(png_get_io_ptr(png));
    // length never exceeds capacity, so the subtraction cannot wrap. A 1x1 picture starts with 4
    // bytes, so the 8-byte PNG signature already makes the block grow to 8.
    if (size > s->capacity - s->length) {
        const std::size_t needed = s->length + size;
        auto* grown = static_cast<std::uint8_t*>(orlet::OlMemoryProvider::allocate(needed, 0));
        if (grown == nullptr) {
            // Does not return. The old block is still in s->output, where the destructor of
            // WriteState releases it.
            png_error(png, "out of memory");
        }
        std::memcpy(grown, s->output, s->length);
        orlet::OlMemoryProvider::deallocate(s->output);
        s->output = grown;
        s->capacity = needed;
    }
    std::memcpy(s->output + s->length, data, size);
    s->length += size;
}

void onFlush(png_structp /*png*/) {}

// The order is libpng's: the header fields and sBIT must be set before png_write_info writes them,
// then come the rows from top to bottom, then the end chunk. A failure at any step leaves through
// onWriteError.
void writeBody(WriteState& s)
{
    png_set_write_fn(s.png, &s, onWrite, onFlush);
    png_set_IHDR(s.png, s.info, s.width, s.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_8 significant{};
    significant.red = 8;
    significant.green = 8;
    significant.blue = 8;
    significant.alpha = 8;
    png_set_sBIT(s.png, s.info, &significant);
    png_write_info(s.png, s.info);
    for (png_uint_32 y = 0; y < s.height; ++y) {
        png_write_row(s.png, s.rgba + std::size_t{s.width} * 4 * y);
    }
    png_write_end(s.png, s.info);
}

// The only frame holding libpng's jump target; no locals of its own.
bool writeWithRecovery(WriteState& s)
{
    // setjmp yields 0 on the direct call and 1 when onWriteError jumps back here.
    if (setjmp(png_jmpbuf(s.png)) != 0) {
        return false;
    }
    writeBody(s);
    return true;
}

} // namespace

// Takes over the file block only on success, when the caller receives the pixels allocated by the
// reader. On failure it returns null and leaves file, width and height alone.
std::uint8_t* decodePngFromMemory(std::uint8_t* file, std::int32_t size, std::int32_t& width, std::int32_t& height)
{
    if (file == nullptr || size <= 0) {
        return nullptr;
    }
    PngReadOptions options;
    options.acceptVpag = true;
    PngPixels decoded;
    if (readPng(file, static_cast<std::size_t>(size), options, decoded) != PngReadStatus::Decoded) {
        return nullptr;
    }
    orlet::OlMemoryProvider::deallocate(file);
    width = decoded.width;
    height = decoded.height;
    return decoded.pixels;
}

// On success rgba is released and the caller owns the returned PNG block, whose used length is
// byteSize; the block itself may be larger. On null rgba remains the caller's and byteSize is not
// written.
std::uint8_t* encodePngToMemory(std::uint8_t* rgba, std::int32_t width, std::int32_t height, std::int32_t& byteSize)
{
    if (rgba == nullptr || width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        return nullptr;
    }
    WriteState state;
    state.rgba = rgba;
    state.width = static_cast<png_uint_32>(width);
    state.height = static_cast<png_uint_32>(height);
    state.capacity = std::size_t{state.width} * state.height * 4;
    state.output = static_cast<std::uint8_t*>(orlet::OlMemoryProvider::allocate(state.capacity, 0));
    if (state.output == nullptr) {
        return nullptr;
    }
    // The state is passed as error and memory context; the pointer that onWrite reads is set
    // separately by png_set_write_fn.
    state.png = png_create_write_struct_2(detail::kLibpngVersion, &state, onWriteError, onWriteWarning, &state,
                                          detail::pngAllocate, detail::pngFree);
    if (state.png == nullptr) {
        return nullptr;
    }
    state.info = png_create_info_struct(state.png);
    if (state.info == nullptr || !writeWithRecovery(state)) {
        return nullptr;
    }
    // Even the largest picture stored uncompressed stays near 1 GiB, inside
    // the signed count.
    byteSize = static_cast<std::int32_t>(state.length);
    std::uint8_t* out = state.output;
    // Cleared so that the destructor does not release the block being returned.
    state.output = nullptr;
    orlet::OlMemoryProvider::deallocate(rgba);
    return out;
}

} // namespace tvn::gui::GuiImageUtil
