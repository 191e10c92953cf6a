#pragma once
// Paths of the story engine's resources below the resource loader's root.
//
// Stand-in: the scenario runtime's resource helpers (load requests and their
// synchronous queue) plug in here beside `makePath`.
#include <string>

namespace mirel::app::krkrz {

class KAGResource {
public:
    // The loader's resource root, "/" and `name`. Empty when there is no
    // loader, or when the name is absolute or climbs out of the root through
    // a ".." piece: names may come from the game data.
    static std::string makePath(const char* name);
};

} // namespace mirel::app::krkrz
