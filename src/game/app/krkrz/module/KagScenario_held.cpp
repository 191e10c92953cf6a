// The scenario's held-layer list: the layers a stage transition draws into
// the stage capture (the new picture) and the ones it retires (the old
// picture, kept on screen until the transition ends).
#include <memory>
#include <utility>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"

namespace mirel::app::krkrz {

void KagScenario::addPendingCommand(std::shared_ptr<KAGLayer> layer)
{
    if (layer != nullptr) {
        heldlayers_.push_back(std::move(layer));
    }
}

void KagScenario::releaseHeldLayers()
{
    for (const std::shared_ptr<KAGLayer>& layer : heldlayers_) {
        ComponentMesh* mesh = layer->meshes().empty() ? nullptr : layer->meshes().front().get();
        if (mesh != nullptr && mesh->holdWords[0] == 1) {
            mesh->holdWords = {0, 0};
        } else {
            // A retired layer: its next update drops it from the set.
            layer->markDropped();
        }
    }
    heldlayers_.clear();
}

} // namespace mirel::app::krkrz
