// Reading and writing whole files.
#include <cstdlib>

#include "purchase/FileLayer.h"
#include "purchase/MemoryPool.h"

namespace purchase {

namespace {

constexpr int kReadOnlyBinary = kOpenReadOnly | kOpenBinary;
constexpr int kCreateTruncateWriteBinary = kOpenWriteOnly | kOpenCreate | kOpenTruncate | kOpenBinary;
constexpr std::size_t kFixedReadSize = 8192;

// Reads until `count` bytes are in or the file gives no more; returns the
// bytes read, or a negative value after a failed read.
std::int64_t readFully(int descriptor, unsigned char* buffer, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const std::int64_t got = readDescriptor(descriptor, buffer + done, count - done);
        if (got < 0) {
            return got;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

void releaseBlock(void* block, bool fromPool)
{
    if (fromPool) {
        poolFree(block);
    } else {
        std::free(block);
    }
}

} // namespace

void* readWholeFile(const char* path, std::size_t* size, bool fromPool, std::size_t extraBytes)
{
    const int descriptor = openFile(path, kReadOnlyBinary, 0);
    if (descriptor < 0) {
        return nullptr;
    }
    const std::int64_t end = seekDescriptor(descriptor, 0, kSeekEnd);
    if (end < 0 || seekDescriptor(descriptor, 0, kSeekStart) != 0) {
        closeDescriptor(descriptor);
        return nullptr;
    }
    const auto fileSize = static_cast<std::size_t>(end);
    *size = fileSize;

    const std::size_t total = fileSize + extraBytes;
    // The heap gives a real block even for an empty file; the pool gives none
    // for 0 bytes, as for any other caller.
    void* block = fromPool ? MemoryPool::instance().allocate(static_cast<std::int64_t>(total))
                           : std::malloc(total == 0 ? 1 : total);
    if (block == nullptr) {
        closeDescriptor(descriptor);
        return nullptr;
    }
    const std::int64_t got = readFully(descriptor, static_cast<unsigned char*>(block), fileSize);
    closeDescriptor(descriptor);
    if (got != end) {
        releaseBlock(block, fromPool);
        return nullptr;
    }
    return block;
}

int writeWholeFile(const char* path, const void* bytes, std::size_t length, std::uint32_t mode)
{
    const int descriptor = openFile(path, kCreateTruncateWriteBinary, mode);
    if (descriptor < 0) {
        return -1;
    }
    const auto* next = static_cast<const unsigned char*>(bytes);
    std::size_t remaining = length;
    int result = 0;
    do {
        const std::int64_t written = writeDescriptor(descriptor, next, remaining);
        // A write that moves nothing would repeat forever.
        if (written < 0 || (written == 0 && remaining > 0)) {
            result = -2;
            break;
        }
        next += written;
        remaining -= static_cast<std::size_t>(written);
    } while (remaining > 0);
    closeDescriptor(descriptor);
    return result;
}

int readFile8KiB(void* buffer, const char* path)
{
    const int descriptor = openFile(path, kReadOnlyBinary, 0);
    if (descriptor < 0) {
        return -1;
    }
    const std::int64_t got = readFully(descriptor, static_cast<unsigned char*>(buffer), kFixedReadSize);
    closeDescriptor(descriptor);
    return got == static_cast<std::int64_t>(kFixedReadSize) ? 0 : -2;
}

} // namespace purchase
