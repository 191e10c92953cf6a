// Component textures on the null GL backend: storage sizes, the padding of
// pixels with their edges, the used and nominal sizes, the refusal of
// oversized pictures, the upload's out-of-memory retry and fallback, the
// built-in colours and the binding rules.
#include "game/app/krkrz/Renderer/ComponentTexture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "CapturingSink.h"
#include "NullGlTest.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGL.h"
#include "game/app/krkrz/Renderer/ZymMalloc.h"

namespace dravel::test::kagtexture {
namespace {

namespace krkrz = mirel::app::krkrz;
using mirel::app::krkrz::RendererGL;
using Pixel = std::array<std::uint8_t, 4>;

// The suite carries the class's name; the class itself is krkrz::ComponentTexture.
using ComponentTexture = NullGlTest;

// RGBA pixels whose red channel numbers them 1, 2, 3 ... row by row.
std::vector<std::uint8_t> numbered(int width, int height)
{
    // The number is held in one byte and would wrap after 255 pixels; the pictures made here have
    // at most nine. The other channels are constant, so a mismatch in red alone shows a misplaced
    // pixel.
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), {static_cast<std::uint8_t>(i + 1), 10, 20, 200});
    }
    return pixels;
}

// Rows are as long as the storage, not the picture: in a 3 x 2 picture stored 4 wide, pixel (0, 1)
// begins at byte 16. A position outside the image throws instead of reading past the end.
Pixel pixelAt(const std::vector<std::uint8_t>& image, int storageWidth, int x, int y)
{
    const auto at = static_cast<std::size_t>((y * storageWidth + x) * 4);
    return {image.at(at), image.at(at + 1), image.at(at + 2), image.at(at + 3)};
}

// A used size of -1 stands for the source size and a nominal size of -1 for the used size. Scale,
// name and flags are fixed, so the tests differ only in format, sizes and pixels.
std::shared_ptr<krkrz::ComponentTexture> create(int format, int width, int height, const std::uint8_t* pixels,
                                                int usedWidth = -1, int usedHeight = -1, int nominalWidth = -1,
                                                int nominalHeight = -1)
{
    std::shared_ptr<krkrz::ComponentTexture> texture;
    // The flags go in by address, so they need a variable of their own.
    const std::uint8_t flags = 0;
    krkrz::ComponentTexture::CreateTextureRO(texture, format, width, height, pixels, 1.0f, "pic", &flags, usedWidth,
                                             usedHeight, nominalWidth, nominalHeight);
    return texture;
}

// Each case lists the source size and then the storage size expected for it. The sides are rounded
// separately: 300 x 200 gives 512 x 256, an exact power such as 1024 stays, and 1025 goes on to
// 2048. Zero ends at 2, the smallest side.
TEST_F(ComponentTexture, StorageIsTheNextPowerOfTwoFromTwo)
{
    const std::array<int, 4> cases[] = {{1, 1, 2, 2},       {300, 200, 512, 256}, {1024, 1024, 1024, 1024},
                                        {1025, 4, 2048, 4}, {0, 0, 2, 2},         {2040, 1200, 2048, 2048}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << "x" << c[1]);
        // At least one pixel, so that even the empty picture has a source.
        const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(c[0] * c[1], 1) * 4), 7);
        const auto texture = create(0, c[0], c[1], pixels.data());
        EXPECT_EQ(texture->storageWidth(), c[2]);
        EXPECT_EQ(texture->storageHeight(), c[3]);
        // The size the object records and the size GL received are checked apart, since the
        // built-in colours show that the two can differ.
        const auto* image = gl().texture(texture->textureName());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, c[2]) << "uploaded at the storage size";
        EXPECT_EQ(image->height, c[3]);
    }
}

