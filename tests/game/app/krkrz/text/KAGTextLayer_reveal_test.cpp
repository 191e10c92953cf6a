// The text layer's reveal and glyph drawing on the null GL backend: display
// times, the per-frame level advance with its excess flowing on, the
// instant, pre-shown and fade cases, the alpha and colour words of the
// quads, runs of one colour with their passes, and the text pass of the Kag
// module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../KagHostFixture.h"
#include "../KagResourceFolder.h"
#include "../TextLayerFixture.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/text/FreeTypeFontMesh.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"

namespace dravel::test::textreveal {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using kag_text_layer_fixture::FixedTextLayer;
using krkrz::KAGTextLayer;
using krkrz::MeshVertex;
using mirel::app::text::TextGlyph;
using mirel::app::text::TextGlyphEntry;

constexpr std::uint32_t kFull = 255000;
// 16 ms at speed 35: 16 x 255000 / 35.
constexpr std::uint32_t kStep = 116571;
constexpr std::int32_t kClockStart = 60000;

// Glyphs of fixed metrics that also carry a two-triangle quad.
class QuadTextLayer : public FixedTextLayer {
public:
    // A base entry (ruby with `ruby`) of the page with a quad, colour
    // `colour` and edge colour `edge`.
    void addEntry(std::uint32_t colour, std::uint32_t edge, std::uint8_t flags = TextGlyphEntry::kEdgeColour)
    {
        TextGlyphEntry entry;
        entry.glyph = quadGlyph(u'x');
        entry.colour = colour;
        entry.edgeColour = edge;
        entry.flags = flags;
        displayedEntries().push_back(entry);
        auto& counters = layout();
        ++((flags & TextGlyphEntry::kRuby) != 0 ? counters.rubyCount : counters.baseCount);
        ++counters.addedCount;
    }

    static GlyphPtr quadGlyph(char16_t code)
    {
        auto glyph = std::make_shared<TextGlyph>();
        glyph->code = code;
        glyph->width = 30;
        glyph->height = 30;
        glyph->advance = 30;
        glyph->mesh = std::make_shared<krkrz::GlyphComponentMesh>(1280, 720);
        glyph->mesh->buildPlainQuad({0.0f, 0.0f, 30.0f, 30.0f, 256.0f, 256.0f, 1.0f});
        return glyph;
    }
};

class TextReveal : public ::testing::Test {
protected:
    // The reveal reads the story frame's play state through the host.
    void SetUp() override
    {
        krkrz::GlBackend::install(nullptr);
        krkrz::Renderer::setWindowSize(1280, 720);
        krkrz::KagHost::install(&host_);
        Kag::setFrameStep(16);
        // A fade that starts at clock 0 reads as no fade: the clock stands
        // past it whichever test ran before.
        savedNow_ = Kag::now();
        Kag::setNow(kClockStart);
        layer_ = std::make_unique<QuadTextLayer>();
    }
    void TearDown() override
    {
        layer_.reset();
        Kag::setNow(savedNow_);
        krkrz::KagHost::install(nullptr);
        Kag::setFrameStep(0);
        Kag::setTextConfig(nullptr);
        krkrz::Renderer::setWindowSize(800, 600);
    }

    std::vector<std::uint32_t> levels() const
    {
        std::vector<std::uint32_t> result;
        for (const TextGlyphEntry& entry : layer_->displayedEntries()) {
            result.push_back(entry.level);
        }
        return result;
    }

    // One frame of the reveal over the whole page.
    std::vector<std::uint32_t> frame()
    {
        layer_->clearDrawLists();
        layer_->updateGlyphs(0, layer_->displayedEntries().size());
        return levels();
    }

    // The alpha byte of entry i's first vertex.
    std::uint32_t alphaOf(std::size_t i) const
    {
        const TextGlyphEntry& entry = layer_->displayedEntries()[i];
        return layer_->glyphMesh().vertices()[static_cast<std::size_t>(entry.vertexStart)].color >> 24;
    }

