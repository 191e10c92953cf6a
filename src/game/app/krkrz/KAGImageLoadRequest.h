#pragma once
// One image load for a layer: what `loadFromRequest` applies. Texts are
// borrowed and only valid while the request is handled.
#include <cstdint>

namespace mirel::app::krkrz {

struct KAGImageLoadRequest {
    const char* storage = nullptr; // image path or name; null empties the layer's storage name
    std::int32_t flip = 0;         // flip mask: bit 0 left-right, bit 1 top-bottom
    bool replace = false;          // never reuse a texture of another layer
    bool nocondition = false;
    const char* optiontext1 = nullptr;
    const char* optiontext2 = nullptr;
    bool keepcondition = false;
    std::int32_t margin = 0;
    bool condsync = false; // apply the colour condition at once
    bool forcecondition = false;
};

} // namespace mirel::app::krkrz
