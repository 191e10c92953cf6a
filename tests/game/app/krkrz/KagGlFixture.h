#pragma once
// A started Kag module drawing through a real GL context: the GLEW backend,
// the shader table and a fresh common game-data root, undone in reverse.
#include <gtest/gtest.h>

#include "GlTestFixture.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/GlewGlBackend.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"

namespace dravel::test {

class KagGlFixture : public GlTestFixture {
protected:
    void SetUp() override
    {
        GlTestFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        mirel::app::krkrz::GlBackend::install(&mirel::app::krkrz::GlewGlBackend::instance());
        mirel::app::krkrz::RendererGLSL::loadShaderTable();
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(&common_);
        ASSERT_EQ(mirel::app::krkrz::Kag::initialize(), 1);
    }
    void TearDown() override
    {
        if (!window_) { // SetUp failed before anything was made
            return;
        }
        mirel::app::krkrz::Kag::terminate();
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(nullptr);
        mirel::app::krkrz::RendererGLSL::destroyShaderTable();
        mirel::app::krkrz::GlBackend::install(nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GlTestFixture::TearDown();
    }

    mirel::app::gamedata::cmn::GameDataRoot common_;
};

} // namespace dravel::test
