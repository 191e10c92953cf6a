// Texture uploads on the real GL, read back with glGetTexImage.
#include "CapturingSink.h"
#include "DrawTestFixture.h"
#include "orlet/OlTexture.h"

#include <gtest/gtest.h>

#include <vector>

namespace orlet::dw {
namespace {

using TextureGl = DrawTestFixture;

// Uploads textures through OlTexture and judges them by what GL itself reports: readRgba fetches
// the pixels as RGBA bytes and textureParameter fetches filter and wrap settings. Each test
// creates its own textures, held by OlRefPtr, and compares the recorded flags and format with the
// GL side. Both helpers bind the texture they read and leave it bound, and DrawTestFixture
// provides the context they need.
std::vector<std::uint8_t> readRgba(const OlTexture& texture)
{
    std::vector<std::uint8_t> pixels(static_cast<size_t>(texture.getWidth()) * texture.getHeight() * 4);
    glBindTexture(GL_TEXTURE_2D, texture.getName());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Texture parameters belong to the texture object, so it has to be bound before it can be asked.
// The binding is not restored afterwards.
GLint textureParameter(const OlTexture& texture, GLenum name)
{
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture.getName());
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

TEST_F(TextureGl, FormatsUploadTheirOwnLayouts)
{
    struct Case {
        int format;
        int width;
        int height;
        std::vector<std::uint8_t> pixels;
        GLenum glFormat;
        std::vector<std::uint8_t> rgba;
    };
    // The 16-bit formats are given low byte first. For 4444, 0xF08F splits into 15, 0, 8, 15, and
    // each nibble times 17 gives 255, 0, 136, 255. For 5551, 0xF801 has red 31 and the alpha bit
    // set. A luminance texture reads back with its value in red alone, because glGetTexImage fills
    // green and blue with 0.
    const Case cases[] = {
        {kTextureRgba8888, 1, 1, {1, 2, 3, 4}, GL_RGBA, {1, 2, 3, 4}},
        {kTextureRgba4444, 1, 1, {0x8F, 0xF0}, GL_RGBA, {255, 0, 136, 255}}, // 0xF08F
        {kTextureRgba5551, 1, 1, {0x01, 0xF8}, GL_RGBA, {255, 0, 0, 255}},   // 0xF801
        {kTextureRgb888,
         1,
         2,
         {10, 20, 30, 0, 40, 50, 60, 0},
         GL_RGB, // rows padded to 2
         {10, 20, 30, 255, 40, 50, 60, 255}},
        {kTextureRgb565, 1, 1, {0xE0, 0x07}, GL_RGB, {0, 255, 0, 255}}, // 0x07E0
        {kTextureLuminanceAlpha88, 1, 1, {50, 60}, GL_LUMINANCE_ALPHA, {50, 0, 0, 60}},
        {kTextureSingleChannel8, 2, 1, {77, 88}, GL_RGBA, {77, 0, 0, 0, 88, 0, 0, 0}},
        {kTextureAlpha8, 1, 1, {90}, GL_ALPHA, {0, 0, 0, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        OlRefPtr<OlTexture> texture;
        OlTexture::create(texture, c.format, c.width, c.height, c.pixels.data(), kFilterNearest, kWrapClamp);
        ASSERT_TRUE(texture);
        // The format is kept as a signed 16-bit number, so the GL constant is narrowed the same
        // way before comparing.
        EXPECT_EQ(texture->getFormat(), static_cast<std::int16_t>(c.glFormat));
        EXPECT_EQ(texture->getFlags(), OlTexture::kFlagOwnsName);
        EXPECT_EQ(readRgba(*texture), c.rgba);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    OlRefPtr<OlTexture> rejected;
    // A format index that is not known leaves the holder empty, with no texture object to query.
    OlTexture::create(rejected, 8, 1, 1, nullptr, kFilterNearest, kWrapClamp);
    EXPECT_FALSE(rejected) << "unknown format index";
}

TEST_F(TextureGl, RepeatNeedsPowerOfTwoSides)
{
    dravel::test::CapturingSink sink;
    OlRefPtr<OlTexture> odd;
    // Null pixels only allocate storage, which is enough to look at parameters. Neither 300 nor
    // 200 is a power of two.
    OlTexture::create(odd, kTextureRgba8888, 300, 200, nullptr, kFilterLinear, kWrapRepeat);
    ASSERT_TRUE(odd);
    EXPECT_TRUE(sink.contains("iOSでは2の階乗解像度ではないテクスチャはRepeatにできません"));
    // The repeat flag is absent, so the flags record the clamping that was really applied, not the
    // mode that was asked for.
    EXPECT_EQ(odd->getFlags(), OlTexture::kFlagOwnsName | OlTexture::kFlagLinear);
    EXPECT_EQ(textureParameter(*odd, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textureParameter(*odd, GL_TEXTURE_MIN_FILTER), GL_LINEAR);

    // Emptied so that the next check sees only what the second texture logs.
    sink.clear();
    OlRefPtr<OlTexture> even;
    OlTexture::create(even, kTextureRgba8888, 256, 128, nullptr, kFilterNearest, kWrapRepeat);
    EXPECT_TRUE(sink.entries().empty());
    EXPECT_EQ(even->getFlags(), OlTexture::kFlagOwnsName | OlTexture::kFlagRepeat);
    EXPECT_EQ(textureParameter(*even, GL_TEXTURE_WRAP_T), GL_REPEAT);
}

TEST_F(TextureGl, NearestFormRecordsLinearAndClamps)
{
    const std::uint8_t texel[] = {9, 8, 7, 6};
    OlRefPtr<OlTexture> texture;
    OlTexture::createNearest(texture, kTextureRgba8888, 1, 1, texel);
    ASSERT_TRUE(texture);
    // The linear flag is set although GL filters with nearest, so the flags of a texture made this
    // way do not tell its GL filter.
    EXPECT_EQ(texture->getFlags(), OlTexture::kFlagOwnsName | OlTexture::kFlagLinear);
    EXPECT_EQ(textureParameter(*texture, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(readRgba(*texture), (std::vector<std::uint8_t>{9, 8, 7, 6}));
}

TEST_F(TextureGl, TgaImagesUploadTopRowFirst)
{
    // 1 x 2, bottom-left origin: the first stored pixel is the bottom one.
    std::vector<std::uint8_t> tga(18, 0);
    // Type 2 is uncompressed true colour; bytes 12 and 14 are the low bytes of width and height,
    // and byte 16 is the bits per pixel.
    tga[2] = 2;
    tga[12] = 1;
    tga[14] = 2;
    tga[16] = 24;
    // Pixels are stored blue first: 40, 50, 60 is the top one and reads back first, as 60, 50, 40.
    tga.insert(tga.end(), {10, 20, 30, 40, 50, 60});
    OlRefPtr<OlTexture> texture;
    OlTexture::createFromTga(texture, tga.data(), tga.size(), kFilterNearest, kWrapClamp);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getWidth(), 1);
    EXPECT_EQ(texture->getHeight(), 2);
    EXPECT_EQ(readRgba(*texture), (std::vector<std::uint8_t>{60, 50, 40, 255, 30, 20, 10, 255}));

    // The holder still has the texture from the first load, so this also shows that a refused
    // image clears it.
    tga[16] = 16;
    OlTexture::createFromTga(texture, tga.data(), tga.size(), kFilterNearest, kWrapClamp);
    EXPECT_FALSE(texture) << "an unsupported image leaves the holder empty";
}

TEST_F(TextureGl, OnlyOwnedNamesAreDeleted)
{
    GLuint foreign = 0;
    glGenTextures(1, &foreign);
    // glGenTextures only reserves a name; it becomes a texture, and glIsTexture true, on its first
    // bind.
    glBindTexture(GL_TEXTURE_2D, foreign);
    OlRefPtr<OlTexture> wrapped;
    OlTexture::wrapGlTexture(wrapped, foreign, 8, 4);
    // A wrapped texture has no known upload format, which is recorded as -1.
    EXPECT_EQ(wrapped->getFormat(), -1);
    EXPECT_EQ(wrapped->getFlags(), OlTexture::kFlagLinear);
    wrapped.release();
    EXPECT_TRUE(glIsTexture(foreign));
    glDeleteTextures(1, &foreign);

    OlRefPtr<OlTexture> owned;
    OlTexture::create(owned, kTextureRgba8888, 1, 1, nullptr, kFilterNearest, kWrapClamp);
    // The name is copied out first, since the object is gone after release.
    const GLuint name = owned->getName();
    EXPECT_TRUE(glIsTexture(name));
    owned.release();
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(TextureGl, UpdateReadsTheTexturesOwnLayout)
{
    OlRefPtr<OlTexture> texture;
    // Two pixels of two bytes each make a row of four bytes. updatePixels gets no size or format,
    // so the buffer must match what the texture was created with.
    OlTexture::create(texture, kTextureRgb565, 2, 1, nullptr, kFilterNearest, kWrapClamp);
    const std::vector<std::uint8_t> twoPixels = {0x00, 0xF8, 0x1F, 0x00}; // red 0xF800, blue 0x001F
    texture->updatePixels(twoPixels.data());
    EXPECT_EQ(readRgba(*texture), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace orlet::dw
