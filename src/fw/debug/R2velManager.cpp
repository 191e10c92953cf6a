#include "dravel/fw/debug/R2velManager.h"

namespace dravel::fw::debug {

bool R2velManager::exists() { return false; }

void R2velManager::sendLog(const char* /*tag*/, const char* /*message*/) {
    // No bridge exists yet, so there is no peer to send to: the line is
    // dropped. The real bridge queues it for its send thread here.
}

} // namespace dravel::fw::debug
