// The root frame's GL error check on a real context.
#include "fw/frame/GlCheck.h"

#include <gtest/gtest.h>

#include "CapturingSink.h"
#include "GlTestFixture.h"

namespace dravel::fw::frame {
namespace {

using GlCheck = test::GlTestFixture;

TEST_F(GlCheck, LogsAPendingErrorOnceWithItsNumber)
{
    while (glGetError() != GL_NO_ERROR) {
    }
    test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    test::CapturingSink sink;
    checkGlError(3526);
    EXPECT_TRUE(sink.texts().empty()) << "no error, no line";

    glEnable(0x7FFF); // not a capability: GL_INVALID_ENUM (1280)
    checkGlError(3624);
    checkGlError(3627);
    ASSERT_EQ(sink.entries().size(), 1u) << "reading the error clears it";
    EXPECT_EQ(sink.entries()[0].level, orlet::OlLogLevel::Info);
    EXPECT_EQ(sink.entries()[0].text, "GL(src/fw/frame/MainFrame,3624) error 1280\n");
}

} // namespace
} // namespace dravel::fw::frame
