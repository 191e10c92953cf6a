#pragma once
// The process-wide descriptor numbers of pack entries: one atomic flag per
// number, shared by every pack so a number names one entry in one pack.
#include <cstdint>

namespace dravel::fw::util::PackDescriptorSlots {

// The lowest free number (now taken), or -1 when all are in use.
std::int32_t claim();
// Frees a number from claim(); others are ignored.
void release(std::int32_t descriptor);

} // namespace dravel::fw::util::PackDescriptorSlots
