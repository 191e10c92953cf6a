#pragma once
// The stage around the story's effect tags: an empty runtime stage (put
// back afterwards), a scenario to call the tags on at a fixed clock, and
// helpers to run one tag and to look the stage's layers up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KagStageSnapshot.h"
#include "KagTagRun.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"

namespace dravel::test::storyeffects {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using kag::KagStageSnapshot;
using kag::KagTagRun;
using krkrz::KAGAttributeMap;
using krkrz::KAGLayer;
using krkrz::KagScenario;
using LayerRef = std::shared_ptr<KAGLayer>;

class StoryEffectStage : public ::testing::Test {
protected:
    static constexpr std::int32_t kStart = 604800000;

    void SetUp() override
    {
        Kag::setNow(kStart);
        animations_ = Kag::moduleState().animations.size();
    }
    void TearDown() override { Kag::moduleState().animations.resize(animations_); }

    std::int32_t run(const char* tag, KAGAttributeMap attributes = {}, std::int32_t elapsed = 0)
    {
        KagTagRun command(tag, std::move(attributes));
        return command.call(scenario_, elapsed);
    }

    static KagStageSnapshot::Manager& manager() { return KagStageSnapshot::manager(); }
    static LayerRef fore() { return manager().foreBase(); }
    static LayerRef back() { return manager().backBase(); }

    static bool inStage(const LayerRef& layer)
    {
        const auto& layers = manager().layerSet()->layers();
        return std::find(layers.begin(), layers.end(), layer) != layers.end();
    }

    // The names of the stage's layers that begin with `prefix`, in set order.
    static std::vector<std::string> namesStartingWith(const std::string& prefix)
    {
        std::vector<std::string> names;
        for (const LayerRef& layer : manager().layerSet()->layers()) {
            if (layer->name().starts_with(prefix)) {
                names.push_back(layer->name());
            }
        }
        return names;
    }

    static void showPicture(KAGLayer& layer, const char* name)
    {
        layer.setImageTexture(std::make_shared<krkrz::ComponentTexture>(name, 64, 32), 0, 0);
    }

    std::size_t animationsAtStart() const { return animations_; }

    KagStageSnapshot stage_;
    KagScenario scenario_{"effects.ks", KagScenario::kNoStartLine, {}};

private:
    std::size_t animations_ = 0;
};

} // namespace dravel::test::storyeffects
