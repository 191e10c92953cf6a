#pragma once
// The stage around the quake, shock, blur, defocus and TV-off checks: the
// Kag module initialised on the null GL backend (1920 x 1080, a fore and a
// back base layer of built-in pictures), the random sources fixed, and
// helpers to add layers and to step the module's animation list.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "KagHostFixture.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"
#include "purchase/Client.h"

namespace dravel::test::kageffects {

namespace cmn = mirel::app::gamedata::cmn;
namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using LayerRef = std::shared_ptr<krkrz::KAGLayer>;

class EffectStage : public kag::KagStageFixture {
protected:
    static constexpr std::int64_t kFixedSeconds = 1234567;

    static const std::shared_ptr<krkrz::KAGStateManager<krkrz::KAGLayer>>& manager()
    {
        return krkrz::KAGService::instance().stateManager();
    }

    void SetUp() override
    {
        KagStageFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        krkrz::Renderer::setWindowSize(1920, 1080);
        manager()->foreBase()->setImageTexture(krkrz::ComponentTexture::makeBlack(), 0, 0);
        manager()->backBase()->setImageTexture(krkrz::ComponentTexture::makeWhite(), 0, 0);
        purchase::Client::instance().setRandomClock([] { return kFixedSeconds; });
        purchase::Client::instance().setRandomSeed(7);
        krkrz::Renderer::clearDrawLog();
    }
    void TearDown() override
    {
        Kag::setPlayMode(0);
        KagStageFixture::TearDown();
        purchase::Client::instance().setRandomClock({});
        purchase::Client::instance().setRandomSeed(0);
        krkrz::Renderer::clearDrawLog();
    }

    static krkrz::KagModuleState& module() { return Kag::moduleState(); }
    static krkrz::KagStageState& stage() { return Kag::moduleState().stage; }
    static const LayerRef& foreBase() { return manager()->foreBase(); }

    // A fore layer of `kind` named `code` showing a 64 x 32 picture sized
    // in window pixels (so that every quad builder measures it alike).
    static LayerRef addLayer(std::int32_t kind, const char* code)
    {
        LayerRef layer = manager()->layerSet()->createLayer(nullptr, kind, code);
        auto picture = std::make_shared<krkrz::ComponentTexture>(code, 64, 32);
        picture->flags = krkrz::ComponentTexture::kFlagScaledSize;
        layer->setImageTexture(picture, 0, 0);
        return layer;
    }
};

} // namespace dravel::test::kageffects
