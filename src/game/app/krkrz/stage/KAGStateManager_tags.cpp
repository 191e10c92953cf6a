// The tag operations of the runtime stage: `cl_notrans`, `backlay`, `redraw`
// and `find`. The compile-time states build the same effects from the
// manager's other operations.
#include "game/app/krkrz/stage/KAGStateManager.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "game/app/util/DebugAssert.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/stage/KagStageServices.h"

namespace mirel::app::krkrz {

// Each operation here reads a tag's attribute map and turns it into calls on the manager's layer
// set. Clearing takes its target from "layer", then "storage", then the position code, and the
// first one present decides alone; by position, back layers are removed while fore layers are only
// released. Copying goes from the fore page to the back page through `backlayLayer`. The redraw
// operation changes no layer and only returns a map, while the storage search leaves its result in
// `foundlayer_`.
template <class T>
void KAGStateManager<T>::clearLayerNoTrans(const KAGAttributeMap& attributes) requires kRuntimeLayer<T>
{
    if (const char* name = findAttribute(attributes, "layer")) {
        removeLayer(baseOrLayer(name, kBackPage));
        return;
    }
    if (const char* storage = findAttribute(attributes, "storage")) {
        std::shared_ptr<T> layer = storageMatch(storage, kBackPage);
        // A layer showing the storage itself wins; the character lookup is only the fallback.
        removeLayer(layer ? layer : findLayerByCharacter(storage, kBackPage));
        return;
    }
    const std::uint16_t code = getPosAttribute(attributes);
    switch (code) {
    case 0:
    case 'a':
        clearAll();
        break;
    case 'l':
    case 'r':
    case 'L':
    case 'R':
    case 'c': {
        const char* name = positionLayerName(code);
        // Code and name select separately: first the back picture layers at the code, then the
        // back layer carrying the position's name, then the same pair on the fore page. 'a' and
        // 'b', which `clearBackAt` treats specially, cannot arrive here.
        clearBackAt(code);
        removeBackLayer(name);
        releaseForePicturesAt(code);
        releaseLayer(name);
        break;
    }
    default:
        break;
    }
}

template <class T>
void KAGStateManager<T>::backlay(const KAGAttributeMap& attributes, bool cloneMover) requires kRuntimeLayer<T>
{
    const bool placementFirst = backlayModeAttribute(attributes) != 0;
    const char* name = findAttribute(attributes, "layer");
    if (name == nullptr) {
        // Only the five position layers are copied.
        for (const char* position : {"0", "1", "2", "3", "4"}) {
            // A position without a fore layer copies nothing, so the loop needs no check of its
            // own.
            backlayLayer(position, cloneMover, placementFirst);
        }
        return;
    }
    // An empty value names no layer and is refused like "message".
    if (!std::isdigit(static_cast<unsigned char>(*name))) {
        kagLog(300, "KAGStateManager", 498, "Ignore @backlay layer=message");
        return;
    }
    backlayLayer(name, cloneMover, placementFirst);
    const char* keepMatrix = findAttribute(attributes, "cmat_bk");
    if (keepMatrix != nullptr && std::atoi(keepMatrix) != 0) {
        // Looked up by name because the copy's result is not kept, so a back layer that existed
        // before is handled even when there was no fore layer to copy.
        if (const std::shared_ptr<T> back = layerset_->findLayer(name, kBackPage, true)) {
            // The colour matrices survive the next page flip.
            back->applyConditionMatrix();
            back->applyConditionBlend();
            back->setMatrixDirty(true);
        }
    }
}

template <class T>
KAGAttributeMap KAGStateManager<T>::redraw(const KAGAttributeMap& attributes) const requires kRuntimeLayer<T>
{
    KAGAttributeMap reload = attributes;
    reload["page"] = "back";
    reload["layer"] = "base";
    reload["replace"] = "1";
    // Overrides any storage the tag gave, so the reload uses the image the back base already has;
    // attributes not set here pass through.
    reload["storage"] = backbase_->storage();
    return reload;
}

template <class T>
void KAGStateManager<T>::findLayerNoByStorage(const KAGAttributeMap& attributes) requires kRuntimeLayer<T>
{
    const char* pageValue = findAttribute(attributes, "page");
    const std::int32_t page = pageValue != nullptr && std::strcmp(pageValue, "back") == 0 ? kBackPage : kForePage;
    const char* storage = findAttribute(attributes, "storage");
    if (storage == nullptr) {
        return;
    }
    std::vector<std::shared_ptr<T>> matches;
    for (const std::shared_ptr<T>& layer : layerset_->layers()) {
        if (layer->kind() == kPictureLayerKind && static_cast<std::int32_t>(layer->isBack()) == page &&
            layer->storage() == storage) {
            matches.push_back(layer);
        }
    }
    // No match, or two layers showing the same storage, leaves the previous `foundlayer_` in place
    // and reports the failure.
    if (matches.size() == 1) {
        foundlayer_ = matches.front()->name();
        return;
    }
    const std::string message = std::string("failed to get layer no by storage=") + storage;
    debug::DebugAssert::assertFailed("KAGStateManager", 888, message.c_str());
}

// Only the runtime instance has these; the class itself is instantiated in
// KAGStateManager.cpp.
template void KAGStateManager<KAGLayer>::clearLayerNoTrans(const KAGAttributeMap& attributes);
template void KAGStateManager<KAGLayer>::backlay(const KAGAttributeMap& attributes, bool cloneMover);
template KAGAttributeMap KAGStateManager<KAGLayer>::redraw(const KAGAttributeMap& attributes) const;
template void KAGStateManager<KAGLayer>::findLayerNoByStorage(const KAGAttributeMap& attributes);

} // namespace mirel::app::krkrz
