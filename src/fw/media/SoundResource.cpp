/*
 * Serves a sound from a block of memory, either borrowed or copied, through the provider
 * interface. The id is ignored, since one provider holds one sound.
 */
#include "dravel/fw/media/SoundResource.h"

#include <cstring>
#include <limits>

namespace tvn::sound {

ISoundResourceProvider::~ISoundResourceProvider() = default;

SoundResourceProviderMemory::SoundResourceProviderMemory(const void* data, std::size_t size, bool copy)
    : data_(static_cast<const std::uint8_t*>(data)), size_(data != nullptr ? size : 0)
{
    // Without a copy the caller must keep the block alive as long as the provider. A null block
    // has size 0 and is never copied.
    if (copy && size_ > 0) {
        copy_.assign(data_, data_ + size_);
        data_ = copy_.data();
    }
}

std::int32_t SoundResourceProviderMemory::getSize(const SoundResourceId&)
{
    // The provider's face counts in 32 bits; a larger block cannot be served.
    if (size_ > std::size_t(std::numeric_limits<std::int32_t>::max())) {
        return -1;
    }
    return std::int32_t(size_);
}

std::int32_t SoundResourceProviderMemory::readData(const SoundResourceId& id, std::int32_t offset, void* buffer,
                                                   std::int32_t size)
{
    const std::int32_t total = getSize(id);
    if (total < 0 || offset < 0 || size < 0 || (buffer == nullptr && size > 0)) {
        return -1;
    }
    // Reading at or past the end is no error but gives 0 bytes.
    if (offset >= total) {
        return 0;
    }
    // Comparing with the remainder avoids overflow in offset + size. With 100 bytes in total,
    // offset 90 and size 20, the count is 10.
    const std::int32_t count = size < total - offset ? size : total - offset;
    std::memcpy(buffer, data_ + offset, std::size_t(count));
    return count;
}

} // namespace tvn::sound
