// The text style and special glyph tags, run through the registry's
// handlers on a text layer whose glyphs all measure 30 pixels (no fonts or
// GL): the style values they set and keep, the size scales and the pen,
// the widths of the dash, block and "wacky" tags and the code points of
// the fixed glyph tags.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../TextLayerFixture.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/text/KAGSpecialGlyphs.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace dravel::test::kagstyletags {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using kag_text_layer_fixture::FixedTextLayer;
using krkrz::KAGAttributeMap;
using krkrz::KagScenario;
using krkrz::ScenarioData;

class TextStyleTags : public ::testing::Test {
protected:
    void SetUp() override
    {
        krkrz::Renderer::setWindowSize(1280, 720);
        layer_ = std::make_shared<FixedTextLayer>();
        layer_->layout().penX = 0.0f;
        layer_->layout().penY = 0.0f;
        Kag::setTextLayer(layer_);
    }
    void TearDown() override
    {
        Kag::setTextLayer(nullptr);
        Kag::setTextConfig(nullptr);
        krkrz::Renderer::setWindowSize(800, 600);
    }

    // The registry's handler of `name` called once; its result.
    std::int32_t run(const std::string& name, KAGAttributeMap attributes = {}, std::int32_t elapsed = 0)
    {
        ScenarioData command(name, std::move(attributes));
        // Building the command also looks up its handler by name, so an unregistered tag shows as
        // a null handler here. The manual return is needed because the fatal ASSERT macros cannot
        // be used in a function with a result; -1 matches no expected value.
        EXPECT_NE(command.handler, nullptr) << name;
        if (command.handler == nullptr) {
            return -1;
        }
        // No schedule stands between: the step record is null and `elapsed` reaches the handler as
        // given, with 0 meaning the first call.
        return (scenario_.*command.handler)(nullptr, &command, elapsed);
    }

    // `repeat` is how many glyph lengths one entry is stretched over: a dash of four is one entry,
    // not four.
    struct Put {
        char16_t glyph;
        std::int32_t repeat;
        std::uint32_t colour;
        bool operator==(const Put&) const = default;
    };
    std::vector<Put> puts() const
    {
        std::vector<Put> made;
        for (const auto& entry : layer_->displayedEntries()) {
            made.push_back({entry.glyph->code, entry.glyph->repeat, entry.colour});
        }
        return made;
    }

    KagScenario scenario_{"style.ks", KagScenario::kNoStartLine, KagScenario::LoadedCallback()};
    std::shared_ptr<FixedTextLayer> layer_;
};

TEST_F(TextStyleTags, FontColourWordAndAbsentAttributesKeep)
{
    struct Colour {
        const char* text;
        std::uint32_t word;
    };
    // Red lands in the lowest byte; invalid text reads as its valid prefix.
    const Colour colours[] = {
        {"ff8000", 0x0080FF}, {"0000FF", 0xFF0000}, {"123456", 0x563412}, {"12zz", 0x120000}, {"zz", 0},
    };
    // The text is read as one hexadecimal number RRGGBB and its outer bytes are then swapped.
    // "ff8000" gives 0x0080FF. "12zz" reads as 0x000012, so the 12 lands in blue and becomes
    // 0x120000.
    for (const Colour& colour : colours) {
        EXPECT_EQ(run("font", {{"color", colour.text}, {"edgecolor", colour.text}}), 1);
        EXPECT_EQ(layer_->layout().colour, colour.word) << colour.text;
        EXPECT_EQ(layer_->layout().edgeColour, colour.word) << colour.text;
    }

    run("font", {{"color", "ff8000"}, {"edge", "false"}, {"italic", "1"}});
    // Absent attributes keep their values; only "false" turns the edge off,
    // only "true" and "1" turn italics on.
    run("font", {{"edgecolor", "00ff00"}});
    const auto& style = layer_->layout();
    EXPECT_EQ(style.colour, 0x80FFu);
    EXPECT_EQ(style.edgeColour, 0x00FF00u);
    EXPECT_FALSE(style.edgeColourOn);
    EXPECT_TRUE(style.italic);
    // An attribute that is present sets its flag either way: "no" is not "false", so the edge
    // comes back on, and "yes" is neither "true" nor "1", so italics go off.
    run("font", {{"edge", "no"}, {"italic", "yes"}});
    EXPECT_TRUE(style.edgeColourOn);
    EXPECT_FALSE(style.italic);
    run("font", {{"italic", "true"}});
    EXPECT_TRUE(style.italic);

    // The glyphs put next carry the colour; "resetfont" brings back the
    // default style.
    run("velqa");
    layer_->layout().noWrap = true;
    EXPECT_EQ(run("resetfont"), 1);
    run("ombrik");
    // The colour is stored with each glyph when it is put, so the reset shows in the second entry
    // and leaves the first at 0x80FF.
    EXPECT_EQ(puts(), (std::vector<Put>{{0x21B5, 1, 0x80FF}, {0x21B6, 1, 0xFFFFFF}}));
    EXPECT_EQ(style.edgeColour, 0u);
    EXPECT_TRUE(style.edgeColourOn);
    EXPECT_FALSE(style.italic);
    EXPECT_FALSE(style.noWrap);
}

