/*
 * Allocates and frees the decoder's byte blocks and checks pixel sizes before they become
 * allocation sizes. allocateWithRecovery tries once, runs the installed relief call if that fails
 * and tries once more, so its result can still be empty and callers must test it.
 */
#include "game/app/loader/ImageDecoderMemory.h"

#include <atomic>
#include <cstring>

#include "game/app/util/GameLog.h"
#include "orlet/OlMemory.h"

namespace mirel::app::loader {
namespace {

std::atomic<MemoryRelief> g_memoryRelief{nullptr};

} // namespace

void OlBlockDeleter::operator()(std::uint8_t* block) const noexcept
{
    orlet::OlMemoryProvider::deallocate(block);
}

OlBytes allocateBytes(std::size_t size)
{
    return OlBytes(static_cast<std::uint8_t*>(orlet::OlMemoryProvider::allocate(size, 0)));
}

void installMemoryRelief(MemoryRelief relief)
{
    g_memoryRelief.store(relief);
}

OlBytes allocateZeroedBytes(std::size_t size)
{
    OlBytes block = allocateBytes(size);
    if (block) {
        std::memset(block.get(), 0, size);
    }
    return block;
}

namespace detail {

std::optional<std::int32_t> rgbaByteSize(std::int64_t width, std::int64_t height)
{
    if (width < 0 || height < 0 || width > kMaxImageSide || height > kMaxImageSide) {
        return std::nullopt;
    }
    // The largest case, 16384 x 16384 x 4, is 1073741824 and fits the signed 32-bit result. A side
    // of 0 gives 0 bytes, not nullopt.
    return static_cast<std::int32_t>(width * height * 4);
}

std::optional<std::int32_t> decodedByteSize(std::int64_t width, std::int64_t height)
{
    const auto size = rgbaByteSize(width, height);
    // Testing size first means the product is formed just for sides already in range.
    if (!size || width * height > kMaxImagePixels) {
        return std::nullopt;
    }
    return size;
}

void relieveMemory()
{
    // Loads the pointer once, so another thread installing null cannot slip in between the test
    // and the call.
    if (const MemoryRelief relief = g_memoryRelief.load()) {
        relief();
    }
}

OlBytes allocateWithRecovery(std::int32_t size, const char* caller, const char* giveUpText)
{
    OlBytes block = allocateBytes(static_cast<std::size_t>(size));
    if (block) {
        return block;
    }
    MIREL_LOG_DEBUG("%s OlMemoryProvider::allocate(%d) is failed.", caller, size);
    // Cached decoded images are the largest blocks the renderer can let go.
    relieveMemory();
    block = allocateBytes(static_cast<std::size_t>(size));
    if (!block) {
        MIREL_LOG_ERROR("%s", giveUpText);
    }
    return block;
}

} // namespace detail

} // namespace mirel::app::loader
