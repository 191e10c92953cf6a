#pragma once
// A started Kag module drawing through a real GL context: the GLEW backend,
// the shader table and a test host with its own game data, undone in
// reverse.
#include <gtest/gtest.h>

#include "GlTestFixture.h"
#include "KagHostFixture.h"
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
        ASSERT_EQ(mirel::app::krkrz::Kag::initialize(host_), 1);
    }
    void TearDown() override
    {
        if (!window_) { // SetUp failed before anything was made
            return;
        }
        mirel::app::krkrz::Kag::terminate();
        mirel::app::krkrz::RendererGLSL::destroyShaderTable();
        mirel::app::krkrz::GlBackend::install(nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GlTestFixture::TearDown();
    }

    dravel::test::kag::RecordingKagHost host_;
};

} // namespace dravel::test
