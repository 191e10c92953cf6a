// The two forms of GL error check, on the null backend with a scripted
// error: once per pass (release builds) names the pass and its last draw;
// the dravel.config setting brings back the check of each guarded call.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../KagHostFixture.h"
#include "../KagResourceFolder.h"
#include "CapturingSink.h"
#include "dravel/fw/config/DravelConfig.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/RendererGL.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/stage/KAGStateManager.h"

namespace dravel::test::kagglerror {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
namespace DravelConfig = dravel::fw::util::DravelConfig;
using krkrz::RendererGL;

class GlErrorCheck : public kag::KagStageFixture {
protected:
    void SetUp() override
    {
        KagStageFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // A release build's form, whatever this build is.
        RendererGL::setChecksEachCall(false);
        for (const char* name : {"0", "1", "2"}) {
            auto layer = std::make_shared<krkrz::KAGLayer>(1, name);
            layer->setImageTexture(std::make_shared<krkrz::ComponentTexture>("pic", 64, 32), 0, 0);
            krkrz::KAGService::instance().stateManager()->layerSet()->addLayer(layer);
        }
    }
    void TearDown() override
    {
        DravelConfig::unload();
        RendererGL::readCheckSetting();
        KagStageFixture::TearDown();
    }

    static krkrz::NullGlBackend& gl() { return krkrz::NullGlBackend::instance(); }

    // The logged lines that report `error`.
    static std::vector<std::string> errorLines(const CapturingSink& sink, const char* error)
    {
        std::vector<std::string> lines;
        for (const std::string& text : sink.texts()) {
            if (text.find(error) != std::string::npos) {
                lines.push_back(text);
            }
        }
        return lines;
    }

    kag::KagResourceFolder folder_;
};

TEST_F(GlErrorCheck, ReleaseChecksOncePerPass)
{
    // Every draw of the pass fails; the pass reads the error once, at its end.
    gl().scriptError("glDrawArrays", GL_INVALID_OPERATION, 1000);
    CapturingSink sink;
    ASSERT_EQ(Kag::DrawGameLayer(), 1);
    ASSERT_GT(gl().countCalls("glDrawArrays"), 3u);

    const std::vector<std::string> lines = errorLines(sink, "GL_INVALID_OPERATION");
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("Kag::DrawGameLayer, last draw \"simple\" -> error: GL_INVALID_OPERATION(502)"),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(lines[0].find("glDrawArrays"), std::string::npos) << "no call of its own is checked";
}

TEST_F(GlErrorCheck, ConfigKeyRestoresPerCallChecks)
{
    gl().scriptError("glDrawArrays", GL_INVALID_OPERATION, 1000);
    ASSERT_TRUE(DravelConfig::load("dravel {\n    gl_check_each_call: on\n}\n"));
    RendererGL::readCheckSetting(false); // as a release build reads it
    EXPECT_TRUE(RendererGL::checksEachCall());

    CapturingSink sink;
    ASSERT_EQ(Kag::DrawGameLayer(), 1);
    const std::vector<std::string> lines = errorLines(sink, "GL_INVALID_OPERATION");
    ASSERT_EQ(lines.size(), gl().countCalls("glDrawArrays")) << "each draw checked on its own";
    EXPECT_NE(lines[0].find("glDrawArrays(mode, 0, count) -> error: GL_INVALID_OPERATION(502)"), std::string::npos)
        << lines[0];

    // Without the setting a release build checks per pass again.
    DravelConfig::unload();
    RendererGL::readCheckSetting(false);
    EXPECT_FALSE(RendererGL::checksEachCall());
    RendererGL::readCheckSetting(true);
    EXPECT_TRUE(RendererGL::checksEachCall()) << "a debug build checks each call anyway";
}

} // namespace
} // namespace dravel::test::kagglerror
