#pragma once
// The fixed-size request record that travels from callers to the loader's
// worker thread, with its types and load flags.
#include <cstdint>

namespace mirel::app::loader {

enum LoadCommandType : std::int32_t {
    kCommandLoad = 0,
    kCommandReleaseByName = 2,
    kCommandReleaseByHandle = 4,
    kCommandCheckDownload = 6,
    kCommandUnloadAll = 10,
};

enum LoadFlag : std::int32_t {
    kLoadDecode = 0x01,   // decode PNG and WebP into RGBA pixels
    kLoadQuarter = 0x02,  // scale the decoded image to a quarter of its size
    kLoadFlipRows = 0x04, // store the pixel rows bottom-up
    kLoadBlur = 0x08,     // apply the 5x5 blur
    kLoadKeep = 0x10,     // publish in the kept list
    kLoadResident = 0x20, // publish in the resident list (wins over keep)
};

struct LoadCommand {
    std::int32_t type = kCommandLoad;
    char resname[256] = {};
    char hint[32] = {};
    std::int32_t id = -1;
    std::int32_t flags = 0;
};

} // namespace mirel::app::loader
