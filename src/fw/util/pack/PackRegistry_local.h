#pragma once
// The registry's process-wide state. Slots hold shared references, so a
// lookup that copied a reference under the shared lock keeps its pack alive
// after a removal; the lock itself is never held while a pack is asked.
#include <array>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "dravel/fw/util/PackRegistry.h"

namespace dravel::fw::util::detail {

struct PackSlot {
    std::shared_ptr<PackFile> pack;
    std::string mountRoot; // the normalised mount name; empty for shared-path packs
};

struct PackRegistryState {
    std::shared_mutex mutex;
    std::array<PackSlot, kPackSlotCount> slots; // occupied from slot 0 without gaps
    int used = 0;
    std::vector<std::string> sharedPaths; // newest first
};

PackRegistryState& packRegistry();

// The UTF-8-tested, '/'-separated, absolute form lookups compare.
std::string normalizeLookupPath(std::string_view path);

} // namespace dravel::fw::util::detail
