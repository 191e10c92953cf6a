// The configuration menu's sample lines over the "config" fixture's two
// previews: characters revealed by the text speed from the second update
// on, several in one frame, UTF-8 characters as one glyph each, the hold and
// the pause between cycles, and a preview without its template doing
// nothing.
#include <gtest/gtest.h>

#include <string>

#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../gamedata/InstalledTable.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "dravel/epk/autogen/UISTRING.h"
#include "game/app/menu/MenuBase.h"
#include "game/app/menu/MenuConfigTextPreview.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::test::menus::textpreview {
namespace {

namespace menu = mirel::app::menu;
using Preview = menu::MenuConfig::TextPreview;
using mirel::app::gamedata::ResidentEpkPacks;

std::string sampleTable(const std::string& text)
{
    return std::string(dravel::epk::autogen::EpkUistring::kCanonicalHeader) + "1::m_cnft_prvwmsg::" + text + "::\n";
}

class TextPreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager_->setRootPath("/gui", "");
        const Bytes bytes = readBytes(fixturePath("gui/config/config.gut"));
        layout_ = makeMenuWithLayerText(*manager_, files_.access, "config", std::string(bytes.begin(), bytes.end()));
        probe_.storeLayout(layout_.get());
    }

    // Attached to "preview_text1" and started.
    void start(Preview& preview)
    {
        preview.attach(probe_.findChild("preview_text1"));
        preview.running = true;
    }
    std::string glyphText(Preview& preview, int index) { return preview.glyphNode(index)->asTextFace()->getText(); }

    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_ = makeInitializedManager();
    MenuRef layout_;
    menu::MenuBase probe_{"config"};
};

TEST_F(TextPreview, FirstUpdateAdvancesNothing)
{
    resident::InstalledTable table("uistring", &ResidentEpkPacks::uistring, sampleTable("abc"));
    ASSERT_TRUE(table.loaded());
    Preview preview;
    start(preview);
    // Past the reset's pause: the first update still has no step.
    preview.update(0.2f, 0.5f);
    EXPECT_EQ(preview.step(), 0);
    EXPECT_EQ(preview.pause(), 0.0f);
    preview.update(0.0f, 0.5f);
    EXPECT_EQ(preview.count(), 0);
    EXPECT_EQ(preview.glyphNode(0)->getAlpha(), 0.0f) << "a step of 0 reveals nothing";

    // 50 ms a character at speed 0.5: 25 ms half shows the first, 50 ms more
    // shows it and half the second.
    preview.update(0.025f, 0.5f);
    EXPECT_EQ(preview.count(), 0);
    EXPECT_NEAR(preview.glyphNode(0)->getAlpha(), 0.5f, 0.05f);
    preview.update(0.05f, 0.5f);
    EXPECT_EQ(preview.count(), 1);
    EXPECT_EQ(preview.glyphNode(0)->getAlpha(), 1.0f);
    EXPECT_NEAR(preview.glyphNode(1)->getAlpha(), 0.5f, 0.05f);
    EXPECT_EQ(glyphText(preview, 1), "b");
    EXPECT_EQ(preview.glyphNode(1)->getName(), orlet::OlQID("txt_preview_d1"));
}

TEST_F(TextPreview, SpeedZeroShowsTheLineThenHoldsAndPauses)
{
    // A three-byte character and a sequence cut short at the end.
    resident::InstalledTable table("uistring", &ResidentEpkPacks::uistring, sampleTable("a\xE3\x81\x82z\xE3\x81"));
    ASSERT_TRUE(table.loaded());
    Preview preview;
    start(preview);
    preview.update(0.2f, 0.0f);
    preview.update(0.016f, 0.0f);
    EXPECT_EQ(preview.count(), 4) << "the whole line in one frame";
    EXPECT_EQ(glyphText(preview, 1), "\xE3\x81\x82");
    EXPECT_EQ(glyphText(preview, 3), "\xE3\x81");
    EXPECT_EQ(preview.glyphCount(), 4u);

    // The finished line holds 500 ms, then hides and waits 0.5 s.
    preview.update(0.3f, 0.0f);
    EXPECT_EQ(preview.count(), 4);
    preview.update(0.3f, 0.0f);
    EXPECT_EQ(preview.count(), 0);
    EXPECT_EQ(preview.glyphNode(0)->getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(preview.pause(), 0.5f);
    EXPECT_EQ(preview.glyphCount(), 4u) << "the nodes stay for the next cycle";

    preview.clear();
    EXPECT_EQ(probe_.findChild("txt_preview_d0"), nullptr);
}

TEST_F(TextPreview, MissingTemplateOrTextRevealsNothing)
{
    const resident::InstalledTable table("uistring", &ResidentEpkPacks::uistring, sampleTable("abc"));
    Preview bare;
    bare.attach(probe_.findChild("preview_text2"));
    bare.running = true;
    for (int i = 0; i < 5; ++i) {
        bare.update(0.1f, 0.0f);
    }
    EXPECT_EQ(bare.count(), 0);
    EXPECT_EQ(bare.glyphNode(0), nullptr);

    // Without the sample row only the hold and the pause go round.
    Preview empty;
    {
        const resident::InstalledTable other("uistring", &ResidentEpkPacks::uistring,
                                             dravel::epk::autogen::EpkUistring::kCanonicalHeader);
        start(empty);
    }
    for (int i = 0; i < 20; ++i) {
        empty.update(0.1f, 0.0f);
        EXPECT_EQ(empty.count(), 0);
    }
    EXPECT_GT(empty.pause(), 0.0f) << "a new pause began after the hold";
}

} // namespace
} // namespace dravel::test::menus::textpreview
