// Story-text fonts and glyph meshes: DejaVu Sans through the KAG service's
// font creator, on the null GL backend.
#include "game/app/krkrz/text/FreeTypeFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../KagResourceFolder.h"
#include "../Renderer/NullGlTest.h"
#include "game/app/krkrz/text/FreeTypeFontGroup.h"
#include "game/app/krkrz/text/FreeTypeFontMesh.h"
#include "game/app/krkrz/text/GlyphAtlas.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "tvn/gui/FontContext.h"
#include "tvn/gui/FontGlyph.h"
#include "tvn/gui/FontStyle.h"
#include "tvn/gui/GuiFontBitmap.h"
#include "tvn/gui/GuiFontCreator.h"

namespace dravel::test {
namespace {

using mirel::app::krkrz::FreeTypeFontGroup;
using mirel::app::krkrz::FreeTypeFontGroupContainer;
using mirel::app::krkrz::GlyphAtlasPage;
using mirel::app::krkrz::GlyphComponentMesh;
using mirel::app::krkrz::KAGService;
namespace atlas = mirel::app::krkrz::GlyphAtlas;
namespace krkrz = mirel::app::krkrz;

// The rendering tests need this font installed at this path; startFonts fails the test if it
// cannot be loaded.
constexpr char kDejaVuFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char kDejaVuLabel[] = "DejaVuSans.ttf";
// Glyph quads are in clip space, which is 2 units wide. A glyph of w pixels centred on 0 therefore
// reaches from -w/1280 to w/1280, and the expected positions below divide by the screen size
// without a factor of 2.
constexpr std::int32_t kFontScreenWidth = 1280;
constexpr std::int32_t kFontScreenHeight = 720;

// Opened as binary so that no byte is translated. A file that cannot be opened gives an empty
// string and no error.
std::string fontFileBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FreeTypeFont : public NullGlTest {
protected:
    void SetUp() override
    {
        NullGlTest::SetUp();
        // The atlas is global and hands out cells in order of first use. Tests name cells by
        // number, so each must start with an empty atlas.
        atlas::clear();
    }
    void TearDown() override
    {
        atlas::clear();
        // Tests that never called startFonts have no creator to stop. The fixture's own reference
        // is given up before the service is told to stop.
        if (creator_ != nullptr) {
            creator_.reset();
            KAGService::instance().stopFontCreator();
        }
        NullGlTest::TearDown();
    }

    // The KAG service's font creator with DejaVu Sans registered under its
    // file name, for the cases that render.
    void startFonts()
    {
        KAGService::instance().startFontCreator();
        creator_ = KAGService::instance().fontCreator();
        // A failed assertion leaves this helper and not the test that called it. creator_ is
        // already set by then, so TearDown still stops the service.
        ASSERT_TRUE(creator_->loadFont(orlet::OlQID(kDejaVuLabel), kDejaVuFile));
    }

    // Makes a new font object on each call, while atlas pages are found by pixel size alone.
    // Without startFonts the creator passed on is null.
    std::shared_ptr<krkrz::FreeTypeFont> font(std::int32_t size) const
    {
        return std::make_shared<krkrz::FreeTypeFont>(creator_, kDejaVuLabel, kFontScreenWidth, kFontScreenHeight, size);
    }

    std::shared_ptr<tvn::gui::GuiFontCreator> creator_;
};

TEST_F(FreeTypeFont, GlyphPictureEdgeFringe)
{
    // A coverage of two rows of two pixels in a picture three pixels wide
    // and three high, which starts out marked 0xAB everywhere.
    std::array<std::uint8_t, 3 * 3 * 4> rgba{};
    // Row by row: full and half in the first row, none and half in the second. The rows are two
    // bytes long while the picture's are three pixels, so mixing up the two widths would shift the
    // second row.
    const std::uint8_t coverage[] = {255, 128, 0, 128};
    struct Case {
        std::uint32_t color;
        std::array<std::uint8_t, 4> full, half;
    };
    // The lowest byte of the colour is red. Alpha is the coverage, and the edge colour fills what
    // coverage leaves open: for 0xFF8000 at coverage 128, red is 128 + 0, green 128 + 128 * 127 /
    // 255 = 191 and blue 128 + 127 = 255. At full coverage the pixel is white whatever the edge
    // colour.
    const Case cases[] = {
        {0x000000, {255, 255, 255, 255}, {128, 128, 128, 128}},
        {0x0000FF, {255, 255, 255, 255}, {255, 128, 128, 128}}, // a red fringe
        {0xFF8000, {255, 255, 255, 255}, {128, 191, 255, 128}},
    };
    const std::array<std::uint8_t, 4> clear{};
    const auto pixel = [&rgba](std::size_t x, std::size_t y) {
        std::array<std::uint8_t, 4> out{};
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>((y * 3 + x) * 4), 4, out.begin());
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.color);
        // With the marker in every byte, a pixel that reads as zero later was really written, not
        // just left alone.
        rgba.fill(0xAB);
        mirel::app::krkrz::paintGlyphPicture(rgba.data(), 3, 3, coverage, 2, 2, c.color);
        EXPECT_EQ(pixel(0, 0), c.full);
        EXPECT_EQ(pixel(1, 0), c.half);
        EXPECT_EQ(pixel(2, 0), clear) << "past the coverage's width";
        EXPECT_EQ(pixel(0, 1), clear) << "zero coverage";
        EXPECT_EQ(pixel(1, 1), c.half) << "the second row starts one picture row on";
        for (std::size_t x = 0; x < 3; ++x) {
            EXPECT_EQ(pixel(x, 2), clear) << "the row below the coverage, pixel " << x;
        }
    }
    // Coverage rows below the picture are dropped.
    rgba.fill(0xAB);
    // The picture is now declared one row high, but the buffer behind it still has three rows. A
    // write of the second coverage row would land in the marked bytes and be seen.
    mirel::app::krkrz::paintGlyphPicture(rgba.data(), 3, 1, coverage, 2, 2, 0);
    EXPECT_EQ(pixel(1, 0), (std::array<std::uint8_t, 4>{128, 128, 128, 128}));
    EXPECT_EQ(pixel(0, 1), (std::array<std::uint8_t, 4>{0xAB, 0xAB, 0xAB, 0xAB})) << "outside the picture";
}

