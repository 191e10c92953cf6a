// Text image requests on a real font: what createFont puts into a request,
// measure-only sprites, a request rendered by a worker, and a pre-rendered
// set whose metrics win over FreeType's.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string>
#include <thread>

#include "PreRenderedFile.h"
#include "TempDir.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiFontCreator.h"
#include "tvn/gui/GuiSystem.h"
#include "../../../tvngui/src/text/FontRequest.h"
#include "../../../tvngui/src/text/GuiFontConfig.h"
#include "../../../tvngui/src/text/GuiFontSprite.h"
#include "../../../tvngui/src/text/GuiFontTable.h"
#include "../../../tvngui/src/text/Ruby.h"
#include "../../../tvngui/src/text/TextImageLayout.h"

namespace text_image_test {

using orlet::OlQID;
using tvn::gui::FontRequest;
using tvn::gui::GuiFontCreator;
using tvn::gui::GuiFontSprite;
namespace textflag = tvn::gui::textflag;

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr std::uint32_t kMeasure = textflag::kSynchronous | textflag::kMeasureOnly;

// A creator with one worker and DejaVu Sans as "main".
struct Creator {
    GuiFontCreator creator{1};
    Creator()
    {
        creator.initialize();
        creator.loadFont(OlQID("main"), kDejaVu);
    }
    FontRequest request(const std::string& text, std::uint32_t flags, bool configuredSpacing = false)
    {
        return creator.makeRequest(OlQID("main"), OlQID(), text, 20, 0, 0, 0, 0, 0, false, false, configuredSpacing,
                                   flags, 0, 0);
    }
};

TEST(TextImage, MeasureOnlyMakesNoTexture)
{
    Creator fonts;
    const FontRequest request = fonts.request("AB\nD", kMeasure);
    const tvn::gui::TextLayout layout = fonts.creator.renderRequest(request);
    const GuiFontSprite& sprite = *request.sprite;
    EXPECT_EQ(sprite.getLineCount(), 2u);
    float width = 0.0f;
    float height = 0.0f;
    sprite.getSize(width, height, false);
    EXPECT_EQ(width, static_cast<float>(layout.imageWidth));
    EXPECT_EQ(height, static_cast<float>(layout.imageHeight));
    EXPECT_GT(width, 0.0f);
    for (int layer = 0; layer < GuiFontSprite::kLayerCount; ++layer) {
        const auto which = static_cast<GuiFontSprite::Layer>(layer);
        EXPECT_EQ(sprite.layer(which).texture(), nullptr);
        EXPECT_EQ(sprite.layer(which).padHeight(), 0) << "layer " << layer << " never set up";
    }
    EXPECT_FALSE(sprite.isReady());

    // The same text for display sets the glyph layer up.
    const FontRequest display = fonts.request("AB\nD", textflag::kSynchronous);
    fonts.creator.renderRequest(display);
    EXPECT_GT(display.sprite->layer(GuiFontSprite::kNormal).padHeight(), 0);

    // No face for the font: an empty sprite.
    const FontRequest unknown =
        fonts.creator.makeRequest(OlQID("none"), OlQID(), "AB", 20, 0, 0, 0, 0, 0, false, false, false, kMeasure, 0, 0);
    EXPECT_TRUE(fonts.creator.renderRequest(unknown).lines.empty());
    EXPECT_EQ(unknown.sprite->getLineCount(), 0u);
}

// A spacing factor as large as a script can write neither overflows the pen
// nor makes an image no texture could hold: the text is measured and left
// undrawn.
TEST(TextImage, HugeSpacingIsMeasuredButNotDrawn)
{
    Creator fonts;
    for (const char* factor : {"9999999", "1e30"}) {
        const std::string text = std::string("\x15") + factor + "\x15" + std::string(40, 'A');
        const FontRequest measured = fonts.request(text, kMeasure);
        const tvn::gui::TextLayout layout = fonts.creator.renderRequest(measured);
        ASSERT_EQ(layout.lines.size(), 1u) << factor;
        EXPECT_GT(layout.imageWidth, tvn::gui::kMaxTextImageSide) << factor;
        EXPECT_LT(layout.imageWidth, std::numeric_limits<std::int32_t>::max() / 2) << factor;

        const FontRequest display = fonts.request(text, textflag::kSynchronous);
        fonts.creator.renderRequest(display);
        EXPECT_EQ(display.sprite->layer(GuiFontSprite::kNormal).padHeight(), 0) << factor << ": not set up";
    }
}

TEST(TextImage, RequestFromCreateFontArguments)
{
    Creator fonts;
    tvn::gui::FontParam param;
    param.LineBreak = 2.0f;
    param.Ruby = 0.25f;
    param.OffsetY = -0.5f;
    param.Parent = true;
    fonts.creator.setFontParam(OlQID("main"), param);
    fonts.creator.setReportOverflow(true);

    struct Case {
        std::uint32_t flags;
        bool configured;
        float override;
        std::int32_t lineHeight;
    };
    const Case cases[] = {
        {0, false, 0.0f, 22},                                 // pixel size + 2
        {0, true, 0.0f, 40},                                  // LineBreak 2
        {textflag::kUseLineSpacingOverride, true, 1.25f, 25}, // the override
        {0, true, 1.25f, 40},                                 // only with bit 27
        {textflag::kUseLineSpacingOverride, true, 0.0f, 40},  // only above 0
    };
    for (const Case& c : cases) {
        fonts.creator.setLineSpacing(c.override);
        const FontRequest request = fonts.request("x", c.flags, c.configured);
        EXPECT_EQ(request.lineHeight, c.lineHeight) << c.flags << " " << c.configured << " " << c.override;
        EXPECT_EQ(request.fixedLineHeight, c.configured);
    }
    const FontRequest request = fonts.request("x", 0);
    EXPECT_EQ(request.ruby, 0.25f);
    EXPECT_EQ(request.offsetY, -0.5f);
    EXPECT_EQ(request.subOffset, 0.0f) << "no sub font";
    EXPECT_TRUE(request.parent) << "the main font's, without a sub font";
    EXPECT_TRUE(request.reportOverflow);
    EXPECT_EQ(request.lineHeadChars, &fonts.creator.getLineHeadChars());

    // Without a FontParam LineBreak is 1.5.
    const FontRequest plain =
        fonts.creator.makeRequest(OlQID("other"), OlQID(), "x", 20, 0, 0, 0, 0, 0, false, false, true, 0, 0, 0);
    EXPECT_EQ(plain.lineHeight, 30);
    EXPECT_EQ(plain.mainParam, nullptr);
}

// A GUI system whose task queues this thread owns, gone with the scope.
struct GuiThread {
    tvn::gui::GuiSystem* system = tvn::gui::GuiSystem::getInstance(1);
    ~GuiThread() { tvn::gui::GuiSystem::destroyInstance(); }
};

TEST(TextImage, WorkerFillsAQueuedRequest)
{
    GuiThread gui;
    Creator fonts;
    const orlet::dw::OlRefPtr<GuiFontSprite> sprite = fonts.creator.createFont(
        OlQID("main"), OlQID(), "AB\nD", 20, 0, 0, 0, 0, 0, false, false, false, false, textflag::kMeasureOnly, 0, 0);
    ASSERT_NE(sprite.get(), nullptr);
    // The worker renders it and hands its reference back to this thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((sprite->getLineCount() != 2u || sprite->getRefCount() != 1) &&
           std::chrono::steady_clock::now() < deadline) {
        gui.system->runPendingTasks();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(sprite->getLineCount(), 2u);
    EXPECT_EQ(sprite->getRefCount(), 1);
}

TEST(TextImage, PreRenderedMetricsComeFirst)
{
    // "A" at 20 px: a set that makes it 30 pixels wide (ink 33) against
    // FreeType's 14; "B" is not in the set and comes from the face.
    dravel::test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "font");
    std::filesystem::create_symlink(kDejaVu, dir.path() / "font/sans.ttf");
    const auto set = dravel::test::PreRenderedFile::withSize(20).add('A', 30 * 64, 15 * 64, 15 * 64, 33);
    dir.write("font/a20.bin", std::string(set.bytes().begin(), set.bytes().end()));
    dir.write("font/Font.cfg",
              "<Config><FontParamList><FontParam><Label>main</Label><File>sans.ttf</File>"
              "<PreRenderFile>a20.bin</PreRenderFile></FontParam></FontParamList></Config>");
    GuiFontCreator creator(1);
    creator.initialize();
    creator.loadFontConfig(dir.path().string(), 0, nullptr, false);
    Creator plain;
    const auto widthOf = [](GuiFontCreator& fonts, const std::string& text, std::uint32_t flags) {
        const FontRequest request =
            fonts.makeRequest(OlQID("main"), OlQID(), text, 20, 0, 0, 0, 0, 0, false, false, false, flags, 0, 0);
        return fonts.renderRequest(request).imageWidth;
    };
    const std::int32_t freeTypeB = widthOf(plain.creator, "B", kMeasure);
    EXPECT_EQ(widthOf(creator, "AB", kMeasure), 30 + freeTypeB);
    EXPECT_EQ(widthOf(creator, "A", kMeasure), 33) << "the set's ink edge for the last glyph";
    EXPECT_NE(widthOf(plain.creator, "A", kMeasure), 33);
    EXPECT_EQ(widthOf(creator, "A", kMeasure | textflag::kNoLineRules | tvn::gui::FontStyle::kBold),
              widthOf(plain.creator, "A", kMeasure | tvn::gui::FontStyle::kBold))
        << "a bold style has no set";
}

