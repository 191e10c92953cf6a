#pragma once
// The one live-service client of the program: null until the logo sub-frame
// creates it, and tested for null before every use.
#include "dravel/fw/kuv/IKuvManager.h"

namespace dravel::fw::online {

// The registered client, or null (not logged in).
kuv::IKuvManager* kuvManager();
// The caller keeps ownership and removes it (null) before destroying it.
void setKuvManager(kuv::IKuvManager* manager);

} // namespace dravel::fw::online
