// Executing one load: language variants, developer overrides, loose
// scripts, pack reads, and decoding with its scaling rules.
#include <gtest/gtest.h>

#include <cstring>

#include "CapturingSink.h"
#include "DecoderTestImages.h"
#include "LoaderTestData.h"
#include "game/app/loader/Loader.h"

namespace {

using mirel::app::loader::FileImage;
using mirel::app::loader::LoadCommand;
using mirel::app::loader::Loader;
using mirel::app::loader::test::GameData;
using mirel::app::loader::test::PackedFile;
namespace env = mirel::app::loader::environment;

// Builds the command for one load. The flag bits used below are 0x01 to decode, 0x02 for quarter
// size, 0x04 to flip the rows and 0x08 to blur. Each copy stops one byte short of its array, so a
// longer text is cut and the last byte is left untouched.
LoadCommand command(const char* name, std::int32_t flags, const char* hint = "layer")
{
    LoadCommand c;
    std::strncpy(c.resname, name, sizeof(c.resname) - 1);
    std::strncpy(c.hint, hint, sizeof(c.hint) - 1);
    c.id = 1;
    c.flags = flags;
    return c;
}

// Takes exactly `size` bytes, so zero bytes counted in the size show up in a comparison instead of
// ending the string.
std::string content(const FileImage& image)
{
    return std::string(reinterpret_cast<const char*>(image.data.get()), static_cast<std::size_t>(image.size));
}

// An RGBA PNG whose pixel (x, y) is {x, y, 7, 255}.
std::string gradientPng(std::uint32_t width, std::uint32_t height)
{
    mirel::app::loader::test::PngDescription png;
    png.width = width;
    png.height = height;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Stored values wrap at 256, so in a 5000 pixel wide image x = 256 gives 0 again.
            // ScalingRules compares only sizes and scales; the pixel checks use a 3 x 5 image.
            png.rows.insert(png.rows.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
        }
    }
    const auto bytes = mirel::app::loader::test::encodePng(png);
    return std::string(bytes.begin(), bytes.end());
}

class LoaderExecute : public ::testing::Test {
protected:
    // Call this after the test has written its packs and loose files, because the database is
    // built here from what is on disk.
    std::unique_ptr<Loader> makeLoader()
    {
        auto loader = std::make_unique<Loader>();
        loader->buildFileDatabase();
        return loader;
    }

    GameData data_;
};

TEST_F(LoaderExecute, LanguageVariantOfWebp)
{
    data_.writePack("img", {{"bg", "webp", "base"},
                            {"bg_us", "webp", "english"},
                            {"cg", "webp", "cg"},
                            {"ui", "png", "png"},
                            {"ui_us", "png", "png us"}});
    auto loader = makeLoader();

    dravel::fw::setLanguage(1);
    auto image = loader->executeLoad(command("bg.webp", 0));
    ASSERT_TRUE(image);
    EXPECT_STREQ(image->name, "bg_us.webp");
    // 7 is the length of "english"; the base entry would give 4. The bytes come from the variant,
    // not just the name.
    EXPECT_EQ(image->fileSize, 7);
    EXPECT_STREQ(loader->executeLoad(command("cg.webp", 0))->name, "cg.webp") << "falls back without a variant";
    EXPECT_STREQ(loader->executeLoad(command("ui.png", 0))->name, "ui.png") << "png never has a variant";

    // Language 9 looks for a _ck variant and falls back to the plain name. Language 0 below takes
    // the plain name although bg_us exists.
    dravel::fw::setLanguage(9);
    EXPECT_STREQ(loader->executeLoad(command("bg.webp", 0))->name, "bg.webp") << "no _ck variant present";
    dravel::fw::setLanguage(0);
    EXPECT_STREQ(loader->executeLoad(command("bg.webp", 0x02))->name, "bg.webp");
}

TEST_F(LoaderExecute, DebugOverrideWinsAndTakesEntryScale)
{
    // The scale cell is inverted on load: 0.5 becomes 1 / 0.5 = 2.0. The override replaces the
    // bytes, but scale and image flags still come from this entry.
    data_.writePack("img", {{"bg", "txt", "packed", "0.5"}});
    data_.writeData("debug/resource/bg.txt", "override");
    auto loader = makeLoader();
    auto image = loader->executeLoad(command("bg.txt", 0));
    ASSERT_TRUE(image);
    // This string is built up to the first zero byte, so the check also needs a terminator after
    // the 8 bytes that `size` counts.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image->data.get())), "override");
    EXPECT_EQ(image->size, 8);
    EXPECT_EQ(image->scale, 2.0f);
    EXPECT_TRUE(image->imageFlagA);
    EXPECT_TRUE(image->imageFlagB);
}