TEST_F(ComponentTexture, EdgeReplication)
{
    // The sink has to exist before the texture is created, as the size message is logged during
    // creation.
    CapturingSink sink;
    // 3 x 2: storage 4 x 2, the fourth pixel of each row repeats the third.
    const auto wide = create(0, 3, 2, numbered(3, 2).data());
    EXPECT_TRUE(sink.contains("CreateTexture {3, 2} => {4, 2}"));
    std::vector<std::uint8_t> image = wide->pixels();
    ASSERT_EQ(image.size(), 4u * 2u * 4u);
    EXPECT_EQ(pixelAt(image, 4, 0, 0), (Pixel{1, 10, 20, 200}));
    // Column 3 lies outside the picture. Repeating the edge there keeps linear filtering at the
    // border from mixing in a foreign colour.
    EXPECT_EQ(pixelAt(image, 4, 3, 0), (Pixel{3, 10, 20, 200}));
    // The last pixel of the second row is number 1 * 3 + 2 + 1 = 6, so a row repeats its own edge
    // and not that of the first.
    EXPECT_EQ(pixelAt(image, 4, 3, 1), (Pixel{6, 10, 20, 200}));
    // Four is GL's default alignment, so creating a texture leaves nothing behind that would upset
    // another upload.
    EXPECT_EQ(gl().pixelStore(GL_UNPACK_ALIGNMENT), 4);

    // 3 x 3: the fourth storage row repeats the third.
    image = create(0, 3, 3, numbered(3, 3).data())->pixels();
    ASSERT_EQ(image.size(), 4u * 4u * 4u);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(pixelAt(image, 4, x, 3), pixelAt(image, 4, x, 2)) << "x " << x;
    }
    // The corner lies outside in both directions and takes the last pixel, 3 * 3 = 9.
    EXPECT_EQ(pixelAt(image, 4, 3, 3), (Pixel{9, 10, 20, 200}));

    // A used size narrower than the source reads that much of each row;
    // a wider or taller one reads the source only as far as it goes.
    image = create(0, 3, 2, numbered(3, 2).data(), 2, 1)->pixels();
    // Two columns of one row are used, so the storage is 2 x 2 and its second row repeats the
    // first, giving pixel 2 in the corner. The source rows are still three pixels long.
    ASSERT_EQ(image.size(), 2u * 2u * 4u);
    EXPECT_EQ(pixelAt(image, 2, 1, 1), (Pixel{2, 10, 20, 200}));
    // A used size of 5 x 3 gives 8 x 4 storage. Columns from 3 and rows from 2 have no source, so
    // they repeat the edge, and the far corner holds the last source pixel, 6.
    image = create(0, 3, 2, numbered(3, 2).data(), 5, 3)->pixels();
    ASSERT_EQ(image.size(), 8u * 4u * 4u);
    EXPECT_EQ(pixelAt(image, 8, 7, 3), (Pixel{6, 10, 20, 200}));

    // One byte a pixel: (b, b, b, b), the rest of the storage transparent.
    const std::uint8_t bytes[] = {0, 128, 255};
    // This format does not repeat edges: the 255 at x = 2 is followed by zeros at x = 3 and in the
    // second row.
    image = create(1, 3, 1, bytes)->pixels();
    ASSERT_EQ(image.size(), 4u * 2u * 4u);
    EXPECT_EQ(pixelAt(image, 4, 0, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(image, 4, 1, 0), (Pixel{128, 128, 128, 128}));
    EXPECT_EQ(pixelAt(image, 4, 2, 0), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(image, 4, 3, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(image, 4, 0, 1), (Pixel{0, 0, 0, 0}));
}

TEST_F(ComponentTexture, SizesNameAndFlags)
{
    // The buffer fits the largest picture below, and the smaller ones read only its beginning.
    const std::vector<std::uint8_t> pixels(1280u * 960u * 4u, 1);
    auto texture = create(0, 1280, 960, pixels.data(), -1, -1, 640, 480);
    EXPECT_EQ(texture->width(), 1280);
    EXPECT_EQ(texture->height(), 960);
    // The nominal size is kept beside the used one and changes neither the used width nor the used
    // height.
    EXPECT_EQ(texture->nominalWidth(), 640);
    EXPECT_EQ(texture->nominalHeight(), 480);
    EXPECT_EQ(texture->name(), "pic");
    // Assigning drops the only reference to the 1280 x 960 texture, which matters for the count at
    // the end.
    texture = create(0, 10, 6, pixels.data());
    EXPECT_EQ(texture->nominalWidth(), 10) << "nominal = used = source";
    EXPECT_EQ(texture->nominalHeight(), 6);
    EXPECT_EQ(texture->filterMode, 0);
    EXPECT_EQ(texture->wrapMode, 0);

    // This overload returns the texture, takes the flags by value and leaves the used and nominal
    // sizes out.
    const auto named = krkrz::ComponentTexture::CreateTextureRO(0, 2, 2, pixels.data(), 1.5f, "face", 3);
    EXPECT_EQ(named->flags, 3);
    EXPECT_EQ(named->scale(), 1.5f);
    // The GL texture goes with the last reference.
    const std::uint32_t name = named->textureName();
    ASSERT_NE(gl().texture(name), nullptr);
    // Both textures once held by this variable are now gone and only the named one remains. The
    // count of 1 also needs every other texture to have been released, built-in colours included.
    texture.reset();
    const std::size_t live = gl().liveTextureCount();
    EXPECT_EQ(live, 1u);
}

TEST_F(ComponentTexture, OversizedPicturesAreRefused)
{
    CapturingSink sink;
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    // Sides beyond the image limit would overflow the storage arithmetic:
    // nothing is read from the (one-pixel) source.
    const std::array<int, 4> cases[] = {{32769, 1, -1, -1}, {1, 16385, -1, -1}, {1, 1, 40000, -1}, {1, 1, -1, -7}};
    // The first two cases exceed a source limit, 32768 across or 16384 down, by one. The third
    // passes a used width that is too large, and the fourth a negative used height other than the
    // -1 that means default.
    for (const auto& c : cases) {
        // Without clearing, the message of the previous case would satisfy the check for this one.
        sink.clear();
        const auto texture = create(0, c[0], c[1], pixel, c[2], c[3]);
        EXPECT_TRUE(sink.contains("<ComponentTexture::CreateTextureRO(pic)>"));
        const auto* image = gl().texture(texture->textureName());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, 4);
        // Four by four pixels of four bytes make the 64 zeros.
        EXPECT_EQ(image->pixels, std::vector<std::uint8_t>(64, 0)) << "the 4 x 4 transparent texture";
        // A refused picture reports a width of 0, whereas one whose upload failed keeps its
        // recorded size.
        EXPECT_EQ(texture->width(), 0);
    }
}

