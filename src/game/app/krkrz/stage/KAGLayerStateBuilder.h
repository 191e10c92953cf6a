#pragma once
// The compile-time twin of a stage layer: the same state without pictures,
// driven by the track builder while a script compiles.
#include <cstdint>
#include <memory>
#include <string>

#include "game/app/krkrz/stage/KAGLayerState.h"

namespace mirel::app::krkrz {

// The twin has no meshes; the type only completes its template arguments.
struct ComponentMeshStateBuilder {};

class KAGLayerStateBuilder : public KAGLayerState<KAGLayerStateBuilder, ComponentMeshStateBuilder> {
public:
    KAGLayerStateBuilder(std::int32_t kind, const char* name);

    std::shared_ptr<ComponentTexture> getTexture(std::int32_t index) const override;
    // The storage name for index 0, empty for any other.
    std::string getImageName(std::int32_t index) const override;
    // Only the storage name is taken.
    void loadFromRequest(KAGLayerSetBase* layerSet, const KAGImageLoadRequest& request) override;
    // Only the storage name is copied; the twin keeps no placement.
    void copyPlacementFrom(KAGLayerStateBuilder& other, bool withMover, bool placementFirst) override;
    void setMeshParam(std::int32_t flags) override { flip_ = flags; }
    std::int32_t getMeshParam() const override { return flip_; }

    // The new fore base of a page exchange takes the back base's place,
    // picture and running haze.
    void takeBaseFrom(const KAGLayerStateBuilder& back);

private:
    std::int32_t flip_ = 0;
};

} // namespace mirel::app::krkrz
