// The icon: InnerName and OuterName find the first image node of that name
// in the subtree, the icon sets the inner image's chip (0 when the layout has
// no InnerChipIndex, on a reference too), and a copy shows the chip the
// source shows.
#include "../../../tvngui/src/component/IconComponentNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ComponentSceneSupport.h"
#include "../../../tvngui/src/component/ComponentNodeFactory.h"
#include "tvn/gui/GuiWidget.h"
#include "../../../tvngui/src/gut/GutDocument.h"
#include "../../../tvngui/src/node/ImageNode.h"

namespace dravel::test {
namespace {

using tvn::gui::GuiNode;
using tvn::gui::IconComponentNode;

// An icon whose subtree holds a text node "label", a group with the image
// "picture" (its own layout shows chip 3), then a second image "picture" and
// the image "rim"; `properties` follow the Name.
std::string iconLayout(const std::string& properties)
{
    return "<IconComponentNode><Name>icon</Name>" + properties +
           "<Children><TextNode><Name>label</Name></TextNode>"
           "<ComponentNode><Name>group</Name><Children>"
           "<ImageNode><Name>picture</Name><ImageAssetLabel/><ChipIndex>3</ChipIndex></ImageNode>"
           "</Children></ComponentNode>"
           "<ImageNode><Name>picture</Name></ImageNode>"
           "<ImageNode><Name>rim</Name></ImageNode></Children></IconComponentNode>";
}

// Makes icons as a layout's "IconComponentNode".
struct IconScene : ComponentScene {
    std::unique_ptr<IconComponentNode> make(const std::string& xml)
    {
        return ComponentScene::make("IconComponentNode", xml, &GuiNode::asIconComponent);
    }
};

// The first image "picture" of the icon's layout, inside the group.
GuiNode* iconFirstPicture(const IconComponentNode& icon)
{
    return icon.getFirstChild()->getNextSibling()->getFirstChild();
}

TEST(IconComponent, MissingChipIndexGivesZero)
{
    struct Case {
        const char* properties;
        std::int32_t chip;
    };
    const Case cases[] = {
        {"<InnerName>picture</InnerName>", 0},
        {"<InnerName>picture</InnerName><InnerChipIndex>5</InnerChipIndex>", 5},
        {"<InnerChipIndex>5</InnerChipIndex><InnerName>picture</InnerName>", 5},
    };
    IconScene scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        auto icon = scene.make(iconLayout(c.properties));
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(icon->getInnerImage(), nullptr);
        EXPECT_EQ(icon->getInnerImage()->getChipIndex(), c.chip) << "the image's own layout said 3";
    }
}

TEST(IconComponent, FindsTheFirstImageOfTheNameDepthFirst)
{
    struct Case {
        const char* properties;
        bool inner;
        bool outer;
    };
    const Case cases[] = {
        {"<InnerName>picture</InnerName><OuterName>rim</OuterName>", true, true},
        // A text node of that name is not an image; a name nobody carries
        // finds nothing either.
        {"<InnerName>label</InnerName><OuterName>nobody</OuterName>", false, false},
        {"<InnerName></InnerName><OuterName/>", false, false},
    };
    IconScene scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        auto icon = scene.make(iconLayout(c.properties));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getKind(), 14);
        EXPECT_EQ(icon->getInnerImage() != nullptr, c.inner);
        EXPECT_EQ(icon->getOuterImage() != nullptr, c.outer);
        if (c.inner) {
            EXPECT_EQ(icon->getInnerImage(), iconFirstPicture(*icon)) << "the group's image comes first";
        }
        if (c.outer) {
            EXPECT_EQ(icon->getOuterImage()->getName(), orlet::OlQID("rim"));
        }
    }
}

// What a reference does: a copy of the source, then the referring element's
// own values; the chip follows the referring element, 0 without the key.
TEST(IconComponent, ReferenceSetsTheChipAgain)
{
    IconScene scene;
    auto source = scene.make(iconLayout("<InnerName>picture</InnerName><InnerChipIndex>4</InnerChipIndex>"));
    ASSERT_NE(source, nullptr);
    struct Case {
        const char* properties;
        std::int32_t chip;
    };
    const Case cases[] = {
        {"", 0},
        {"<InnerChipIndex>2</InnerChipIndex>", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        std::unique_ptr<GuiNode> cloned(source->clone(nullptr));
        ASSERT_NE(cloned, nullptr);
        IconComponentNode* copy = cloned->asIconComponent();
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy->getInnerImage(), nullptr);
        EXPECT_EQ(copy->getInnerImage()->getChipIndex(), 4);
        copy->reloadLayout(
            scene.read(std::string("<IconComponentNode><Name>ref</Name>") + c.properties + "</IconComponentNode>"));
        EXPECT_EQ(copy->getInnerImage()->getChipIndex(), c.chip);
        EXPECT_EQ(source->getInnerImage()->getChipIndex(), 4) << "the source keeps its chip";
    }
}

TEST(IconComponent, CopyShowsTheSourcesCurrentChip)
{
    IconScene scene;
    auto source = scene.make(iconLayout("<InnerName>picture</InnerName><OuterName>rim</OuterName>"));
    auto plain = scene.make(iconLayout(""));
    ASSERT_NE(source, nullptr);
    ASSERT_NE(plain, nullptr);
    source->getInnerImage()->setChipIndex(7);

    std::unique_ptr<GuiNode> cloned(source->clone(nullptr));
    IconComponentNode* copy = cloned->asIconComponent();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->getInnerImage(), nullptr);
    EXPECT_EQ(copy->getInnerImage(), iconFirstPicture(*copy)) << "found in the copy's own subtree";
    EXPECT_EQ(copy->getInnerImage()->getChipIndex(), 7);
    ASSERT_NE(copy->getOuterImage(), nullptr);
    EXPECT_EQ(copy->getOuterImage()->getParent(), copy);

    // Found by name, the copy's inner image can be another node than the
    // duplicate of the source's; it still shows the source's chip.
    auto renamed = scene.make(iconLayout("<InnerName>rim</InnerName>"));
    ASSERT_NE(renamed, nullptr);
    renamed->getInnerImage()->setChipIndex(6);
    iconFirstPicture(*renamed)->setName(orlet::OlQID("rim"));
    std::unique_ptr<GuiNode> clonedRenamed(renamed->clone(nullptr));
    IconComponentNode* renamedCopy = clonedRenamed->asIconComponent();
    ASSERT_NE(renamedCopy, nullptr);
    ASSERT_EQ(renamedCopy->getInnerImage(), iconFirstPicture(*renamedCopy));
    EXPECT_EQ(renamedCopy->getInnerImage()->getChipIndex(), 6) << "its own layout said 3";

    // Copying an icon without images leaves none; so does copying a node
    // that is no icon, since the images pointed at are gone.
    copy->copyFrom(*plain);
    EXPECT_EQ(copy->getInnerImage(), nullptr);
    EXPECT_EQ(copy->getOuterImage(), nullptr);
    renamedCopy->copyFrom(GuiNode(scene.widget.get(), nullptr));
    EXPECT_EQ(renamedCopy->getInnerImage(), nullptr);
    EXPECT_EQ(renamedCopy->getOuterImage(), nullptr);
}

} // namespace
} // namespace dravel::test
