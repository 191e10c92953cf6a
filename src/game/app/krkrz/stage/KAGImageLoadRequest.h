#pragma once
// One image load for a layer: what `loadFromRequest` applies. Texts are
// borrowed and only valid while the request is handled.
#include <cstdint>

#include "game/app/krkrz/base/KAGAttributes.h"

namespace mirel::app::krkrz {

class KAGLayer;

struct KAGImageLoadRequest {
    KAGImageLoadRequest() = default;
    // A load of `storage` with empty option texts; condsync from the tag's
    // "condsync" attribute (absent: false).
    KAGImageLoadRequest(const char* storage, std::int32_t flip, bool replace, bool nocondition, bool forcecondition,
                        const KAGAttributeMap& tag);

    // Repeats the layer's image (no storage) with its replace and condition
    // flags and option texts; condsync from the tag.
    static KAGImageLoadRequest fromLayerAndTag(const KAGLayer& layer, std::int32_t flip, const KAGAttributeMap& tag);
    // The same without a tag: replace false, the layer's margin.
    static KAGImageLoadRequest fromLayer(const KAGLayer& layer, std::int32_t flip);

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
