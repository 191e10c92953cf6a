// Decompression of one archive chunk inside the library pool.
#include <zlib.h>

#include "Archive_local.h"

namespace purchase::archive_detail {

namespace {

// The largest zlib window, which accepts streams made with any smaller one; being positive, it
// also makes zlib expect its own header and checksum.
constexpr int kWindowBits = 15;

// Widening both factors first keeps the product from wrapping at 32 bits. The pool takes the
// library mutex, so inflateChunk must not be called with it held.
voidpf poolAllocate(voidpf, uInt items, uInt size)
{
    return MemoryPool::instance().allocate(std::int64_t(items) * std::int64_t(size));
}

void poolRelease(voidpf, voidpf block)
{
    poolFree(block);
}

} // namespace

int inflateChunk(const FileArchiver& archiver, const std::uint8_t* packed, std::uint32_t packedSize, std::uint8_t* raw,
                 std::uint32_t rawSize)
{
    z_stream stream{};
    stream.zalloc = poolAllocate;
    stream.zfree = poolRelease;
    stream.next_in = const_cast<Bytef*>(packed);
    stream.avail_in = packedSize;
    stream.next_out = raw;
    stream.avail_out = rawSize;
    if (inflateInit2(&stream, kWindowBits) != Z_OK) {
        return FileArchiver::kErrorInflateStart;
    }
    int code = 0;
    // One call has to finish the stream, as input and output are both complete buffers; a chunk
    // that needs more than rawSize bytes does not reach Z_STREAM_END and is refused.
    const int result = inflate(&stream, Z_FINISH);
    if (result != Z_STREAM_END) {
        archiver.log("%d %s %d\n", result, kSourceName, step::kInflateNotEnded);
        code = FileArchiver::kErrorChunk;
    } else if (stream.avail_in != 0) {
        archiver.log("%s %d\n", kSourceName, step::kInflateInputLeft);
        code = FileArchiver::kErrorChunk;
    } else if (stream.total_out != rawSize) {
        // A stream that ends early would leave bytes of the file unknown.
        archiver.log("%s %d\n", kSourceName, step::kInflateShort);
        code = FileArchiver::kErrorChunk;
    }
    // Runs after failed chunks too, so that zlib's pool blocks are given back; an earlier error
    // code is kept.
    if (inflateEnd(&stream) != Z_OK) {
        archiver.log("%s %d\n", kSourceName, step::kInflateStateLost);
        if (code == 0) {
            code = FileArchiver::kErrorInflateState;
        }
    }
    return code;
}

} // namespace purchase::archive_detail
