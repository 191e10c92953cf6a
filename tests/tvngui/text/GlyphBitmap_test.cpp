// Glyph bitmaps and their stroked effects from the Debian fonts, loaded into
// a one-worker creator; and the coverage normalisation on small rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "Fixtures.h"
#include "orlet/OlQID.h"
#include "tvn/gui/FontContext.h"
#include "tvn/gui/FontGlyph.h"
#include "tvn/gui/FontStyle.h"
#include "tvn/gui/GuiFontBitmap.h"
#include "tvn/gui/GuiFontCreator.h"

namespace glyph_bitmap_test {

using tvn::gui::FontContext;
using tvn::gui::FontGlyph;
using tvn::gui::FontStyle;
using tvn::gui::GuiFontBitmap;
using tvn::gui::GuiFontCreator;

constexpr const char* kLatinPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjkPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// Read in one go: the CJK file is large for a byte-wise read under the
// sanitizers.
std::vector<std::uint8_t> readFont(const char* path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    return bytes;
}

std::vector<std::uint8_t> normalised(std::vector<std::uint8_t> row)
{
    GuiFontBitmap bitmap;
    bitmap.buffer = row.data();
    bitmap.width = static_cast<std::int32_t>(row.size());
    bitmap.pitch = bitmap.width;
    bitmap.rows = 1;
    bitmap.normalize();
    return row;
}

TEST(GlyphBitmap, NormaliseTable)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> in;
        std::vector<std::uint8_t> out;
    };
    const Case cases[] = {
        // Already reaching 255: only the quarter-sine table.
        {"table", {0, 1, 2, 64, 128, 192, 254, 255}, {0, 1, 3, 97, 180, 236, 254, 255}},
        // Strongest 200: every non-zero value rises by 55 first, zeros stay.
        {"lifted", {0, 1, 100, 200, 0}, {0, 86, 208, 255, 0}},
        // Strongest 1: a one-bit mask becomes fully opaque.
        {"mask", {1, 0, 1}, {255, 0, 255}},
        {"empty", {0, 0, 0}, {0, 0, 0}},
        // Longer rows go by whole words: empty and solid words around mixed
        // ones, and a tail shorter than a word.
        {"words",
         {0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 1, 2, 64, 128, 192, 254, 255, 64, 0, 255},
         {0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 1, 3, 97, 180, 236, 254, 255, 97, 0, 255}},
        {"lifted words",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 100, 200, 0, 1, 100, 200, 100},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 86, 208, 255, 0, 86, 208, 255, 208}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalised(c.in), c.out) << c.what;
    }
}

// The fonts are loaded once for the suite: the CJK file is 19 MB. With one
// worker each font has a single face, so a case holds one context of a font
// at a time.
class GlyphRender : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        latinBytes_ = new std::vector<std::uint8_t>(readFont(kLatinPath));
        cjkBytes_ = new std::vector<std::uint8_t>(readFont(kCjkPath));
        creator_ = new GuiFontCreator(1);
        creator_->initialize();
        creator_->loadFontFromMemory(latin(), latinBytes_->data(), latinBytes_->size(), kLatinPath);
        creator_->loadFontFromMemory(cjk(), cjkBytes_->data(), cjkBytes_->size(), kCjkPath);
    }
    static void TearDownTestSuite()
    {
        delete creator_;
        delete cjkBytes_;
        delete latinBytes_;
        creator_ = nullptr;
        cjkBytes_ = nullptr;
        latinBytes_ = nullptr;
    }

    static orlet::OlQID latin() { return orlet::OlQID("latin"); }
    static orlet::OlQID cjk() { return orlet::OlQID("cjk"); }

    static FontStyle style(const orlet::OlQID& font, const orlet::OlQID& sub, std::int32_t size,
                           std::uint32_t flags = 0)
    {
        FontStyle s;
        s.assign(font, sub, size, false, flags, 0, 0, 0, 0, 0);
        return s;
    }

    // What a callback saw, copied out of FreeType's buffer.
    struct Seen {
        std::int32_t width = -1;
        std::int32_t rows = -1;
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::uint8_t strongest = 0;
    };
    static FontGlyph::Callback keep(Seen& seen)
    {
        return [&seen](GuiFontBitmap* bitmap) {
            seen.width = bitmap->width;
            seen.rows = bitmap->rows;
            seen.left = bitmap->left;
            seen.top = bitmap->top;
            const std::size_t count = std::size_t(bitmap->width) * std::size_t(bitmap->rows);
            seen.strongest = count > 0 ? *std::max_element(bitmap->buffer, bitmap->buffer + count) : 0;
            return true;
        };
    }

    static GuiFontCreator& creator() { return *creator_; }

