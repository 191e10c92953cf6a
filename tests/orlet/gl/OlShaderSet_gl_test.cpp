// Building the shader variants on the real GL and selecting among them.
#include "CapturingSink.h"
#include "DrawTestFixture.h"
#include "ShaderPlanFlags.h"
#include "orlet/OlDwDrawEnv.h"
#include "orlet/OlShaderSet.h"
#include "orlet/OlTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace orlet::dw {
namespace {

using ShaderSetGl = DrawTestFixture;

using test::flagsOf;

// Builds the shader set on a live GL context and compares it with the plan computed for the same
// number of texture units, then applies draw environments and reads the outcome back from GL. The
// plan fixes the order of the variants, so index i must mean the same variant in both lists.
// DrawTestFixture supplies the context, and the second test uses the set that OlDwApi holds.
TEST_F(ShaderSetGl, BuildsThePlannedVariantsAndLogsTheLimits)
{
    dravel::test::CapturingSink sink;
    // The threshold and the sink must be in place before the set is constructed, since the limits
    // are logged during construction.
    dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    OlRefPtr<OlShaderSet> set(new OlShaderSet());

    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    // The plan is capped at 32 units even where the GL offers more.
    const int usable = std::min(units, 32);
    const std::vector<OlShaderVariantSpec> plan = planShaderVariants(usable);
    ASSERT_EQ(set->getVariants().size(), plan.size()) << "every planned variant links on this GL";
    for (size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(set->getVariants()[i].flags, plan[i].flags()) << i;
        EXPECT_NE(set->getVariants()[i].program, 0u);
        EXPECT_EQ(set->getVariants()[i].attribLocations[kSemanticPosition], 0);
    }
    EXPECT_EQ(set->getMaxTextureCount(), maxTextureCountOf(flagsOf(plan), usable));
    EXPECT_TRUE(sink.contains("GL_MAX_TEXTURE_IMAGE_UNITS = " + std::to_string(units)));
    EXPECT_TRUE(sink.contains("GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS = "));
    EXPECT_TRUE(sink.contains("<OlShaderSet> maxTextureCount = " + std::to_string(set->getMaxTextureCount())));

    // The 32-sampler variant finds every sampler and the vertex inputs.
    const OlShaderVariant& widest = set->getVariants().back();
    // The samplerCount test in the loop condition skips the whole check on a GL whose widest
    // variant has fewer than 32 samplers.
    for (int i = 0; i < OlShaderVariant::kMaxSamplers && widest.samplerCount() == 32; ++i) {
        EXPECT_GE(widest.samplerLocations[i], 0) << "gTexture" << i;
    }
    EXPECT_GE(widest.attribLocations[kSemanticColor0], 0);
    EXPECT_GE(widest.attribLocations[kSemanticTexCoord0], 0);
    EXPECT_GE(widest.attribLocations[kSemanticTexCoord1], 0);
    EXPECT_GE(widest.colorMatrixLocation, 0);
    EXPECT_EQ(set->getVariants()[0].attribLocations[kSemanticColor0], -1) << "position only";
}

TEST_F(ShaderSetGl, ApplyUsesTheSelectedProgramAndBindsTheTextures)
{
    OlShaderSet& set = *OlDwApi::getShaderSet();
    OlRefPtr<OlTexture> first;
    OlRefPtr<OlTexture> second;
    const std::uint8_t texel[] = {1, 2, 3, 4};
    OlTexture::create(first, kTextureRgba8888, 1, 1, texel, kFilterNearest, kWrapClamp);
    OlTexture::create(second, kTextureRgba8888, 1, 1, texel, kFilterNearest, kWrapClamp);

    OlDrawEnv env;
    // Two filled slots and an untouched colour matrix should select the plain variant with flags
    // 2.
    env.textures[0] = first.get();
    env.textures[1] = second.get();
    set.apply(env);
    ASSERT_NE(set.getCurrentVariant(), nullptr);
    EXPECT_EQ(set.getCurrentVariant()->flags, 2);
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(static_cast<GLuint>(program), set.getCurrentVariant()->program);
    GLint bound = 0;
    // GL_TEXTURE_BINDING_2D reports the binding of the active unit only, so unit 1 is made active
    // before the second texture is looked up.
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), second->getName());
    EXPECT_EQ(set.getAttribLocation(kSemanticPosition), 0);

    // One element off identity is enough to bring in the colour matrix variant for the same two
    // textures.
    env.colorMatrix.at(0, 0) = 0.5f;
    set.apply(env);
    EXPECT_EQ(set.getCurrentVariant()->flags, 2 | kVariantColorMatrix);
    // Leaves no program current before the final error check.
    glUseProgram(0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace orlet::dw
