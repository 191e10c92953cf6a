// The story overlay over the "story" fixture: its set-up (icon sets and
// their labels), the play-mode icon with its auto-hide, the two views and
// the flags that hide the text under a menu, and the pointer's hover.
#include "game/app/menu/MenuStory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../../../../tvngui/src/node/ImageNode.h"
#include "CapturingSink.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/view/LayoutNodes.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::test::menus::storyviews {
namespace {

using mirel::app::menu::MenuStory;
namespace flowdata = mirel::app::gamedata::flowdata;

// The "story" fixture, or the same without its "control" group.
std::string storyLayer(bool withIcons)
{
    // The cut runs from the opening of "control" up to the closing tags of its parent, which stay,
    // so the rest is still well formed. This needs "control" to be the parent's last child and the
    // fixture to keep its exact spacing. If the opening text is not found, start is npos and erase
    // throws.
    const Bytes bytes = readBytes(fixturePath("gui/story/story.gut"));
    std::string text(bytes.begin(), bytes.end());
    if (!withIcons) {
        const std::size_t start = text.find("  <WidgetNode><Name>control</Name>");
        const std::size_t end = text.find("</Children></WidgetNode></Widgets>");
        text.erase(start, end - start);
    }
    return text;
}

class StoryOverlayMenu : public ::testing::Test {
protected:
    // The layout is not opened here, because one case needs the menu without a layout and another
    // needs the fixture without its icons.
    void SetUp() override
    {
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(&root_);
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
    }
    void TearDown() override
    {
        // The menu lets go of the layout before it is destroyed, then the manager goes, and the
        // game data is withdrawn last so that it stays readable during the teardown.
        menu_.releaseLayout();
        layout_ = MenuRef();
        manager_.reset();
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }
    void open(bool withIcons = true)
    {
        layout_ = makeMenuWithLayerText(*manager_, files_.access, "story", storyLayer(withIcons));
        menu_.attachLayout(layout_.get());
    }

    tvn::gui::GuiNode* node(const char* name) { return menu_.findChild(name); }
    // Looks at the node's own switch and ignores its parents, so an icon set and the "control"
    // group around it have to be checked separately.
    bool shown(const char* name) { return node(name) != nullptr && node(name)->isVisibleIgnoringParent(); }
    std::vector<tvn::gui::ImageNode*> views(const char* tag)
    {
        std::vector<tvn::gui::IGuiImageNode*> faces;
        layout_->collectImage(faces, orlet::OlQID(tag));
        std::vector<tvn::gui::ImageNode*> nodes;
        for (tvn::gui::IGuiImageNode* face : faces) {
            // A face that is not an ImageNode gives null here instead of being left out, which is
            // why the callers assert on each pointer before using it.
            nodes.push_back(dynamic_cast<tvn::gui::ImageNode*>(face));
        }
        return nodes;
    }
    // The icon sets shown, by number.
    std::string shownSets()
    {
        // The names are joined without a separator: "set3" means that set alone, an empty string
        // means none, and two at once would read "set3set6".
        std::string sets;
        for (const char* name : {"set1", "set2", "set3", "set4", "set5", "set6"}) {
            if (shown(name)) {
                sets += name;
            }
        }
        return sets;
    }

