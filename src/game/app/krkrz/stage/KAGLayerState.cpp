#include "game/app/krkrz/stage/KAGLayerState.h"

#include <atomic>

namespace mirel::app::krkrz {

std::int32_t nextLayerSerial()
{
    // Layers are made on the main thread; the atomic only keeps a stray
    // caller elsewhere from tearing the count.
    static std::atomic<std::int32_t> counter{0};
    return counter.fetch_add(1);
}

} // namespace mirel::app::krkrz
