// The story overlay's two views: their places read from the "story" layout
// and the story's targets bound to every view node.
#include "game/app/krkrz/standin/KagMenuStoryStandIn.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../../../../../tvngui/src/node/ImageNode.h"

namespace dravel::test::kag::storyviews {
namespace {

using mirel::app::menu::MenuStory;

// Two image views (the first one's place counts) and two font views, the
// one named "story2_h" second, so a look-up by tag alone shows.
constexpr const char* kStoryLayer = R"(<Layer><Widgets><WidgetNode><Name>menu_root</Name><Children>
  <ImageNode><Name>image_view</Name><Tag>image_view</Tag>
    <Position><X>10</X><Y>20</Y></Position><Size><W>640</W><H>360</H></Size></ImageNode>
  <ImageNode><Name>image_view</Name><Tag>image_view</Tag><Size><W>32</W><H>32</H></Size></ImageNode>
  <ImageNode><Name>story1_v</Name><Tag>font_view</Tag><Size><W>360</W><H>640</H></Size></ImageNode>
  <ImageNode><Name>story2_h</Name><Tag>font_view</Tag>
    <Position><X>4</X><Y>8</Y></Position><Size><W>1280</W><H>720</H></Size></ImageNode>
</Children></WidgetNode></Widgets></Layer>)";

// The array is ordered x, y, width, height. The result is one bool, so a failed check doesn't tell
// which of the four fields differed.
bool sameRect(const MenuStory::ViewRect& rect, std::array<int, 4> expected)
{
    return rect.x == expected[0] && rect.y == expected[1] && rect.width == expected[2] && rect.height == expected[3];
}

// Members are destroyed in reverse order of declaration, so the manager goes before the files and
// the node factory declared above it.
class StoryViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
        layout_ = makeMenuWithLayerText(*manager_, files_.access, "story", kStoryLayer);
    }
    void TearDown() override
    {
        // The menu was attached through a raw pointer, so it lets go of the layout first, then the
        // reference is dropped, and the manager goes last.
        menu_.releaseLayout();
        layout_ = MenuRef();
        manager_.reset();
    }

    // Looks the nodes up in the layout itself, not through the menu, so the tests see what the
    // menu really wrote to them.
    std::vector<tvn::gui::ImageNode*> views(const char* tag)
    {
        std::vector<tvn::gui::IGuiImageNode*> faces;
        layout_->collectImage(faces, orlet::OlQID(tag));
        std::vector<tvn::gui::ImageNode*> nodes;
        for (tvn::gui::IGuiImageNode* face : faces) {
            // A face that is not an ImageNode becomes a null entry rather than being dropped, so
            // callers check each pointer before using it.
            nodes.push_back(dynamic_cast<tvn::gui::ImageNode*>(face));
        }
        return nodes;
    }

    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    MenuRef layout_;
    MenuStory menu_;
};

TEST_F(StoryViews, NothingBeforeTheLayoutThenPlacesFromIt)
{
    EXPECT_TRUE(sameRect(menu_.getImageViewRect(), {0, 0, 0, 0}));
    EXPECT_TRUE(sameRect(menu_.getFontViewPosition(), {0, 0, 0, 0}));
    // With no layout attached this call must be harmless; texture 7 must not turn up on the nodes
    // later.
    menu_.setImageViewTexture(7, 1920, 1080, 2048, 2048);

    menu_.attachLayout(layout_.get());
    // What was bound before the layout came went nowhere.
    EXPECT_EQ(views("image_view").front()->getTextureId(), -1);
    // The second image view is 32 x 32 with no position, so 640 x 360 at (10, 20) can only come
    // from the first.
    EXPECT_TRUE(sameRect(menu_.getImageViewRect(), {10, 20, 640, 360}));
    // Here the second node counts: taking the first one tagged "font_view" would give 360 x 640.
    EXPECT_TRUE(sameRect(menu_.getFontViewPosition(), {4, 8, 1280, 720}));
}

TEST_F(StoryViews, TargetsAreBoundToEveryViewNode)
{
    menu_.attachLayout(layout_.get());
    menu_.setImageViewTexture(7, 1920, 1080, 2048, 2048);
    // A different id from the image views' 7 shows that neither call overwrites the other's nodes.
    menu_.setFontViewTexture(9, 1920, 1080, 2048, 2048);

    const std::vector<tvn::gui::ImageNode*> images = views("image_view");
    // Without this count the loop below would pass on an empty list.
    ASSERT_EQ(images.size(), 2u);
    for (const tvn::gui::ImageNode* node : images) {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getTextureId(), 7);
        ASSERT_NE(node->getUvRect(), nullptr);
        const auto& uv = *node->getUvRect();
        EXPECT_FLOAT_EQ(uv[0], 0.0f);
        // The top edge starts two texels down, at 2 / 2048, while the bottom stays at 1080 / 2048,
        // about 0.527.
        EXPECT_FLOAT_EQ(uv[1], 2.0f / 2048.0f);
        EXPECT_FLOAT_EQ(uv[2], 1920.0f / 2048.0f);
        EXPECT_FLOAT_EQ(uv[3], 1080.0f / 2048.0f);
    }
    const std::vector<tvn::gui::ImageNode*> fonts = views("font_view");
    ASSERT_EQ(fonts.size(), 2u);
    for (const tvn::gui::ImageNode* node : fonts) {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getTextureId(), 9);
        ASSERT_NE(node->getUvRect(), nullptr);
        EXPECT_FLOAT_EQ((*node->getUvRect())[3], 1080.0f / 2048.0f);
    }
}

} // namespace
} // namespace dravel::test::kag::storyviews