    std::unique_ptr<QuadTextLayer> layer_;
    kag::RecordingKagHost host_;
    std::int32_t savedNow_ = 0;
};

TEST_F(TextReveal, DisplayTimeBySpeedAndText)
{
    struct Case {
        const char* name;
        std::int32_t textSpeed;
        std::int32_t speedOverride;
        float instantFactor;
        std::string text;
        std::int64_t milliseconds;
    };
    const Case cases[] = {
        {"three frames a glyph", 35, 0, 0.0f, "0123456789", 480},
        {"instant factor means 35", 200, 0, 0.5f, "0123456789", 480},
        {"override beats both", 200, 70, 0.5f, "0123456789", 10 * 5 * 16},
        {"speed 0: one frame a glyph", 0, 0, 0.0f, "0123456789", 160},
        {"inline tags take no time", 35, 0, 0.0f, "ab[r]c[l]", 3 * 48},
        {"invalid byte ends the run", 35, 0, 0.0f,
         "abc\xff"
         "def",
         3 * 48},
        {"units, not bytes", 35, 0, 0.0f, "\xe3\x81\x82\xf0\x9f\x98\x80", 3 * 48},
        {"empty", 35, 0, 0.0f, "", 0},
        // 4080000 / speed would be 0: the slowest step instead of a division by zero.
        {"step never 0", 5000000, 0, 0.0f, "a", 255000 * 16},
    };
    for (const Case& c : cases) {
        layer_->revealStyle().textSpeed = c.textSpeed;
        layer_->revealStyle().speedOverride = c.speedOverride;
        layer_->revealStyle().instantFactor = c.instantFactor;
        EXPECT_EQ(layer_->computeDisplayTime(c.text), c.milliseconds) << c.name;
    }
}

TEST_F(TextReveal, ThreeFramesPerGlyphExcessFlows)
{
    for (int i = 0; i < 3; ++i) {
        layer_->addEntry(0xffffff, 0);
    }
    EXPECT_EQ(frame(), (std::vector<std::uint32_t>{kStep, 0, 0}));
    EXPECT_EQ(frame(), (std::vector<std::uint32_t>{2 * kStep, 0, 0}));
    // The third frame completes the first glyph; what is left of its step
    // goes to the second one in the same frame.
    EXPECT_EQ(frame(), (std::vector<std::uint32_t>{kFull, 3 * kStep - kFull, 0}));
    EXPECT_EQ(layer_->updatedCount(), 3);
    EXPECT_EQ(layer_->workingEntries()[1].level, 3 * kStep - kFull) << "the working list follows";
}

TEST_F(TextReveal, InstantCasesShowEveryGlyphInOneFrame)
{
    for (int i = 0; i < 4; ++i) {
        layer_->addEntry(0xffffff, 0);
    }
    const std::vector<std::uint32_t> all(4, kFull);
    layer_->revealStyle().textSpeed = 0;
    EXPECT_EQ(frame(), all) << "speed 0";

    layer_->revealStyle().textSpeed = 35;
    for (auto& entry : layer_->displayedEntries()) {
        entry.level = 0;
    }
    host_.storyState().instantText = true;
    EXPECT_EQ(frame(), all) << "instant-text flag";
}

TEST_F(TextReveal, WindowHiddenOrFadingKeepsLevels)
{
    layer_->addEntry(0xffffff, 0);
    layer_->addEntry(0xffffff, 0);
    layer_->setWindowShown(false);
    EXPECT_EQ(frame(), (std::vector<std::uint32_t>{0, 0}));
    EXPECT_TRUE(layer_->glyphMesh().vertices().empty()) << "nothing is built while hidden";

    layer_->setWindowShown(true);
    layer_->displayedEntries()[0].level = 204000;
    layer_->setOpacity(128);
    layerLocal(*layer_).fadeinstart_ = Kag::now();
    layerLocal(*layer_).fadeinend_ = Kag::now() + 300;
    EXPECT_EQ(frame(), (std::vector<std::uint32_t>{204000, 0}));
    EXPECT_EQ(alphaOf(0), 204000u * 128 / 255 / 1000) << "alpha scaled by the opacity byte";
}

TEST_F(TextReveal, PreShownFadesToBlinkLevelByHalfSteps)
{
    for (int i = 0; i < 2; ++i) {
        layer_->addEntry(0xffffff, 0);
        layer_->displayedEntries().back().level = kFull;
    }
    layer_->addEntry(0xffffff, 0);
    layer_->layout().addedCount = 1; // the first two were on the page before

    std::vector<std::uint32_t> levels = frame();
    EXPECT_EQ(levels[0], kFull - kStep / 2);
    EXPECT_EQ(levels[2], kStep) << "new text starts at once after pre-shown text";
    EXPECT_NE(layer_->displayedEntries()[1].flags & TextGlyphEntry::kPreShown, 0);
    frame();
    levels = frame();
    EXPECT_EQ(levels[0], 105000u) << "held at the blink level";

    layer_->setTextMode(KAGTextLayer::kBonusMode);
    EXPECT_EQ(frame()[0], kFull) << "the bonus corner keeps pre-shown text whole";

    // Without a speed the half step is a whole level: down in one frame.
    layer_->setTextMode(KAGTextLayer::kScenarioMode);
    layer_->revealStyle().textSpeed = 0;
    EXPECT_EQ(frame()[0], 105000u);
}

TEST_F(TextReveal, FadeInOffAppearsWhole)
{
    layer_->addEntry(0xffffff, 0);
    layer_->revealStyle().fadeInNormal = false;
    frame();
    EXPECT_EQ(layer_->displayedEntries()[0].level, kStep);
    EXPECT_EQ(alphaOf(0), 0u) << "invisible until complete";
    frame();
    frame();
    EXPECT_EQ(alphaOf(0), 255u);

    layer_->revealStyle().fadeInNormal = true;
    layer_->displayedEntries()[0].level = 0;
    frame();
    EXPECT_EQ(alphaOf(0), kStep / 1000) << "fading in, the alpha follows the level";
}

TEST_F(TextReveal, ReadColourOnlyForWhiteReadGlyphs)
{
    const std::uint8_t read = TextGlyphEntry::kRead | TextGlyphEntry::kEdgeColour;
    layer_->addEntry(0xffffff, 0x0000ff, read);
    layer_->addEntry(0x3366ff, 0x0000ff, read);
    layer_->addEntry(0xffffff, 0x0000ff, TextGlyphEntry::kRead);
    layer_->revealStyle().readTextSpeed = 0; // a read page advances at the read speed
    frame();
    const auto& vertices = layer_->glyphMesh().vertices();
    ASSERT_EQ(vertices.size(), 18u);
    EXPECT_EQ(vertices[0].color, 0xffccffccu);
    EXPECT_EQ(vertices[6].color, 0xff3366ffu) << "a read glyph of another colour keeps it";
    EXPECT_EQ(vertices[0].reserved[2], 0xff0000ffu) << "edge colour word";
    EXPECT_EQ(vertices[12].reserved[2], 0xff000000u) << "without the edge flag the edge is black";
    EXPECT_FLOAT_EQ(vertices[0].z, 0.9961242f);
}

TEST_F(TextReveal, ElapsedTimeCatchesUpWholeGlyphsThenAFraction)
{
    std::vector<TextGlyphEntry> entries(5);
    // 160 ms at 48 ms a glyph: three complete, the fourth a third along.
    layer_->applyElapsed(entries, true, 160, 0);
    EXPECT_EQ(entries[0].level, kFull);
    EXPECT_EQ(entries[2].level, kFull);
    EXPECT_EQ(entries[3].level, kFull / 3);
    EXPECT_EQ(entries[4].level, 0u);

    std::vector<TextGlyphEntry> midLine(3);
    midLine[0].level = 100000;
    layer_->applyElapsed(midLine, false, 60, 1);
    EXPECT_EQ(midLine[1].level, 100000u) << "whole glyphs take the level of the one before";
    EXPECT_EQ(midLine[2].level, 12u * kFull / 48);

    // Text added 160 ms into its span (a jump arrived late) starts as far.
    layer_->addText({7, false, 160}, "abcdef", 255);
    EXPECT_EQ(levels(), (std::vector<std::uint32_t>{kFull, kFull, kFull, kFull / 3, 0, 0}));
}

TEST_F(TextReveal, OffsetRuleMovesOneGlyphOfTheAddedRunUntilTheTextIsCleared)
{
    const auto offsets = [this] {
        std::vector<std::int32_t> dx;
        for (const TextGlyphEntry& entry : layer_->displayedEntries()) {
            dx.push_back(entry.dx);
        }
        return dx;
    };
    layer_->addText({7, false, 0}, "abcd", 255);
    const std::int32_t page = layer_->displayedEntries().front().page;
    layer_->setGlyphOffsetRule(0, {page, 1, 5.5f, 0.0f});
    frame();
    EXPECT_EQ(offsets(), (std::vector<std::int32_t>{0, 5, 0, 0}));

    // A new page starts without the old page's rules.
    layer_->rewindTo(nullptr);
    layer_->addText({7, false, 0}, "abcd", 255);
    frame();
    EXPECT_EQ(offsets(), (std::vector<std::int32_t>{0, 0, 0, 0}));
}

class TextDraw : public TextReveal {
protected:
    void SetUp() override
    {
        TextReveal::SetUp();
        gl().reset();
        krkrz::RendererGLSL::loadShaderTable();
    }
    void TearDown() override
    {
        krkrz::RendererGLSL::destroyShaderTable();
        gl().reset();
        TextReveal::TearDown();
    }
    static krkrz::NullGlBackend& gl() { return krkrz::NullGlBackend::instance(); }

