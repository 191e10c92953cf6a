/*
 * Builds the request that describes a layer's image load, from a given storage name or from a
 * layer's own settings. `fromLayer` runs through `fromLayerAndTag` and then overrides single
 * fields, so a field added there reaches both. The request owns none of its texts, so the strings
 * behind its pointers must outlive it.
 */
#include "game/app/krkrz/stage/KAGImageLoadRequest.h"

#include <cstdlib>

#include "game/app/krkrz/stage/KAGLayer.h"

namespace mirel::app::krkrz {
namespace {

// A boolean tag attribute: 't...' true, 'f...' false, else a non-zero
// number; absent is false.
bool condsyncOf(const KAGAttributeMap& tag)
{
    const char* value = findAttribute(tag, "condsync");
    if (value == nullptr) {
        return false;
    }
    // Only the first letter counts, in lower case. Other text goes through strtol, so "1" is true
    // while "yes" and "" read as 0, false.
    if (value[0] == 't' || value[0] == 'f') {
        return value[0] == 't';
    }
    return std::strtol(value, nullptr, 10) != 0;
}

} // namespace

// `margin` and `keepcondition` keep their defaults of 0 and false.
KAGImageLoadRequest::KAGImageLoadRequest(const char* storage, std::int32_t flip, bool replace, bool nocondition,
                                         bool forcecondition, const KAGAttributeMap& tag)
    : storage(storage),
      flip(flip),
      replace(replace),
      nocondition(nocondition),
      optiontext1(""),
      optiontext2(""),
      condsync(condsyncOf(tag)),
      forcecondition(forcecondition)
{
}

KAGImageLoadRequest KAGImageLoadRequest::fromLayerAndTag(const KAGLayer& layer, std::int32_t flip,
                                                         const KAGAttributeMap& tag)
{
    KAGImageLoadRequest request;
    request.flip = flip;
    request.replace = layer.replacesImage();
    request.nocondition = layer.noCondition();
    request.optiontext1 = layer.optionText1().c_str();
    request.optiontext2 = layer.optionText2().c_str();
    request.keepcondition = layer.keepCondition();
    request.forcecondition = layer.forceCondition();
    request.condsync = condsyncOf(tag);
    return request;
}

KAGImageLoadRequest KAGImageLoadRequest::fromLayer(const KAGLayer& layer, std::int32_t flip)
{
    KAGImageLoadRequest request = fromLayerAndTag(layer, flip, {});
    request.replace = false;
    request.margin = layer.margin();
    request.condsync = false;
    return request;
}

} // namespace mirel::app::krkrz
