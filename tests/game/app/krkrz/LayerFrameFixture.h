#pragma once
// The stage around a layer's frame tests: an 800 x 600 renderer with an
// empty draw record, a seeded generator, and the KAG clock and stage values
// put back after each case.
#include <gtest/gtest.h>

#include <memory>

#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/base/KagRandom.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace dravel::test::kagframe {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;

class LayerFrameStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        krkrz::Renderer::setWindowSize(800, 600);
        krkrz::Renderer::clearDrawLog();
        krkrz::KagRandom::seed(1);
    }
    void TearDown() override
    {
        Kag::setNow(0);
        Kag::setFrameStep(0);
        Kag::setPlayMode(0);
        Kag::moduleState().stage.fadeStart = 0;
        Kag::moduleState().stage.ruleStart = 0;
        Kag::setQuakeOffsets(0, 0);
        Kag::setBlurTransition(false);
        Kag::setDrawMode(0);
        Kag::setCurrentTextLayer(nullptr, 0);
        krkrz::KAGColorCondition::resetAll();
        krkrz::Renderer::clearDrawLog();
    }

    // A layer of kind 1 showing a w x h picture.
    static std::unique_ptr<krkrz::KAGLayer> pictureLayer(const char* name, std::int32_t width = 64,
                                                         std::int32_t height = 32)
    {
        auto layer = std::make_unique<krkrz::KAGLayer>(1, name);
        layer->setImageTexture(std::make_shared<krkrz::ComponentTexture>("pic", width, height), 0, 0);
        return layer;
    }

    static const std::vector<krkrz::DrawRecord>& draws() { return krkrz::Renderer::drawLog(); }

    // The record of the last draw; fails the case when nothing was drawn.
    static const krkrz::DrawRecord& lastDraw()
    {
        EXPECT_FALSE(draws().empty());
        static const krkrz::DrawRecord none;
        return draws().empty() ? none : draws().back();
    }

    // One frame at `now` with an empty draw record.
    static bool frameAt(krkrz::KAGLayer& layer, std::int32_t now)
    {
        Kag::setNow(now);
        krkrz::Renderer::clearDrawLog();
        return layer.updateFrame(true);
    }
};

} // namespace dravel::test::kagframe