    // Vertex counts of the draws since the last reset.
    static std::vector<std::int32_t> drawCounts()
    {
        std::vector<std::int32_t> counts;
        for (const auto& draw : gl().draws()) {
            counts.push_back(draw.count);
        }
        return counts;
    }
};

TEST_F(TextDraw, RunsSplitOnEdgeColour)
{
    layer_->addEntry(0xffffff, 0x000000);
    layer_->addEntry(0xffffff, 0x000000);
    layer_->addEntry(0xffffff, 0x0000ff);
    // One frame: the first glyph partly shown, the others not; alphas that
    // differ do not split a run.
    frame();
    ASSERT_NE(alphaOf(0), alphaOf(1));
    gl().reset();
    layer_->draw();
    // Shadow, 32 edge stamps, body and mask for each run.
    std::vector<std::int32_t> expected(35, 12);
    expected.insert(expected.end(), 35, 6);
    EXPECT_EQ(drawCounts(), expected);
    EXPECT_EQ(gl().countCalls("glBlendFunc"), 0u) << "edges below the text colour: bodies added";
    const auto& blend = gl().blend();
    EXPECT_EQ(blend.equation, 0x8006u);
    EXPECT_EQ(blend.sourceColor, 0x0302u);
    EXPECT_EQ(blend.destinationAlpha, 1u) << "the final state keeps destination alpha";
    EXPECT_EQ(gl().currentProgram(), 0u);
}

TEST_F(TextDraw, EdgeOfTextColourBlendsBodyNormallyWithoutShadow)
{
    layer_->addEntry(0x00ff00, 0x00ff00);
    layer_->revealStyle().textSpeed = 0;
    layer_->revealStyle().shadowOn = false;
    frame();
    gl().reset();
    layer_->draw();
    EXPECT_EQ(gl().draws().size(), 34u);
    EXPECT_EQ(gl().countCalls("glBlendFunc"), 1u) << "body with source alpha and one minus it";

    gl().reset();
    layer_->clearDrawLists();
    layer_->draw();
    EXPECT_TRUE(gl().draws().empty()) << "nothing without glyph vertices";
}

TEST_F(TextDraw, RubyTakesTheSmallerColourOfItsLinkedBases)
{
    layer_->addEntry(0x0000ff, 0);
    layer_->addEntry(0x00ff00, 0, TextGlyphEntry::kRuby);
    layer_->addEntry(0xff0000, 0);
    layer_->revealStyle().textSpeed = 0;
    frame();
    const TextGlyphEntry& ruby = layer_->displayedEntries()[1];
    EXPECT_EQ(ruby.vertexStart, 6) << "the ruby entry takes the following base's vertices";
    EXPECT_EQ(ruby.vertexCount, 6);
    gl().reset();
    layer_->draw();
    for (const MeshVertex& vertex : layer_->rubyMesh().vertices()) {
        EXPECT_EQ(vertex.color, 0xff0000ffu);
    }
    // Glyph runs (two colours) of 35 draws, then 40 ruby stamps, body, mask.
    EXPECT_EQ(gl().draws().size(), 2 * 35u + 42u);
}

TEST_F(TextDraw, TextPassRevealsDrawsAndReleasesAFinishedLayer)
{
    const kag::KagResourceFolder folder;
    ASSERT_EQ(Kag::initialize(host_), 1);
    Kag::setFrameStep(16);
    auto layer = std::make_shared<QuadTextLayer>();
    layer->addEntry(0xffffff, 0);
    Kag::setTextLayer(layer);

    gl().reset();
    EXPECT_EQ(Kag::DrawTextLayer(), 1);
    EXPECT_EQ(layer->displayedEntries()[0].level, kStep);
    EXPECT_EQ(gl().draws().size(), 35u);
    EXPECT_EQ(layer->glyphMesh().vertices().size(), 6u) << "rebuilt, not appended to last frame's";
    EXPECT_EQ(Kag::DrawTextLayer(), 1);
    EXPECT_EQ(layer->glyphMesh().vertices().size(), 6u);

    layerLocal(*layer).dropafterfade_ = true;
    layerLocal(*layer).fadeoutstart_ = Kag::now() - 20;
    layerLocal(*layer).fadeoutend_ = Kag::now() - 10;
    EXPECT_EQ(Kag::DrawTextLayer(), 1);
    EXPECT_EQ(Kag::moduleState().textLayer, nullptr);

    Kag::setTextLayer(nullptr);
    Kag::terminate();
}

} // namespace
} // namespace dravel::test::textreveal