TEST_F(TextStyleTags, SizeScalesMoveThePenByTheFontSize)
{
    struct Size {
        const char* tag;
        KAGAttributeMap attributes;
        float scale;
        std::int32_t shift;
    };
    // "yofs" works on "small", where it is negated: 5 gives a shift of -5. The 9 on "quad" has no
    // effect.
    const Size sizes[] = {
        {"quad", {{"yofs", "9"}}, 2.0f, 0}, {"large", {}, 1.5f, 0}, {"small", {{"yofs", "5"}}, 0.6666667f, -5},
        {"small", {}, 0.6666667f, 0},       {"mini", {}, 0.5f, 0},
    };
    auto& style = layer_->layout();
    style.textPx = 30.0f;
    for (const Size& size : sizes) {
        style.penY = 100.0f;
        // A leftover shift must not survive: a size tag without an effective "yofs" sets it to 0.
        style.shift = 7;
        EXPECT_EQ(run(size.tag, size.attributes), 1);
        // Scales replace each other and do not multiply: "large" right after "quad" gives 1.5, not
        // 3. The pen moves by the text size times (scale - 1), so from 100 it goes to 130 for
        // "quad", 90 for "small" and 85 for "mini".
        EXPECT_FLOAT_EQ(style.glyphScale, size.scale) << size.tag;
        EXPECT_FLOAT_EQ(style.penY, 100.0f + 30.0f * (size.scale - 1.0f)) << size.tag;
        EXPECT_EQ(style.shift, size.shift) << size.tag;
    }

    // The reset leaves the pen where it is.
    run("small", {{"yofs", "5"}});
    // Copied before the reset, because `style` refers to the live values.
    const float penY = style.penY;
    run("rf");
    EXPECT_FLOAT_EQ(style.glyphScale, 1.0f);
    EXPECT_EQ(style.shift, 0);
    EXPECT_FLOAT_EQ(style.penY, penY);
}

TEST_F(TextStyleTags, DashBlockAndWackyWidths)
{
    namespace special = krkrz::SpecialGlyphs;
    struct Case {
        const char* tag;
        KAGAttributeMap attributes;
        std::vector<Put> put;
    };
    // A number in the tag name wins over "len": "line28" with a "len" of 2 is 28 long. The rows
    // whose length is absent, zero or negative put nothing. "wacky" does not stretch: its length
    // picks a single glyph, such as 0x21BB for 7.
    const Case cases[] = {
        {"line4", {}, {{special::glyphFor(0x2014), 4, 0xFFFFFF}}},
        {"line28", {{"len", "2"}}, {{special::glyphFor(0x2014), 28, 0xFFFFFF}}},
        {"line", {{"len", "3"}}, {{special::glyphFor(0x2014), 3, 0xFFFFFF}}},
        {"line", {}, {}},
        {"line", {{"len", "0"}}, {}},
        {"line", {{"len", "-2"}}, {}},
        {"block", {{"len", "3"}}, {{special::glyphFor(0x25A0), 3, 0xFFFFFF}}},
        {"block", {}, {}},
        {"block", {{"len", "-1"}}, {}},
        {"wacky", {{"len", "7"}}, {{0x21BB, 1, 0xFFFFFF}}},
        {"wacky", {{"len", "3"}}, {{0x21BC, 1, 0xFFFFFF}}},
        {"wacky", {{"len", "16"}}, {{0x20A5, 1, 0xFFFFFF}}},
        {"wacky", {{"len", "0"}}, {}},
        {"wacky", {}, {}},
    };
    for (const Case& each : cases) {
        layer_->displayedEntries().clear();
        layer_->workingEntries().clear();
        EXPECT_EQ(run(each.tag, each.attributes), 1) << each.tag;
        EXPECT_EQ(puts(), each.put) << each.tag;
        // Only the first call puts its glyph.
        EXPECT_EQ(run(each.tag, each.attributes, 16), 1) << each.tag;
        EXPECT_EQ(puts().size(), each.put.size()) << each.tag;
    }
}