// Glyph metrics are kept with the face: texts measured again in an order
// that meets the same glyphs under other sizes and styles measure as on a
// fresh face, and a glyph first met inside a text still gets its ink edge
// when it later ends one.
TEST(TextImage, KeptGlyphMetricsMatchAFreshFace)
{
    using tvn::gui::FontStyle;
    struct Case {
        const char* text;
        std::int32_t size;
        std::uint32_t flags;
        bool nativeHinting;
    };
    const Case cases[] = {
        {"fW", 20, 0, false},
        {"Wf", 20, 0, false}, // "f" now ends the text
        {"Wf", 12, 0, false},
        {"Wf", 20, FontStyle::kBold, false},
        {"W\x06"
         "f",
         20, 0, false}, // italic from the code
        {"Wf", 20, FontStyle::kItalic, false},
        {"Wf", 20, 0, true}, // other load flags
    };
    const auto measure = [](GuiFontCreator& fonts, const Case& c) {
        fonts.setNativeHinting(c.nativeHinting);
        const FontRequest request = fonts.makeRequest(OlQID("main"), OlQID(), c.text, c.size, 0, 0, 0, 0, 0, false,
                                                      false, false, kMeasure | c.flags, 0, 0);
        const tvn::gui::TextLayout layout = fonts.renderRequest(request);
        return std::pair(layout.imageWidth, layout.imageHeight);
    };
    Creator warm;
    for (const Case& c : cases) {
        Creator fresh;
        EXPECT_EQ(measure(warm.creator, c), measure(fresh.creator, c)) << c.text << " " << c.size << " " << c.flags;
    }
    tvn::gui::GuiFontTable& table = warm.creator.getFontTable();
    std::lock_guard lock(table.mutex());
    ASSERT_EQ(table.entries().size(), 1u);
    EXPECT_GT(table.entries().front()->metrics.size(), 0u) << "the face keeps what it measured";
}

} // namespace text_image_test