TEST_F(ComponentTexture, OutOfMemoryRetryThenTiny)
{
    CapturingSink sink;
    const std::vector<std::uint8_t> pixels = numbered(3, 2);
    // The first upload runs out: GL is finished and the upload made once more.
    gl().scriptError("glTexImage2D", GL_OUT_OF_MEMORY, 1);
    auto texture = create(0, 3, 2, pixels.data());
    // One scripted failure leaves two calls: the failed upload and the retry that succeeds.
    EXPECT_EQ(gl().countCalls("glTexImage2D"), 2u);
    EXPECT_EQ(gl().countCalls("glFinish"), 1u) << "this thread uploads, so it finishes GL";
    // The fallback texture is 4 wide as well, so this width alone does not prove that the picture
    // arrived; the call count and the missing error message do.
    EXPECT_EQ(gl().texture(texture->textureName())->width, 4);
    EXPECT_FALSE(sink.contains("-> error"));

    // Twice out of memory: logged, then the 4 x 4 transparent texture.
    gl().reset();
    // With two failures scripted, the upload and its retry both fail, and the third call carries
    // the fallback.
    gl().scriptError("glTexImage2D", GL_OUT_OF_MEMORY, 2);
    texture = create(0, 3, 2, pixels.data());
    EXPECT_EQ(gl().countCalls("glTexImage2D"), 3u);
    // The number in the message is the GL error code in hexadecimal.
    EXPECT_TRUE(sink.contains("glTexImage2D() -> error: GL_OUT_OF_MEMORY(505)"));
    const auto* image = gl().texture(texture->textureName());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 4);
    EXPECT_EQ(image->pixels, std::vector<std::uint8_t>(64, 0));
    // Quads built from this texture keep the size of the real picture, even though what they show
    // is transparent.
    EXPECT_EQ(texture->width(), 3) << "the recorded sizes stay";
    EXPECT_EQ(texture->storageWidth(), 4);

    // Another error: no retry, straight to the fallback.
    gl().reset();
    sink.clear();
    gl().scriptError("glTexImage2D", GL_INVALID_VALUE, 1);
    texture = create(0, 3, 2, pixels.data());
    // One failed upload and one for the fallback. Finishing GL is of use only when memory ran out,
    // hence no glFinish here.
    EXPECT_EQ(gl().countCalls("glTexImage2D"), 2u);
    EXPECT_EQ(gl().countCalls("glFinish"), 0u);
    EXPECT_TRUE(sink.contains("glTexImage2D() -> error: GL_INVALID_VALUE(501)"));
    EXPECT_EQ(gl().texture(texture->textureName())->width, 4);
}

TEST_F(ComponentTexture, PixelAllocationRetriesOnceAfterClearing)
{
    // The request is 8 GiB, twice what 32 bits can count, so the refusal does not depend on how
    // much memory the machine has.
    CapturingSink sink;
    // More than the allocator's 32-bit size field: refused both times.
    EXPECT_EQ(mirel::app::krkrz::zymMalloc(std::size_t{1} << 33), nullptr);
    EXPECT_TRUE(sink.contains("<zymMalloc> OlMemoryProvider::allocate(0) is failed."));
    // A small request after the failure shows that the allocator still works; the block goes back
    // through the matching zymFree.
    void* block = mirel::app::krkrz::zymMalloc(64);
    ASSERT_NE(block, nullptr);
    mirel::app::krkrz::zymFree(block);
}

