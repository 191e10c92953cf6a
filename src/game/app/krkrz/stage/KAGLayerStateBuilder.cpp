#include "game/app/krkrz/stage/KAGLayerStateBuilder.h"

namespace mirel::app::krkrz {

KAGLayerStateBuilder::KAGLayerStateBuilder(std::int32_t kind, const char* name) : KAGLayerState(kind, name) {}

std::shared_ptr<ComponentTexture> KAGLayerStateBuilder::getTexture(std::int32_t index) const
{
    (void)index;
    return {};
}

std::string KAGLayerStateBuilder::getImageName(std::int32_t index) const
{
    return index == 0 ? storage_ : std::string();
}

void KAGLayerStateBuilder::loadFromRequest(KAGLayerSetBase* layerSet, const KAGImageLoadRequest& request)
{
    (void)layerSet;
    setStorageName(request.storage);
}

void KAGLayerStateBuilder::copyPlacementFrom(KAGLayerStateBuilder& other, bool withMover, bool placementFirst)
{
    (void)withMover;
    (void)placementFirst;
    // setStorageName reads the other's text before it writes ours: safe for a self-copy too.
    const std::string storage = other.storage_;
    setStorageName(storage.c_str());
}

void KAGLayerStateBuilder::takeBaseFrom(const KAGLayerStateBuilder& back)
{
    x_ = back.x_;
    y_ = back.y_;
    poscode_ = back.poscode_;
    // Look-ups by picture and a later transition of the same picture go by
    // this name.
    storage_ = back.storage_;
    if (back.hazestart_ > 0) {
        hazestart_ = back.hazestart_;
        hazeidle_ = back.hazeidle_;
    }
}

} // namespace mirel::app::krkrz