TEST_F(FreeTypeFont, MarginByPixelSize)
{
    // The margin does not grow evenly with the size: 30 to 50 share 12, and size 0 still gets 10.
    // Tests further down count on 10 for size 24 and 12 for size 30.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{24, 10}, {30, 12}, {45, 12}, {50, 12}, {70, 14}, {0, 10}};
    for (const auto& [size, margin] : cases) {
        EXPECT_EQ(mirel::app::krkrz::glyphMargin(size), margin) << size;
    }
}

TEST_F(FreeTypeFont, MainFamilyQuoteGlyphs)
{
    // Each row holds the character, the glyph index found and the index to use. An index is
    // replaced when character and index both match: 108 becomes 672 for the left quote U+201C but
    // stays 108 for the right quote U+201D.
    const std::array<std::array<std::uint32_t, 3>, 5> cases{{
        {0x201C, 108, 672},
        {0x201D, 122, 673},
        {0x201C, 122, 122},
        {0x201D, 108, 108},
        {'A', 108, 108},
    }};
    for (const auto& c : cases) {
        EXPECT_EQ(mirel::app::krkrz::mainFamilyGlyphIndex(c[0], c[1]), c[2]) << std::hex << c[0] << " " << c[1];
    }
}

TEST_F(FreeTypeFont, SameFileSizeScreenShared)
{
    startFonts();
    kag::KagResourceFolder root;
    // A copy under another name, so that the group has to find and load the file itself; the
    // creator knows just the label registered by startFonts.
    root.write("gui/font/copy.ttf", fontFileBytes(kDejaVuFile));

    FreeTypeFontGroupContainer container;
    const auto group = container.group("text");
    EXPECT_EQ(group->label(), "text");
    EXPECT_EQ(container.group("text"), group);
    EXPECT_NE(container.group("ruby"), group);
    // Asking for "text" twice made one group, so "text" and "ruby" are two.
    EXPECT_EQ(container.size(), 2u);

    auto first = group->getFont("copy.ttf", 1280, 720, 30, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(creator_->hasFont(orlet::OlQID("copy.ttf"))) << "loaded from the KAG root's font folder";
    EXPECT_EQ(first->pixelSize(), 30);
    EXPECT_EQ(first->screenWidth(), 1280);
    EXPECT_EQ(first->flag(), 0);
    // The last argument is the slot of the group that takes the font. The same file, screen and
    // size in slot 2 gives the font already in slot 0, not a second one.
    EXPECT_EQ(group->getFont("copy.ttf", 1280, 720, 30, 2), first);
    EXPECT_EQ(group->font(2), first);
    EXPECT_EQ(group->font(1), nullptr);
    // Slots run from 0 to 2, so slot 3 is refused even though a matching font exists.
    EXPECT_EQ(group->getFont("copy.ttf", 1280, 720, 30, 3), nullptr);

    // Another size, screen or file is another font.
    auto ruby = group->getFont("copy.ttf", 1280, 720, 15, 1);
    EXPECT_NE(ruby, first);
    // This and the next request also go to slot 1 and push the size-15 font out of the group. From
    // here on `ruby` is what keeps it alive.
    EXPECT_NE(group->getFont("copy.ttf", 1920, 1080, 30, 1), first);
    EXPECT_NE(group->getFont(kDejaVuLabel, 1280, 720, 30, 1), first);

    // The file stays registered while any of its sizes lives.
    group->getFont("other.ttf", 1280, 720, 30, 0);
    // The line before took slot 0 and this one takes slot 2, the two places that held the first
    // font. The use count of 1 confirms that the local pointer is its last owner.
    group->getFont("other.ttf", 1280, 720, 30, 2);
    ASSERT_EQ(first.use_count(), 1);
    const orlet::OlQID id("copy.ttf");
    // A weak pointer can tell that the font is really destroyed on reset, which would fail if the
    // container kept a hidden owner.
    const std::weak_ptr<krkrz::FreeTypeFont> firstAlive = first;
    first.reset();
    EXPECT_TRUE(firstAlive.expired());
    EXPECT_TRUE(creator_->hasFont(id)) << "the size-15 font still uses it";
    // The last font made from "copy.ttf" goes, and the file's registration with it. The fonts
    // still in the group use other files.
    ruby.reset();
    EXPECT_FALSE(creator_->hasFont(id));

    // Names too long for an id are told apart by the whole name.
    EXPECT_EQ(krkrz::FreeTypeFont::fontId("copy.ttf"), orlet::OlQID("copy.ttf"));
    EXPECT_NE(krkrz::FreeTypeFont::fontId("fixture_cjk_sans.ttc"), krkrz::FreeTypeFont::fontId("fixture_cjk_sans.ttf"));

    // A name the resource check refuses loads nothing.
    group->getFont("../copy.ttf", 1280, 720, 30, 0);
    EXPECT_FALSE(creator_->hasFont(orlet::OlQID("../copy.ttf")));
}

TEST_F(FreeTypeFont, AtlasGlyphQuadAndMetrics)
{
    startFonts();
    const auto dejavu = font(24);
    const auto plain = dejavu->createGlyphMesh('A', 0, 1, 0, 0);
    // The same character with style 1. It must not reuse the plain picture, so it takes the second
    // cell of the page.
    const auto styled = dejavu->createGlyphMesh('A', 1, 1, 0, 0);
    ASSERT_NE(plain, nullptr);
    // The mesh has no texture of its own; its coordinates point into the page of its pixel size.
    EXPECT_FALSE(plain->isRendered());
    EXPECT_EQ(plain->getTexture(0), nullptr) << "drawn with the page texture";
    EXPECT_EQ(plain->code(), 'A');
    EXPECT_EQ(plain->pixelSize(), 24);
    EXPECT_EQ(plain->uniforms.primitive, 2);
    EXPECT_GT(plain->glyphWidth(), 10);
    EXPECT_EQ(plain->width(), plain->glyphWidth());
    EXPECT_EQ(plain->advanceBase(), plain->glyphWidth());
    EXPECT_GT(plain->advance(), plain->glyphWidth() / 2);

    // Size 24: margin 10, edge 2: the picture is the bitmap + 14 pixels.
    const float a = static_cast<float>(plain->glyphWidth() + 14) / kFontScreenWidth;
    // Half the height in clip space, with 14 = margin 10 + edge 2 on both sides. A bitmap 18
    // pixels high would give 32 / 720.
    const float b = static_cast<float>(plain->glyphHeight() + 14) / kFontScreenHeight;
    // The page is 1024 pixels wide and high. The first glyph sits in cell 0 at the page's corner,
    // so its coordinates start at 0 and end at the picture's size.
    const float u1 = static_cast<float>(plain->glyphWidth() + 14) / 1024.0f;
    const float v1 = static_cast<float>(plain->glyphHeight() + 14) / 1024.0f;
    // Two triangles sharing a diagonal, each corner as x, y, u, v. Y points up while v runs down,
    // so the top edge b goes with v = 0. Index 5 is the bottom right corner, which later tests
    // read on its own.
    const std::array<std::array<float, 4>, 6> expected{
        {{-a, b, 0, 0}, {-a, -b, 0, v1}, {a, b, u1, 0}, {-a, -b, 0, v1}, {a, b, u1, 0}, {a, -b, u1, v1}}};
    ASSERT_EQ(plain->vertices().size(), 6u);
    EXPECT_NE(plain->vbo(), 0u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(plain->vertices()[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(plain->vertices()[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(plain->vertices()[i].u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(plain->vertices()[i].v, expected[i][3]) << i;
        EXPECT_EQ(plain->vertices()[i].color, 0xFFFFFFFFu);
    }

    // The styled rendering has a cell of its own and sits 4 pixels left and up.
    const GlyphAtlasPage* page = atlas::findPage(24);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->holds('A', false));
    EXPECT_TRUE(page->holds('A', true));
    // Cells are 64 pixels wide, so cell 1 starts at 64 / 1024 = 0.0625.
    EXPECT_FLOAT_EQ(styled->vertices()[0].u, 64.0f / 1024.0f);
    EXPECT_EQ(styled->bearingX(), plain->bearingX() - 4);
    // The vertical bearing counts upwards, so 4 pixels up is plus 4 while 4 pixels left is minus
    // 4.
    EXPECT_EQ(styled->bearingY(), plain->bearingY() + 4);
    // The cell records the bitmap's own metrics; the mesh adds half the margin.
    EXPECT_EQ(plain->bearingX(), page->cell(0).bitmapLeft + 5);
    // Half of the margin 10 is 5. It is added to the left bearing and taken from the top one,
    // since the two axes count in opposite senses.
    EXPECT_EQ(plain->bearingY(), page->cell(0).bitmapTop - 5);
    EXPECT_EQ(page->cell(0).bitmapWidth, plain->glyphWidth());
    // A white core: some pixel of the cell is opaque white.
    bool white = false;
    // Searches the 64 x 64 pixels of cell 0 and leaves both loops at the first opaque white pixel.
    // Rows are 1024 pixels apart because the page is stored as one picture.
    for (std::int32_t y = 0; y < 64 && !white; ++y) {
        for (std::int32_t x = 0; x < 64 && !white; ++x) {
            const std::uint8_t* p = page->pixels() + (static_cast<std::size_t>(y) * 1024 + x) * 4;
            white = p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
        }
    }
    EXPECT_TRUE(white);
}

// The cell holds the glyph's normalised coverage coloured at its top-left
// corner and nothing else; a later use of the glyph, in another edge colour,
// finds that cell and the same picture rectangle.
TEST_F(FreeTypeFont, AtlasCellHoldsTheColouredGlyph)
{
    startFonts();
    constexpr std::uint32_t kEdge = 0x2080C0;
    const auto dejavu = font(30);
    // Takes cell 0, so that "g" lands in cell 1 and a wrong cell offset cannot go unnoticed.
    dejavu->createGlyphMesh('&', 0, 1, 0, 0);
    const auto first = dejavu->createGlyphMesh('g', 0, 1, 0, kEdge);

    // The same glyph straight from the creator.
    tvn::gui::FontStyle style;
    // File and size have to match the font under test, or the coverage compared below would belong
    // to another picture.
    style.assign(orlet::OlQID(kDejaVuLabel), orlet::OlQID(), 30, false, 0, 0, 0, 0, 0, 0);
    std::vector<std::uint8_t> coverage;
    std::int32_t width = 0;
    std::int32_t rows = 0;
    {
        tvn::gui::FontContext context(*creator_, style);
        tvn::gui::FontGlyph glyph(context, 'g', false);
        // The bitmap is copied out inside the callback, because it is needed after the glyph and
        // its context have gone out of scope.
        ASSERT_TRUE(glyph.render([&](tvn::gui::GuiFontBitmap* bitmap) {
            width = bitmap->width;
            rows = bitmap->rows;
            coverage.assign(bitmap->buffer, bitmap->buffer + static_cast<std::size_t>(width) * rows);
            return true;
        }));
    }
    // Guards against an empty rendering, with which the comparison of cells would pass without
    // proving anything.
    ASSERT_GT(width, 8);
    ASSERT_EQ(first->glyphWidth(), width);
    constexpr std::int32_t kCell = 64;
    std::vector<std::uint8_t> expected(static_cast<std::size_t>(kCell) * kCell * 4);
    // Painting into a full 64 x 64 picture also writes the zeros around the glyph, so the
    // comparison covers stray pixels in the rest of the cell.
    krkrz::paintGlyphPicture(expected.data(), kCell, kCell, coverage.data(), width, rows, kEdge);

    const GlyphAtlasPage* page = atlas::findPage(30);
    ASSERT_NE(page, nullptr);
    const auto cellMatches = [&] {
        for (std::int32_t y = 0; y < kCell; ++y) {
            // Skips y rows of the page and then one cell width, which is the left edge of cell 1.
            const std::uint8_t* stored = page->pixels() + (static_cast<std::size_t>(y) * 1024 + kCell) * 4;
            if (!std::equal(stored, stored + kCell * 4,
                            expected.begin() + static_cast<std::ptrdiff_t>(y) * kCell * 4)) {
                ADD_FAILURE() << "cell 1 differs in row " << y;
                // One differing row is enough; going on would report up to 64 failures for one
                // cause.
                return;
            }
        }
    };
    cellMatches();

    // The cell is found by character and style, not by edge colour. The picture painted with the
    // first colour therefore stays, and painting it anew in white would make the next comparison
    // fail.
    const auto again = dejavu->createGlyphMesh('g', 0, 1, 0, 0xFFFFFF);
    cellMatches();
    ASSERT_EQ(again->vertices().size(), first->vertices().size());
    for (std::size_t i = 0; i < first->vertices().size(); ++i) {
        EXPECT_FLOAT_EQ(again->vertices()[i].x, first->vertices()[i].x) << i;
        EXPECT_FLOAT_EQ(again->vertices()[i].y, first->vertices()[i].y) << i;
        EXPECT_FLOAT_EQ(again->vertices()[i].u, first->vertices()[i].u) << i;
        EXPECT_FLOAT_EQ(again->vertices()[i].v, first->vertices()[i].v) << i;
    }
    // Size 30 has a margin of 12, and the edge adds 2 on both sides, which makes 16. The picture's
    // right end is at 64 + width + 16 pixels on the page.
    EXPECT_FLOAT_EQ(first->vertices()[5].u, static_cast<float>(kCell + width + 16) / 1024.0f)
        << "the picture has the edge and the margin on top of the bitmap";
}

TEST_F(FreeTypeFont, StretchedDashKeepsItsEnds)
{
    startFonts();
    const auto dejavu = font(30);
    const auto dash = dejavu->createGlyphMesh(0x2014, 0, 3, 0, 0xFFFFFF);
    ASSERT_NE(dash, nullptr);
    // glyphWidth() already covers the three repeats, so a third of it is the width of one dash.
    const std::int32_t g = dash->glyphWidth() / 3;
    ASSERT_GT(g, 0);
    EXPECT_EQ(dash->repeat(), 3);
    EXPECT_EQ(dash->width(), 3 * g) << "three glyph widths";
    // Whole-number arithmetic with the product taken first: a width of 38 gives 21, while 21 / 38
    // on its own would be 0.
    EXPECT_EQ(dash->advanceBase(), g * 21 / 38);
    // Three strips of two triangles each, 3 * 6 = 18. The strips start at vertices 0, 6 and 12.
    ASSERT_EQ(dash->vertices().size(), 18u);
    const auto& v = dash->vertices();
    const float half = 3.0f * static_cast<float>(g) / kFontScreenWidth;
    // One third of a single dash in clip space. For g = 30 that is 20 / 1280, with half = 90 /
    // 1280: the end strips keep 20 each and the middle one spans from -70 to 70.
    const float end = 2.0f * static_cast<float>(g) / kFontScreenWidth / 3.0f;
    EXPECT_FLOAT_EQ(v[0].x, -half);
    EXPECT_FLOAT_EQ(v[5].x, -half + end) << "left strip at its natural width";
    EXPECT_FLOAT_EQ(v[6].x, -half + end);
    EXPECT_FLOAT_EQ(v[11].x, half - end) << "middle strip stretched";
    EXPECT_FLOAT_EQ(v[17].x, half);
    EXPECT_FLOAT_EQ(v[12].x, half - end);
    EXPECT_FLOAT_EQ(v[0].y, static_cast<float>(dash->glyphHeight()) / kFontScreenHeight);
    // Three equal strips of the picture.
    EXPECT_FLOAT_EQ(v[5].u - v[0].u, v[11].u - v[6].u);
    // Equal thirds of the picture go to strips of unequal width on the screen, which is why the
    // middle is stretched and the ends keep their shape.
    EXPECT_FLOAT_EQ(v[17].u - v[12].u, v[5].u - v[0].u);

    // One glyph wide with a repeat of 1; a bar of U+21A0 repeated is stretched too.
    EXPECT_EQ(dejavu->createGlyphMesh(0x25A0, 0, 1, 0, 0)->vertices().size(), 18u);
    // With a repeat of 1 the same character is a plain quad of 6 vertices with its own texture, as
    // the next test shows; the repeat sends it to the atlas as three strips.
    EXPECT_EQ(dejavu->createGlyphMesh(0x21A0, 0, 2, 0, 0)->vertices().size(), 18u);

    // U+21AC is an opaque white bar over its whole picture.
    dejavu->createGlyphMesh(0x21AC, 0, 1, 0, 0);
    const GlyphAtlasPage* page = atlas::findPage(30);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->holds(0x21AC, false));
    // The dash, U+25A0 and the repeated U+21A0 have taken cells 0 to 2 in that order. Another
    // atlas glyph of size 30 made earlier in this test would move the bar to a later cell.
    const std::uint8_t* corner = page->pixels() + (3 * 64) * 4; // cell 3, top-left pixel (margin)
    EXPECT_EQ(corner[0], 0xFF);
    EXPECT_EQ(corner[3], 0xFF);
}

TEST_F(FreeTypeFont, OwnTextureGlyphs)
{
    startFonts();
    const auto dejavu = font(30);
    for (const std::uint16_t code : {0x20A0, 0x21A0, 0x21A4, 0x21BE}) {
        const auto glyph = dejavu->createGlyphMesh(code, 0, 1, 0, 0);
        // These characters carry their own texture instead of using the page of their size, so a
        // caller has to draw them with getTexture(0).
        EXPECT_TRUE(glyph->isRendered()) << std::hex << code;
        const auto texture = glyph->getTexture(0);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), glyph->glyphWidth());
        EXPECT_EQ(texture->height(), glyph->glyphHeight());
        ASSERT_EQ(glyph->vertices().size(), 6u);
        // The texture's storage may be larger than the glyph, so the right edge is the glyph's
        // width divided by the storage width, not simply 1.
        EXPECT_FLOAT_EQ(glyph->vertices()[5].u,
                        static_cast<float>(glyph->glyphWidth()) / static_cast<float>(texture->storageWidth()));
        // No margin or edge is added here: the quad is as large as the bitmap.
        EXPECT_FLOAT_EQ(glyph->vertices()[5].x, static_cast<float>(glyph->glyphWidth()) / kFontScreenWidth);
    }
    EXPECT_EQ(atlas::findPage(30), nullptr) << "none of them goes into the atlas";

    // Without a font creator nothing renders: a 1 x 1 empty texture.
    const krkrz::FreeTypeFont unloaded(nullptr, kDejaVuLabel, kFontScreenWidth, kFontScreenHeight, 30);
    const auto empty = unloaded.createGlyphMesh(0x20A0, 0, 1, 0, 0);
    ASSERT_NE(empty->getTexture(0), nullptr);
    EXPECT_EQ(empty->getTexture(0)->width(), 1);
    // The mesh reports a width of 0 although its texture is 1 x 1, so a layout that adds up glyph
    // widths gains nothing from it.
    EXPECT_EQ(empty->glyphWidth(), 0);
}

} // namespace
} // namespace dravel::test
