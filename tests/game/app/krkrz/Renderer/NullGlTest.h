#pragma once
// A test on the null GL backend, starting from a clean record and leaving
// none behind for the next case in the process.
#include <gtest/gtest.h>

#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"

namespace dravel::test {

class NullGlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mirel::app::krkrz::GlBackend::install(nullptr);
        mirel::app::krkrz::ComponentTexture::releaseBuiltIns();
        gl().reset();
    }
    void TearDown() override { gl().reset(); }

    static mirel::app::krkrz::NullGlBackend& gl() { return mirel::app::krkrz::NullGlBackend::instance(); }
};

} // namespace dravel::test