TEST_F(LoaderExecute, LooseScriptWinsOverPack)
{
    data_.writePack("img", {{"scene", "ks", "packed script"}});
    data_.writeData("root/data/kag/scene.ks", "loose");
    data_.writeData("kag/dev.ks", "developer copy");
    auto loader = makeLoader();

    auto image = loader->executeLoad(command("scene.ks", 0, "scenario"));
    ASSERT_TRUE(image);
    // For a loose script the 16 zero bytes after the text count in `size`, here 5 + 16 = 21, while
    // `fileSize` stays 5.
    EXPECT_EQ(content(*image), std::string("loose") + std::string(16, '\0'));
    EXPECT_EQ(image->fileSize, 5);
    EXPECT_EQ(image->scale, 1.0f);
    EXPECT_FALSE(image->imageFlagB) << "loose files carry no entry flags";

    // dev.ks has neither a pack entry nor a copy under /root/data/kag/, so this load can succeed
    // only through the /kag/ folder.
    EXPECT_TRUE(loader->executeLoad(command("dev.ks", 0, "scenario")));
    env::setDeveloperSupport(false);
    dravel::test::CapturingSink sink;
    EXPECT_FALSE(loader->executeLoad(command("dev.ks", 0, "scenario"))) << "/kag/ is a developer folder";
    EXPECT_FALSE(sink.contains(data_.dataPath() + "/kag/dev.ks")) << "only /root/data/kag/ is tried";
    EXPECT_TRUE(sink.contains("/root/data/kag/dev.ks"));
}

TEST_F(LoaderExecute, PackEntryWithTrailingZerosAndCache)
{
    // The "pad" entry comes first so that "text" doesn't start at offset 0; a read that ignored
    // the entry's offset would return bytes of "xxxx".
    data_.writePack("img", {{"pad", "bin", "xxxx"}, {"text", "txt", "hello", "1", "0"}});
    auto loader = makeLoader();
    auto image = loader->executeLoad(command("text.txt", 0));
    ASSERT_TRUE(image);
    EXPECT_EQ(content(*image), "hello");
    // Unlike the loose script, the 16 zeros lie behind the 5 bytes counted in `size`. They are
    // still part of the buffer and may be read.
    EXPECT_EQ(std::memcmp(image->data.get() + 5, std::string(16, '\0').data(), 16), 0);
    EXPECT_EQ(loader->getImageCache().count(), 1);
}

TEST_F(LoaderExecute, PrologueFileBypassesCache)
{
    data_.writePack("img", {{"op", "txt", "packed"}});
    data_.writeData("root/data/prologue/op.txt", "prologue!");
    auto loader = makeLoader();
    auto image = loader->executeLoad(command("op.txt", 0));
    ASSERT_TRUE(image);
    EXPECT_EQ(content(*image), "prologue!");
    // The two sizes differ on purpose: `size` follows the 9 bytes read from the prologue file,
    // `fileSize` the 6 bytes of "packed" in the pack.
    EXPECT_EQ(image->fileSize, 6) << "the entry's size";
    EXPECT_EQ(loader->getImageCache().count(), 0);
}

TEST_F(LoaderExecute, ShortPackReadFails)
{
    data_.writePack("img", {{"cut", "bin", "12345678"}});
    // Replaces the pack's data after its entry was written, so the entry promises 8 bytes and the
    // file holds 4. The logged ret=4 is the count actually read, and the failed image must not
    // reach the cache.
    data_.writeData("pack/img.dat", "1234");
    auto loader = makeLoader();
    dravel::test::CapturingSink sink;
    EXPECT_FALSE(loader->executeLoad(command("cut.bin", 0)));
    EXPECT_TRUE(sink.contains("file check error(ret=4)"));
    EXPECT_EQ(loader->getImageCache().count(), 0);
}

TEST_F(LoaderExecute, NotFoundByHint)
{
    data_.writePack("img", {});
    auto loader = makeLoader();
    struct Case {
        const char* hint;
        const char* line;
        bool asserts;
    };
    // The hint decides how loud a missing file is: a warning for "flowchart", a line of its own
    // for "savethumb", an error with an assertion for "layer". The expected texts stop at the
    // colon so that they don't depend on a source line number.
    const Case cases[] = {
        {"flowchart", "[warn][Loader_execute.cpp:", false},
        {"savethumb", "saveload thumbnail <no.png> not found.", false},
        {"layer", "[error][Loader_execute.cpp:", true},
    };
    for (const Case& c : cases) {
        dravel::test::CapturingSink sink;
        EXPECT_FALSE(loader->executeLoad(command("no.png", 1, c.hint)));
        EXPECT_TRUE(sink.contains(c.line)) << c.hint;
        EXPECT_EQ(sink.contains("<mirel assertion failed>"), c.asserts) << c.hint;
    }
}