TEST_F(TextStyleTags, DashBacksUpTheLayerUnlessItContinuesTheLine)
{
    // The backup holds the glyphs the page had before the tag.
    const auto backedUp = [this] { return layer_->savedPen().entries.size(); };
    // 99 with no entries is a marker: if it is still there after "line2" with "ishead" 0, no
    // backup was made.
    layer_->setSavedPen({99, 0.0f, 0.0f, {}});
    run("line2", {{"ishead", "0"}});
    EXPECT_EQ(layer_->savedPen().charsOnLine, 99);
    // The backup is taken before the new dash is put: it holds one glyph from the first "line2"
    // here and two at the next call. A missing "ishead" acts like "1".
    run("line2", {{"ishead", "1"}});
    EXPECT_EQ(backedUp(), 1u);
    run("line2");
    EXPECT_EQ(backedUp(), 2u);
    // "block" and "wacky" leave the backup as it is.
    run("block", {{"len", "2"}});
    run("wacky", {{"len", "5"}});
    EXPECT_EQ(backedUp(), 2u);
    // Three "line2" dashes, one block and one "wacky" glyph; a stretched run counts as a single
    // entry.
    EXPECT_EQ(layer_->displayedEntries().size(), 5u);
}

TEST_F(TextStyleTags, GlyphTagsPutTheirCodePoints)
{
    struct Glyph {
        const char* tag;
        char16_t code;
    };
    const Glyph glyphs[] = {
        {"velqa", 0x21B5}, {"ombrik", 0x21B6},  {"pemmul", 0x21B7},     {"draviq", 0x21B8}, {"sutren", 0x21B9},
        {"heart", 0x21BA}, {"humming", 0x266A}, {"arrowright", 0x2134}, {"aacute", 0x2136}, {"szlig", 0x20AA},
        {"XAuml", 0x20A6}, {"XOuml", 0x20A8},   {"XUuml", 0x20A9},      {"auml", 0x21E0},   {"ouml", 0x21E2},
        {"uuml", 0x21E4},  {"szligck", 0x2130}, {"aumlck", 0x2131},     {"oumlck", 0x2132}, {"uumlck", 0x2133},
    };
    for (const Glyph& glyph : glyphs) {
        layer_->pageText().clear();
        layer_->displayedEntries().clear();
        layer_->workingEntries().clear();
        EXPECT_EQ(run(glyph.tag), 1) << glyph.tag;
        // The code goes into the page text as well as onto the display, so both are checked, and
        // both are cleared before each tag.
        EXPECT_EQ(layer_->pageText(), std::vector<char16_t>{glyph.code}) << glyph.tag;
        ASSERT_EQ(puts().size(), 1u) << glyph.tag;
        EXPECT_EQ(puts()[0].repeat, 1) << glyph.tag;
    }
}

TEST_F(TextStyleTags, RubyAndSpeedValues)
{
    // An empty ruby text makes the tag ignore its other values too: "char" is 3, yet the base
    // length stays 0.
    run("ruby", {{"text", ""}, {"char", "3"}});
    EXPECT_TRUE(layer_->pendingRubyText().empty());
    EXPECT_EQ(layer_->layout().rubyBaseLength, 0);

    run("ruby", {{"text", "kana"}, {"char", "3"}, {"o2o", "1"}});
    EXPECT_EQ(layer_->pendingRubyText(), "kana");
    EXPECT_EQ(layer_->layout().rubyBaseLength, 3);
    EXPECT_TRUE(layer_->layout().perCharRuby);
    // Without "char" the base length becomes 1; it does not keep the 3 from the tag before.
    run("ruby", {{"text", "yomi"}, {"o2o", "0"}});
    EXPECT_EQ(layer_->layout().rubyBaseLength, 1);
    EXPECT_FALSE(layer_->layout().perCharRuby);

    struct Speed {
        KAGAttributeMap attributes;
        std::int32_t speed;
    };
    // The order matters: the last row has no "speed" and follows 40, which shows that an absent
    // value clears the override. "user" clears it as well, after 20.
    const Speed speeds[] = {{{{"speed", "20"}}, 20}, {{{"speed", "user"}}, 0}, {{{"speed", "40"}}, 40}, {{}, 0}};
    for (const Speed& speed : speeds) {
        EXPECT_EQ(run("delay", speed.attributes), 1);
        EXPECT_EQ(layer_->revealStyle().speedOverride, speed.speed);
    }
}

TEST_F(TextStyleTags, WithoutTextLayerTagsAreDoneAtOnce)
{
    Kag::setTextLayer(nullptr);
    for (const char* tag : {"font", "ruby", "quad", "rf", "delay", "line4", "block", "wacky", "velqa"}) {
        // The attributes give tags such as "block" and "wacky" something to put, so they do not
        // finish merely for want of a length.
        EXPECT_EQ(run(tag, {{"color", "ff0000"}, {"len", "3"}, {"text", "a"}, {"speed", "9"}}), 1) << tag;
    }
}

} // namespace
} // namespace dravel::test::kagstyletags
