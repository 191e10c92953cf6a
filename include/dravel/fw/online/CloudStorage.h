#pragma once
// Which cloud back-end the save container travels to, decided from the live
// service's sign-in, the store client's platform and the root frame's store
// flag. Main thread and the save database's exec thread.
#include <string>

namespace dravel::fw::online {

// "kuv" while the live service is logged in; otherwise by the store client's
// platform name ("unknown" without a store client): "googleplay" gives
// "gdv", "gamecenter" "icl", "steam" "stm" while the store flag is set;
// every other case "dsk" (the local simulation in the temporary folder).
std::string cloudStorageKind();

// The root frame's store flag: its store client started.
void setStoreActive(bool active);
bool isStoreActive();

} // namespace dravel::fw::online