    mirel::app::gamedata::cmn::GameDataRoot root_;
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    MenuRef layout_;
    MenuStory menu_;
};

TEST_F(StoryOverlayMenu, SetUpLabelsAndHidesTheIcons)
{
    open();
    EXPECT_FALSE(menu_.iconsMissing());
    EXPECT_FALSE(shown("control"));
    EXPECT_EQ(shownSets(), "");
    EXPECT_EQ(menu_.statusIcon(), MenuStory::kNoIcon);
    // Without a UISTRING row a set shows its key.
    tvn::gui::GuiNode* text = mirel::app::view::layoutnodes::findBelow(*node("set3"), orlet::OlQID("txt"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->asTextFace()->getText(), "m_atspd_6");
}

TEST_F(StoryOverlayMenu, IconShowsItsSetAndHidesItselfAfterItsTime)
{
    open();
    // A kind shows the set numbered one higher: 2 shows set3 and 5 shows set6. Kind 6 would need a
    // seventh set, so the call leaves the icon as it was.
    menu_.showStatusIcon(6, true, 1.0f);
    EXPECT_EQ(menu_.statusIcon(), MenuStory::kNoIcon) << "kinds above 5 are ignored";

    menu_.showStatusIcon(2, true, 1.5f);
    EXPECT_EQ(menu_.statusIcon(), 2);
    EXPECT_EQ(shownSets(), "set3");
    EXPECT_TRUE(shown("control"));
    // Fourteen steps of 0.1 s make 1.4 s, still below the limit of 1.5. The step after the loop
    // reaches it, and the icon and its group are hidden together.
    for (int step = 0; step < 14; ++step) {
        menu_.updateStatusIcon(0.1f);
    }
    EXPECT_EQ(menu_.statusIcon(), 2) << "1.4 s of 1.5";
    menu_.updateStatusIcon(0.1f);
    EXPECT_EQ(menu_.statusIcon(), MenuStory::kNoIcon);
    EXPECT_FALSE(shown("control"));

    // Without auto-hide it stays until hidden.
    menu_.showStatusIcon(5, false, 1.5f);
    // Ten seconds is far beyond the 1.5 passed in, so the icon can only stay because auto-hide is
    // off.
    menu_.updateStatusIcon(10.0f);
    EXPECT_EQ(menu_.statusIcon(), 5);
    EXPECT_EQ(shownSets(), "set6");
    menu_.hideStatusIcon();
    EXPECT_EQ(menu_.statusIcon(), MenuStory::kNoIcon);
    EXPECT_FALSE(shown("control"));
}

TEST_F(StoryOverlayMenu, WithoutControlNodesTheIconsAreIgnored)
{
    // The sink is made before the layout is opened, since the message is logged while the menu
    // attaches to it.
    CapturingSink sink;
    open(false);
    EXPECT_TRUE(sink.contains("control icon node not found"));
    EXPECT_TRUE(menu_.iconsMissing());
    menu_.showStatusIcon(1, false, 0.0f);
    EXPECT_EQ(menu_.statusIcon(), MenuStory::kNoIcon);
}

TEST_F(StoryOverlayMenu, ViewsPlaceAndSize)
{
    MenuStory::ViewRect rect;
    EXPECT_FALSE(menu_.getImageViewRect(rect)) << "no layout";
    open();
    ASSERT_TRUE(menu_.getImageViewRect(rect));
    // Right and bottom are edges, not sizes: 10 to 650 and 20 to 380 describe a view of 640 by
    // 360.
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 650);
    EXPECT_EQ(rect.bottom, 380);
    // Starting at -1 shows that the sizes are really written. For an unknown view they must be set
    // to 0, not left at the 1280 and 720 of the call before.
    std::int32_t width = -1;
    std::int32_t height = -1;
    menu_.getFontViewSize(orlet::OlQID("story2_h"), width, height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    menu_.getFontViewSize(orlet::OlQID("nosuch"), width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST_F(StoryOverlayMenu, TargetsAreBoundAndTheTextHidesUnderAMenu)
{
    open();
    menu_.setImageViewTexture(7, 1920, 1080, 2048, 2048);
    const std::vector<tvn::gui::ImageNode*> images = views("image_view");
    ASSERT_EQ(images.size(), 2u);
    for (const tvn::gui::ImageNode* view : images) {
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getTextureId(), 7);
        ASSERT_NE(view->getUvRect(), nullptr);
        // The picture fills 1920 by 1080 of a 2048 by 2048 texture, so the right edge is 1920 /
        // 2048 = 0.9375 and the bottom 1080 / 2048, about 0.527. The top starts two texels down,
        // not at 0.
        const auto& uv = *view->getUvRect();
        EXPECT_FLOAT_EQ(uv[0], 0.0f);
        EXPECT_FLOAT_EQ(uv[1], 2.0f / 2048.0f);
        EXPECT_FLOAT_EQ(uv[2], 1920.0f / 2048.0f);
        EXPECT_FLOAT_EQ(uv[3], 1080.0f / 2048.0f);
    }

    // The text texture is bound only when the text is shown and no menu covers it. The first row
    // leaves texture 9 on the views, so the second also proves that it is taken off again, with -1
    // for none.
    const struct {
        bool textShown, uncovered;
        std::int64_t texture;
    } cases[] = {{true, true, 9}, {true, false, -1}, {false, true, -1}};
    for (const auto& c : cases) {
        // These helpers give references into root_, the instance set in SetUp, so the assignment
        // changes what the menu reads in the next call.
        flowdata::storyTextShown(root_) = c.textShown ? 1 : 0;
        flowdata::textWindowUncovered(root_) = c.uncovered ? 1 : 0;
        menu_.setFontViewTexture(9, 1920, 1080, 2048, 2048);
        for (const tvn::gui::ImageNode* view : views("font_view")) {
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->getTextureId(), c.texture) << c.textShown << c.uncovered;
        }
    }
}

TEST_F(StoryOverlayMenu, HoverFlagsFollowTheUnderButton)
{
    open();
    // The top button leaves the flags alone, while the under button sets both. The second flag
    // marks a hover in progress, and entering "input_story" then changes nothing.
    menu_.onButtonIn(orlet::OlQID("btn_top"));
    EXPECT_FALSE(menu_.hover[0]);
    menu_.onButtonIn(orlet::OlQID("btn_under"));
    EXPECT_TRUE(menu_.hover[0]);
    EXPECT_TRUE(menu_.hover[1]);
    menu_.onButtonIn(orlet::OlQID("input_story"));
    EXPECT_TRUE(menu_.hover[1]) << "ignored while a hover is in progress";
    // Leaving clears both, even while a hover is in progress.
    menu_.onButtonOut(orlet::OlQID("btn_under"));
    EXPECT_FALSE(menu_.hover[0]);
    EXPECT_FALSE(menu_.hover[1]);

    // Both flags are cleared by hand, so the check after it depends only on the buttons being off.
    menu_.hover = {false, false};
    menu_.setButtonsOff(true);
    menu_.onButtonIn(orlet::OlQID("btn_under"));
    EXPECT_FALSE(menu_.hover[0]) << "buttons off";
    menu_.setButtonsOff(false);

    // The hint node is shown and moved to the given point, while the text itself goes to the
    // separate node "text".
    menu_.showHint("tap here", 30.0f, 40.0f);
    EXPECT_TRUE(shown("hint"));
    EXPECT_FLOAT_EQ(node("hint")->getPosition()[0], 30.0f);
    EXPECT_EQ(node("text")->asTextFace()->getText(), "tap here");
}

} // namespace
} // namespace dravel::test::menus::storyviews
