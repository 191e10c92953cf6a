/*
 * Supplies the hash that picks configuration buckets and the pool copies of texts.
 */
#include <cstring>

#include "ConfigText_local.h"
#include "dravel/fw/util/MD5.h"
#include "purchase/ConfigNodes.h"

namespace purchase {

std::uint32_t configTextHash(std::string_view text)
{
    const dravel::fw::MD5::Digest digest = dravel::fw::MD5::digest(text.data(), text.size());
    // The first four digest bytes are joined lowest first: 01 02 03 04 gives 0x04030201 on any
    // host.
    return static_cast<std::uint32_t>(digest[0]) | static_cast<std::uint32_t>(digest[1]) << 8 |
           static_cast<std::uint32_t>(digest[2]) << 16 | static_cast<std::uint32_t>(digest[3]) << 24;
}

char* detail::copyToPool(std::string_view text)
{
    auto* copy = static_cast<char*>(MemoryPool::instance().allocate(static_cast<std::int64_t>(text.size()) + 1));
    if (copy != nullptr) {
        // An empty view may hold a null pointer, which memcpy must not receive.
        if (!text.empty()) {
            std::memcpy(copy, text.data(), text.size());
        }
        copy[text.size()] = '\0';
    }
    return copy;
}

} // namespace purchase
