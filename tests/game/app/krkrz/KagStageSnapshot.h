#pragma once
// The runtime stage as a case found it: its layer list and both page bases,
// put back when the case ends, so that cases working on the process-wide
// stage leave nothing behind. Also the story mode, play mode, colour
// condition selection and the message window's two layers they may change
// (a jump makes the window when there is none). In between the case starts from an
// empty stage: two fresh page bases and nothing else.
#include <list>
#include <memory>
#include <utility>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/text/KAGTextLayer.h"

namespace dravel::test::kag {

class KagStageSnapshot {
public:
    using Manager = mirel::app::krkrz::KAGStateManager<mirel::app::krkrz::KAGLayer>;

    KagStageSnapshot()
        : layers_(manager().layerSet()->layers()),
          fore_(manager().foreBase()),
          back_(manager().backBase()),
          storyMode_(manager().storymode_),
          textLayer_(mirel::app::krkrz::Kag::moduleState().textLayer),
          windowLayer_(mirel::app::krkrz::Kag::moduleState().windowLayer)
    {
        manager().clearLayers();
    }

    ~KagStageSnapshot()
    {
        Manager& stage = manager();
        stage.layerSet()->clear();
        for (const auto& layer : layers_) {
            stage.layerSet()->addLayer(layer);
        }
        stage.setForeBase(fore_);
        stage.setBackBase(back_);
        stage.storymode_ = storyMode_;
        stage.colorCondition().imap_.clear();
        stage.colorCondition().reset();
        mirel::app::krkrz::Kag::setPlayMode(0);
        mirel::app::krkrz::Kag::moduleState().textLayer = textLayer_;
        mirel::app::krkrz::Kag::moduleState().windowLayer = windowLayer_;
    }

    KagStageSnapshot(const KagStageSnapshot&) = delete;
    KagStageSnapshot& operator=(const KagStageSnapshot&) = delete;

    static Manager& manager() { return *mirel::app::krkrz::KAGService::instance().stateManager(); }

    // A layer of `kind` named `name` added to the stage on `page`.
    static std::shared_ptr<mirel::app::krkrz::KAGLayer> add(const char* name, std::int32_t page, int kind = 1)
    {
        auto layer = std::make_shared<mirel::app::krkrz::KAGLayer>(kind, name);
        layer->setBack(page == 1);
        manager().layerSet()->addLayer(layer);
        return layer;
    }

private:
    std::list<std::shared_ptr<mirel::app::krkrz::KAGLayer>> layers_;
    std::shared_ptr<mirel::app::krkrz::KAGLayer> fore_;
    std::shared_ptr<mirel::app::krkrz::KAGLayer> back_;
    std::int32_t storyMode_;
    std::shared_ptr<mirel::app::krkrz::KAGTextLayer> textLayer_;
    std::shared_ptr<mirel::app::krkrz::KAGLayer> windowLayer_;
};

} // namespace dravel::test::kag