private:
    static inline std::vector<std::uint8_t>* latinBytes_ = nullptr;
    static inline std::vector<std::uint8_t>* cjkBytes_ = nullptr;
    static inline GuiFontCreator* creator_ = nullptr;
};

// Each effect is the glyph grown by its radius on every side; the radius is
// cut to whole 26.6 units, so 0.5 px still strokes.
TEST_F(GlyphRender, EffectGrowsGlyphByRadius)
{
    struct Case {
        float radius;
        std::int32_t minGrowth;
        std::int32_t maxGrowth;
    };
    const Case cases[] = {{0.5f, 1, 2}, {2.0f, 3, 5}, {4.0f, 7, 9}};
    const FontStyle s = style(latin(), orlet::OlQID(), 32);
    FontContext context(creator(), s);
    for (const Case& c : cases) {
        FontGlyph glyph(context, 'A', false);
        Seen effect;
        Seen plain;
        ASSERT_TRUE(glyph.renderEffect("outline", keep(effect), c.radius)) << c.radius;
        ASSERT_TRUE(glyph.render(keep(plain)));
        EXPECT_EQ(plain.strongest, 255);
        EXPECT_EQ(effect.strongest, 255);
        EXPECT_GE(effect.width - plain.width, c.minGrowth) << c.radius;
        EXPECT_LE(effect.width - plain.width, c.maxGrowth) << c.radius;
        EXPECT_GE(effect.rows - plain.rows, c.minGrowth) << c.radius;
        EXPECT_LE(effect.rows - plain.rows, c.maxGrowth) << c.radius;
        EXPECT_LT(effect.left, plain.left) << c.radius;
        EXPECT_GT(effect.top, plain.top) << c.radius;
    }
}

TEST_F(GlyphRender, RefusedOrUncalledBitmapsAreLogged)
{
    dravel::test::CapturingSink sink;
    const FontStyle s = style(latin(), orlet::OlQID(), 24);
    FontContext context(creator(), s);
    {
        FontGlyph glyph(context, 'A', false);
        EXPECT_FALSE(glyph.renderEffect("dropshadow", nullptr, 2.0f));
        EXPECT_FALSE(glyph.renderEffect(
            "blur", [](GuiFontBitmap*) { return false; }, 2.0f));
        EXPECT_FALSE(glyph.render(nullptr));
    }
    // Strokes need the outline: once rendered, the slot holds a bitmap.
    FontGlyph rendered(context, 'B', false);
    Seen seen;
    ASSERT_TRUE(rendered.render(keep(seen)));
    EXPECT_FALSE(rendered.renderEffect("outlineBack", keep(seen), 2.0f));

    EXPECT_TRUE(sink.contains("[tvngui] dropshadow error code:0 character:41"));
    EXPECT_TRUE(sink.contains("[tvngui] blur error code:0 character:41"));
    EXPECT_TRUE(sink.contains("[tvngui] normal error code:0 character:41"));
    // FreeType's invalid-argument error: a bitmap has no border to stroke.
    EXPECT_TRUE(sink.contains("[tvngui] outlineBack error code:6 character:42"));
}

TEST_F(GlyphRender, SubFontFillsMissingCharacters)
{
    {
        const FontStyle withSub = style(latin(), cjk(), 32);
        FontContext context(creator(), withSub);
        ASSERT_NE(context.getMainFace(), nullptr);
        ASSERT_NE(context.getSubFace(), nullptr);
        struct Case {
            std::uint32_t character;
            bool fromSub;
            bool hasGlyph;
        };
        // U+0378 is unassigned: in neither font, so the sub font's glyph 0.
        const Case cases[] = {{'A', false, true}, {0x3042, true, true}, {0x0378, true, false}};
        for (const Case& c : cases) {
            FontGlyph glyph(context, c.character, false);
            EXPECT_TRUE(glyph.isLoaded()) << std::hex << c.character;
            EXPECT_EQ(glyph.isFromSubFace(), c.fromSub) << std::hex << c.character;
            EXPECT_EQ(glyph.getGlyphIndex() != 0, c.hasGlyph) << std::hex << c.character;
        }
    }

    // Without a sub font the main font's glyph 0 is drawn.
    const FontStyle alone = style(latin(), orlet::OlQID(), 32);
    FontContext aloneContext(creator(), alone);
    FontGlyph missing(aloneContext, 0x3042, false);
    EXPECT_TRUE(missing.isLoaded());
    EXPECT_FALSE(missing.isFromSubFace());
    EXPECT_EQ(missing.getGlyphIndex(), 0u);
}

