#pragma once
// Paths of the story engine's resources below the resource loader's root.
//
// Stand-in: the scenario runtime's resource service (its synchronous request
// queue) plugs in here; until then a load request goes straight to the
// resource loader and removing one only logs it.
#include <cstdint>
#include <string>

namespace mirel::app::krkrz {

class KAGResource {
public:
    // The loader's resource root, "/" and `name`. Empty when there is no
    // loader, or when the name is absolute or climbs out of the root through
    // a ".." piece: names may come from the game data.
    static std::string makePath(const char* name);

    // Asks the resource loader for `name` (hint "layer", flags 1); logs
    // "loadRequest %d %s" at info. The request id, or 0 when there is no
    // loader or it refused the request.
    static std::int32_t loadRequest(const char* name);
    // Removes a request from the service's queue; logs "PopSyncReq %d" at info.
    static void PopSyncReq(std::int32_t id);
};

} // namespace mirel::app::krkrz
