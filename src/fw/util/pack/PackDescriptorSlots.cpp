/*
 * Hands out descriptor numbers without a lock, by scanning for a flag still at zero and setting
 * it.
 */
#include "PackDescriptorSlots.h"

#include <atomic>

#include "dravel/fw/util/PackFile.h"

namespace dravel::fw::util::PackDescriptorSlots {
namespace {

std::atomic<std::int32_t> flags[PackFile::kDescriptorCount];

} // namespace

std::int32_t claim()
{
    // The exchange tests and takes in one step, so two racing threads cannot both win a slot.
    for (std::int32_t slot = 0; slot < PackFile::kDescriptorCount; ++slot)
        if (flags[slot].exchange(1) == 0) return slot;
    return -1;
}

void release(std::int32_t descriptor)
{
    if (descriptor >= 0 && descriptor < PackFile::kDescriptorCount) flags[descriptor].store(0);
}

} // namespace dravel::fw::util::PackDescriptorSlots