TEST_F(GlyphRender, BoldAndItalicWidenTheGlyph)
{
    const auto widthOf = [](std::uint32_t flags, bool italic) {
        const FontStyle s = style(latin(), orlet::OlQID(), 48, flags);
        FontContext context(creator(), s);
        FontGlyph glyph(context, 'l', italic);
        Seen seen;
        EXPECT_TRUE(glyph.render(keep(seen)));
        return seen.width;
    };
    const std::int32_t regular = widthOf(0, false);
    EXPECT_GT(widthOf(FontStyle::kBold, false), regular);
    const std::int32_t slanted = widthOf(FontStyle::kItalic, false);
    EXPECT_GT(slanted, regular);
    // The constructor's flag alone slants the same way.
    EXPECT_EQ(widthOf(0, true), slanted);
    EXPECT_GT(widthOf(FontStyle::kBold | FontStyle::kItalic, false), slanted);
}

TEST_F(GlyphRender, LoadFlagsAndIndexOverride)
{
    FontStyle s = style(latin(), orlet::OlQID(), 24);
    {
        FontContext autoHinted(creator(), s);
        EXPECT_EQ(autoHinted.getLoadFlags(), 32);
    }
    s.nativeHinting = true;
    FontContext context(creator(), s);
    EXPECT_EQ(context.getLoadFlags(), 8);
    const std::uint32_t indexOfB = FT_Get_Char_Index(context.getMainFace(), 'B');
    std::uint32_t askedFor = 0;
    context.setGlyphIndexOverride([&](std::uint32_t character, std::uint32_t index) {
        askedFor = character;
        return index == 0 ? indexOfB : index;
    });
    FontGlyph glyph(context, 0x3042, false);
    EXPECT_EQ(askedFor, 0x3042u);
    EXPECT_EQ(glyph.getGlyphIndex(), indexOfB);
}

TEST_F(GlyphRender, UnknownFontDrawsNothing)
{
    dravel::test::CapturingSink sink;
    const FontStyle s = style(orlet::OlQID("nofont"), orlet::OlQID(), 24);
    FontContext context(creator(), s);
    EXPECT_EQ(context.getMainFace(), nullptr);
    FontGlyph glyph(context, 'A', false);
    EXPECT_FALSE(glyph.isLoaded());
    Seen seen;
    EXPECT_FALSE(glyph.render(keep(seen)));
    EXPECT_EQ(seen.width, -1);
    EXPECT_TRUE(sink.contains("[tvngui] normal error code:"));
}

// A bitmap font gives one bit a pixel, eight pixels to a byte; the callback
// still gets a byte a pixel, full coverage where a bit is set.
TEST(GlyphBitmap, BitmapStrikeBecomesByteCoverage)
{
    const std::vector<std::uint8_t> bytes = readFont(dravel::test::fixturePath("gui/fonts/mono8.bdf").c_str());
    GuiFontCreator creator(1);
    creator.initialize();
    ASSERT_TRUE(creator.loadFontFromMemory(orlet::OlQID("mono"), bytes.data(), bytes.size(), "mono8.bdf"));
    FontStyle s;
    s.assign(orlet::OlQID("mono"), orlet::OlQID(), 8, false, 0, 0, 0, 0, 0, 0);
    std::vector<std::uint8_t> pixels;
    {
        FontContext context(creator, s);
        FontGlyph glyph(context, 'A', false);
        ASSERT_TRUE(glyph.render([&pixels](GuiFontBitmap* bitmap) {
            EXPECT_EQ(bitmap->width, 8);
            EXPECT_EQ(bitmap->rows, 8);
            EXPECT_EQ(bitmap->pitch, 8);
            pixels.assign(bitmap->buffer, bitmap->buffer + std::size_t(bitmap->width) * std::size_t(bitmap->rows));
            return true;
        }));
    }
    ASSERT_EQ(pixels.size(), 64u);
    // Rows 0x18 and 0x7E of the fixture.
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 8),
              (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 0, 0, 0}));
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin() + 32, pixels.begin() + 40),
              (std::vector<std::uint8_t>{0, 255, 255, 255, 255, 255, 255, 0}));
    creator.terminate();
}

} // namespace glyph_bitmap_test