TEST_F(LoaderExecute, ScalingRules)
{
    struct Case {
        const char* what;
        std::int32_t flags;
        const char* memoryText;
        std::int32_t divide;
        bool limit;
        const char* name;
        std::uint32_t width, height;
        const char* scaleCell;
        std::int32_t outWidth, outHeight;
        float scale;
    };
    // With the limit, 5000 x 10 shrinks by 4096 / 5000 = 0.8192, so the height 8.192 becomes 8 and
    // the scale 1 / 0.8192. Under the quarter flag 8192 x 16 is first limited to 4096 x 8 and then
    // quartered to 1024 x 2, giving 2 * 4 = 8. The divisor replaces the quarter: 64 becomes 32,
    // not 16 or 8. An entry's scale cell changes the reported scale but not the pixels.
    const Case cases[] = {
        {"no scaling", 1, "8192MB", 0, false, "a.png", 64, 64, "1", 64, 64, 1.0f},
        {"entry scale cell", 1, "8192MB", 0, false, "a.png", 64, 64, "0.5", 64, 64, 2.0f},
        {"quarter flag", 3, "8192MB", 0, false, "a.png", 64, 64, "1", 16, 16, 4.0f},
        {"small memory", 1, "2048MB", 0, false, "a.png", 64, 64, "1", 32, 32, 2.0f},
        {"divisor wins over quarter", 3, "2048MB", 1, false, "a.png", 64, 64, "1", 32, 32, 2.0f},
        {"large-image limit", 1, "8192MB", 0, true, "a.png", 5000, 10, "1", 4096, 8, 1.0f / 0.8192f},
        {"limit under quarter", 3, "8192MB", 0, true, "a.png", 8192, 16, "1", 1024, 2, 8.0f},
        {"halved scene image", 1, "8192MB", 0, false, "csラストep04(雲03)_b.png", 64, 64, "1", 32, 32, 2.0f},
        {"not decoded without the flag", 2, "2048MB", 0, false, "a.png", 64, 64, "0.5", 0, 0, 2.0f},
    };
    for (const Case& c : cases) {
        GameData data;
        const std::string name(c.name);
        data.writePack("img", {{name.substr(0, name.rfind('.')), "png", gradientPng(c.width, c.height), c.scaleCell}});
        // These settings outlive one load, so each case sets all three and nothing carries over
        // from the case before.
        env::setPhysicalMemoryText(c.memoryText);
        env::setResolutionDivide(c.divide);
        env::setLargeImageLimit(c.limit);
        auto loader = makeLoader();
        auto image = loader->executeLoad(command(c.name, c.flags));
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(image->width, c.outWidth) << c.what;
        EXPECT_EQ(image->height, c.outHeight) << c.what;
        EXPECT_FLOAT_EQ(image->scale, c.scale) << c.what;
        // An undecoded image reports 0 x 0 and keeps its encoded bytes, so width * height * 4
        // holds only for decoded RGBA pixels.
        if (c.outWidth > 0) {
            EXPECT_EQ(image->size, c.outWidth * c.outHeight * 4) << c.what;
        }
    }
}

TEST_F(LoaderExecute, FlipRowsAndBlur)
{
    data_.writePack("img", {{"g", "png", gradientPng(3, 5)}});
    auto loader = makeLoader();
    auto flipped = loader->executeLoad(command("g.png", 0x05));
    ASSERT_TRUE(flipped);
    ASSERT_EQ(flipped->height, 5);
    // A row is 3 * 4 = 12 bytes. Index 4 + 1 is the green byte of the second pixel, which holds
    // the source y.
    const std::uint8_t* pixels = flipped->data.get();
    EXPECT_EQ(pixels[0 * 12 + 4 + 1], 4) << "first row holds the last source row";
    EXPECT_EQ(pixels[4 * 12 + 4 + 1], 0) << "last row holds the first source row";

    auto blurred = loader->executeLoad(command("g.png", 0x09));
    ASSERT_TRUE(blurred);
    // Corner: only 121/256 of the weights fall inside, so 7 becomes 3.
    EXPECT_EQ(blurred->data.get()[2], 3);
    // Alpha isn't darkened at the border like the colours: weighted the same way, 255 * 121 / 256
    // would give about 120.
    EXPECT_EQ(blurred->data.get()[3], 255);
}

} // namespace