TEST_F(ComponentTexture, BuiltInColoursFollowTheScreenUntilTerm)
{
    using mirel::app::krkrz::Renderer;
    // The window size comes first, because a built-in colour takes its size when it is made and
    // keeps it.
    Renderer::setWindowSize(1920, 1080);
    struct Case {
        std::shared_ptr<krkrz::ComponentTexture> (*make)();
        const char* name;
        Pixel colour;
    };
    const Case cases[] = {{&krkrz::ComponentTexture::makeBlack, "black", {0, 0, 0, 255}},
                          {&krkrz::ComponentTexture::makeWhite, "white", {255, 255, 255, 255}},
                          {&krkrz::ComponentTexture::makeRed, "red", {156, 1, 32, 255}},
                          {&krkrz::ComponentTexture::makeRed2, "red2", {255, 0, 0, 255}}};
    // The GL names are noted because the textures themselves are out of reach once the loop ends,
    // while the check after terminate still needs them.
    std::vector<std::uint32_t> names;
    for (const Case& c : cases) {
        const auto texture = c.make();
        EXPECT_EQ(texture->name(), c.name);
        EXPECT_EQ(texture, c.make()) << "one object per colour";
        // Each side is 120 more than the window's: 1920 + 120 = 2040 and 1080 + 120 = 1200. The
        // small window below gives 800 + 120 = 920 in the same way.
        EXPECT_EQ(texture->width(), 2040);
        EXPECT_EQ(texture->height(), 1200);
        EXPECT_EQ(texture->storageWidth(), 2048);
        EXPECT_EQ(texture->storageHeight(), 2048);
        // With this bit set a mesh measures the texture in window pixels, which suits a size
        // derived from the window.
        EXPECT_EQ(texture->flags & 1, 1);
        const auto* image = gl().texture(texture->textureName());
        ASSERT_NE(image, nullptr);
        // One flat colour needs no real storage, so the recorded 2048 x 2048 is not what GL holds.
        EXPECT_EQ(image->width, 2) << "the GL texture is 2 x 2";
        EXPECT_EQ(pixelAt(image->pixels, 2, 1, 1), c.colour) << c.name;
        names.push_back(texture->textureName());
    }
    // The local references are gone by now, so terminate drops the last ones and the GL textures
    // go with them.
    Renderer::terminate();
    for (const std::uint32_t name : names) {
        EXPECT_EQ(gl().texture(name), nullptr) << "released with the renderer";
    }
    Renderer::setWindowSize(800, 600);
    EXPECT_EQ(krkrz::ComponentTexture::makeBlack()->width(), 920) << "made anew at the screen size of the time";
    // The black texture was made after terminate and would otherwise stay alive into later tests,
    // where live textures are counted.
    krkrz::ComponentTexture::releaseBuiltIns();
}

TEST_F(ComponentTexture, BindingSetsOnlyTheModesAsked)
{
    const std::vector<std::uint8_t> pixels = numbered(2, 2);
    auto texture = create(0, 2, 2, pixels.data());
    const std::uint32_t name = texture->textureName();
    // Looks the texture up anew on each call, so it sees the current state. A parameter that was
    // never set reads -1, which tells untouched from set to some value.
    const auto parameter = [&](GLenum which) {
        const auto& parameters = gl().texture(name)->parameters;
        const auto found = parameters.find(which);
        return found == parameters.end() ? -1 : found->second;
    };
    // Both states are switched on beforehand so that the checks below prove that the bind turns
    // them off.
    gl().enable(GL_TEXTURE_GEN_S);
    gl().enable(GL_ALPHA_TEST);
    // The arguments after the name are texture unit, wrap mode and filter mode.
    RendererGL::bindTexture(name, 1, 2, 7);
    EXPECT_EQ(gl().boundTexture(1), name);
    EXPECT_TRUE(gl().isEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(gl().isEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(gl().isEnabled(GL_ALPHA_TEST));
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), -1) << "wrap 2 leaves wrapping alone";
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), -1) << "filter 7 leaves filtering alone";

    // Wrap 0 clamps to the edge and filter 1 samples nearest, now on unit 0.
    RendererGL::bindTexture(name, 0, 0, 1);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);

    // The wrap mode comes from the texture object, so changing the field takes effect at the next
    // bind and not before.
    texture->wrapMode = 1;
    RendererGL::bindComponentTexture(texture.get(), 0, 2);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST) << "flags bit 1 samples nearest";
    RendererGL::bindComponentTexture(texture.get(), 0, 1);
    // The texture's filter mode is still 0, which means linear, and it replaces the nearest filter
    // that the previous bind left on the GL texture.
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR) << "else the texture's own filter";

    // A null texture is a valid request: it unbinds the unit and switches texturing off.
    RendererGL::bindComponentTexture(nullptr, 0, 0);
    gl().markStateUnknown(); // the release reaches GL before other code draws
    EXPECT_EQ(gl().boundTexture(0), 0u);
    EXPECT_FALSE(gl().isEnabled(GL_TEXTURE_2D));
}

} // namespace
} // namespace dravel::test::kagtexture
