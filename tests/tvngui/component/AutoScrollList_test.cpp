#include "../../../tvngui/src/component/AutoScrollListComponentNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "ComponentSceneSupport.h"
#include "Fixtures.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "../../../tvngui/src/node/ImageNode.h"
#include "../../../tvngui/src/component/ListItemComponentNode.h"
#include "tvn/gui/WidgetNode.h"

namespace dravel::test {
namespace auto_scroll_list_test {

using tvn::gui::AutoScrollListComponentNode;
using tvn::gui::GuiNode;
using tvn::gui::ListItemComponentNode;
using Entry = AutoScrollListComponentNode::Entry;

// Counts the sequence ends a list reports.
struct EndCounter : tvn::gui::IGuiAnimationBehavior {
    int ends = 0;
    tvn::gui::IGuiNode* from = nullptr;
    void onAnimationSequenceEnded(tvn::gui::IGuiNode* node) override
    {
        ++ends;
        from = node;
    }
    void onEndAnimation(tvn::gui::IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationTrigger(tvn::gui::IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationMessage(tvn::gui::IGuiNode*, const orlet::OlQID&, const char*) override {}
};

// The credit roll layout (gui/credits/credit_roll.gut) with `from`
// replaced by `to`.
std::string creditRoll(const std::string& from = "", const std::string& to = "")
{
    std::string xml = readFixture("gui/credits/credit_roll.gut");
    if (!from.empty()) {
        xml.replace(xml.find(from), from.size(), to);
    }
    return xml;
}

// A list made from `xml` (the credit roll unless told otherwise) with the
// roll's assets, under the widget's back node so that the widget's tag
// searches reach it, laid out once (which takes the templates and makes the
// content).
struct CreditScene : ComponentScene {
    // Owned by the back node.
    AutoScrollListComponentNode* list = nullptr;

    explicit CreditScene(const std::string& xml = creditRoll())
    {
        const tvn::gui::GutElement& assets = read(readFixture("gui/credits/assets.gut"));
        for (const tvn::gui::GutElement* asset = assets.getFirstChild(); asset != nullptr;
             asset = asset->getNextSibling()) {
            widget->loadImageAsset(*asset, true);
        }
        widget->setup(0, false, true, false);
        std::unique_ptr<AutoScrollListComponentNode> made =
            make("AutoScrollListComponentNode", xml, &GuiNode::asAutoScrollListComponent, widget->getBackNode());
        if (made != nullptr) {
            list = made.release();
            widget->getBackNode()->appendChild(list, true);
            list->relayoutRecursive();
        }
    }

    float contentY() const { return list->getContent()->getPosition()[1]; }
    void frame(float dt)
    {
        list->preUpdateRecursive(dt, true);
        list->updateRecursive(dt, true);
        list->advanceTimeLineRecursive(dt, true);
    }
    // The live item nodes, in the content's child order.
    std::vector<ListItemComponentNode*> liveItems() const
    {
        std::vector<ListItemComponentNode*> items;
        for (GuiNode* child = list->getContent()->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
            items.push_back(child->asListItemComponent());
        }
        return items;
    }
};

TEST(AutoScrollList, LayoutPropertiesTemplatesAndPlaceholders)
{
    struct Case {
        std::string from;
        std::string to;
        float speed;
        int direction;
        int offset;
        int placeholders;
    };
    const Case cases[] = {
        {"", "", 2.0f, 0, 0, 5},
        {"<ScrollSpeed>2</ScrollSpeed>", "<ScrollSpeed>0</ScrollSpeed>", 0.1f, 0, 0, 5},
        {"<ScrollSpeed>2</ScrollSpeed>", "<ScrollSpeed>-3</ScrollSpeed>", 0.1f, 0, 0, 5},
        {"<ScrollSpeed>2</ScrollSpeed>", "", 0.1f, 0, 0, 5},
        {"<Dir>0</Dir>", "<Dir>1</Dir>", 2.0f, 1, 0, 5},
        {"<StartOffset>0</StartOffset>", "<StartOffset>-40</StartOffset>", 2.0f, 0, -40, 5},
        {"<ListItemNum>5</ListItemNum>", "", 2.0f, 0, 0, 0},
        {"<ListItemNum>5</ListItemNum>", "<ListItemNum>2147483647</ListItemNum>", 2.0f, 0, 0, 0},
    };
    ScopedLogThreshold all(orlet::OlLogLevel::Debug);
    for (const Case& c : cases) {
        CreditScene scene(creditRoll(c.from, c.to));
        ASSERT_NE(scene.list, nullptr) << c.to;
        CapturingSink log;
        EXPECT_FLOAT_EQ(scene.list->getSpeed(), c.speed) << c.to;
        EXPECT_EQ(scene.list->getDirection(), c.direction) << c.to;
        EXPECT_EQ(scene.list->getStartOffset(), c.offset) << c.to;
        EXPECT_EQ(scene.list->setupDummyEntries(), c.placeholders == 0) << c.to;
        EXPECT_EQ(scene.list->getEntries().size(), static_cast<std::size_t>(c.placeholders)) << c.to;
        for (const Entry& entry : scene.list->getEntries()) {
            EXPECT_EQ(entry.kind, AutoScrollListComponentNode::kEntryItem);
            EXPECT_EQ(entry.templateIndex, 0);
        }
        EXPECT_EQ(log.contains("ダミーリスト項目数で再生 5"), c.placeholders == 5) << c.to;
        // Started from reset, the content sits at the start offset.
        scene.list->start();
        EXPECT_FLOAT_EQ(scene.contentY(), static_cast<float>(c.offset)) << c.to;
    }

    // The list items left the children as templates; the content is the
    // new last child, of the list's size; a second relayout takes nothing.
    CreditScene scene;
    scene.list->relayoutRecursive();
    EXPECT_EQ(scene.list->getTemplateCount(), 2u);
    std::vector<std::string> names;
    for (GuiNode* child = scene.list->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        names.emplace_back(child->getName().c_str());
    }
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "fin");
    EXPECT_EQ(scene.list->getLastChild(), scene.list->getContent());
    EXPECT_EQ(scene.list->getContent()->getSize(), (GuiNode::Pair{320.0f, 240.0f}));
}

// Items go one under another at the fill position, sized to their image
// (its position plus its chip's size); a blank is a gap, an animation cue
// no space; an entry below the bottom waits until the content has moved up
// far enough; an item above the top goes back to its template's pool and
// is reused by the next entry of that template.
TEST(AutoScrollList, FillsPlacesRecyclesAndReuses)
{
    CreditScene scene;
    AutoScrollListComponentNode& list = *scene.list;
    const orlet::OlQID none;
    list.addItemEntry(0, none, -1); // 240 x 30 at 0
    list.addBlankEntry(50.0f);      // 30 .. 80
    list.addItemEntry(1, none, -1); // 240 x 90 at 80
    list.addAnimationEntry(orlet::OlQID("nobody"), orlet::OlQID("end"));
    list.addItemEntry(7, orlet::OlQID("plates"), 1); // template 0, 280 x 40 at 170
    list.addBlankEntry(100.0f);                      // 210 .. 310
    list.addItemEntry(0, none, -1);                  // at 310: below the bottom (240)
    CapturingSink log;
    ScopedLogThreshold all(orlet::OlLogLevel::Debug);
    ASSERT_EQ(list.start(), 7);
    EXPECT_EQ(list.getState(), AutoScrollListComponentNode::kStatePlaying);

    EXPECT_EQ(list.getNextEntry(), 6);
    EXPECT_FLOAT_EQ(list.getFillPosition(), 310.0f);
    std::vector<ListItemComponentNode*> items = scene.liveItems();
    ASSERT_EQ(items.size(), 3u);
    const GuiNode::Pair expectedPositions[] = {{0, 0}, {0, 80}, {0, 170}};
    const GuiNode::Pair expectedSizes[] = {{240, 30}, {240, 90}, {280, 40}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->getPosition(), expectedPositions[i]) << i;
        EXPECT_EQ(items[i]->getSize(), expectedSizes[i]) << i;
        EXPECT_TRUE(items[i]->isSelected()) << i;
    }
    const auto* image = items[2]->findChildByKey(orlet::OlQID("image"))->asImageNode();
    EXPECT_EQ(image->getChipIndex(), 1);
    EXPECT_EQ(items[0]->getIndex(), 0);
    EXPECT_EQ(items[1]->getIndex(), 1);
    EXPECT_EQ(items[2]->getIndex(), 0) << "a template index out of range takes template 0";
    EXPECT_EQ(list.getEntries()[2].number, 2);
    EXPECT_TRUE(log.contains("AutoScrollListComponentNode entryImage 0 asset:[] chip[-1]"));
    EXPECT_TRUE(log.contains("AutoScrollListComponentNode entryBlank 1 blank[50.000000]"));
    EXPECT_TRUE(log.contains("AutoScrollListComponentNode entryAnim 3 tag:[nobody] label:[end]"));
    EXPECT_TRUE(log.contains("AutoScrollListComponentNode entryImage 4 asset:[plates] chip[1]"));

    // The last entry (at 310) comes in the frame in which 310 < 240 − y,
    // that is at y = −72: the 36th frame of 2 pixels.
    for (int f = 0; f < 35; ++f) {
        scene.frame(1.0f / 60.0f);
    }
    EXPECT_FLOAT_EQ(scene.contentY(), -70.0f);
    EXPECT_EQ(list.getNextEntry(), 6);
    // The first item (0 .. 30) left at the top at y −32 and went back to the
    // pool: the last entry, of the same template, reuses it.
    EXPECT_EQ(list.getLiveCount(), 2u);
    EXPECT_FALSE(items[0]->isSelected());
    scene.frame(1.0f / 60.0f);
    EXPECT_EQ(list.getNextEntry(), 7);
    EXPECT_EQ(list.getPoolSize(), 3u);
    EXPECT_TRUE(items[0]->isSelected());
    EXPECT_EQ(items[0]->getPosition(), (GuiNode::Pair{0, 310}));
    EXPECT_EQ(items[0]->getSize(), (GuiNode::Pair{240, 30})) << "the template's chip again";
    EXPECT_EQ(items[0]->getParent(), list.getContent());
}

TEST(AutoScrollList, OtherDirectionNoTemplateAndNoEntries)
{
    // Dir 1: playing, but nothing moves and nothing is made.
    CreditScene still(creditRoll("<Dir>0</Dir>", "<Dir>1</Dir>"));
    still.list->addItemEntry(0, orlet::OlQID(), -1);
    EXPECT_EQ(still.list->start(), 1);
    still.frame(0.1f);
    EXPECT_EQ(still.list->getState(), AutoScrollListComponentNode::kStatePlaying);
    EXPECT_FLOAT_EQ(still.contentY(), 0.0f);
    EXPECT_EQ(still.list->getPoolSize(), 0u);

    // Without entries start answers 0 and the state stays (reset, stopped).
    CreditScene empty;
    EXPECT_EQ(empty.list->start(), 0);
    EXPECT_EQ(empty.list->getState(), AutoScrollListComponentNode::kStateReset);
    empty.list->stop();
    EXPECT_EQ(empty.list->start(), 0);
    EXPECT_EQ(empty.list->getState(), AutoScrollListComponentNode::kStateStopped);

    // A list without any template passes its item entries over, taking no
    // space, and still plays its other entries.
    CreditScene bare(
        "<AutoScrollListComponentNode><Name>bare</Name><Size><W>100</W><H>100</H></Size><Children>"
        "<ImageNode><Name>image</Name></ImageNode></Children></AutoScrollListComponentNode>");
    ASSERT_EQ(bare.list->getTemplateCount(), 0u);
    bare.list->addItemEntry(0, orlet::OlQID(), -1);
    bare.list->addBlankEntry(20.0f);
    bare.list->addItemEntry(1, orlet::OlQID(), -1);
    EXPECT_EQ(bare.list->start(), 3);
    EXPECT_EQ(bare.list->getNextEntry(), 3);
    EXPECT_FLOAT_EQ(bare.list->getFillPosition(), 20.0f);
    EXPECT_EQ(bare.list->getPoolSize(), 0u);
    EXPECT_EQ(bare.list->getContent()->getFirstChild(), nullptr);
}

// Speed 2 moves 2 pixels a frame whatever the frame time; over a roll of
// 500 entries the pool never holds more than the items that fit on the
// list at once plus one per template; the end animation, cued last, tells
// the listener once; stop freezes the content and start resumes there.
TEST(AutoScrollList, PoolStaysBounded)
{
    CreditScene scene;
    AutoScrollListComponentNode& list = *scene.list;
    EndCounter counter;
    list.addBehavior(&counter);
    list.addBehavior(&counter);
    {
        ScopedLogThreshold all(orlet::OlLogLevel::Debug);
        CapturingSink log;
        list.setEndAnimation(orlet::OlQID("fin"), orlet::OlQID("end"));
        EXPECT_TRUE(log.contains("end wait tag:[fin] label:[end]"));
    }
    for (int i = 0; i < 499; ++i) {
        switch (i % 10) {
        case 3:
            list.addBlankEntry(20.0f);
            break;
        case 6:
            list.addItemEntry(1, orlet::OlQID(), -1);
            break;
        case 8:
            list.addAnimationEntry(orlet::OlQID("nobody"), orlet::OlQID("end"));
            break;
        default:
            list.addItemEntry(0, orlet::OlQID(), i % 2);
            break;
        }
    }
    list.addAnimationEntry(orlet::OlQID("fin"), orlet::OlQID("end"));
    ASSERT_EQ(list.start(), 500);

    struct Rate {
        float dt;
        int frames;
        float moved;
    };
    for (const Rate& rate : {Rate{1.0f / 60.0f, 60, 120.0f}, Rate{1.0f / 30.0f, 30, 60.0f}}) {
        const float before = scene.contentY();
        for (int f = 0; f < rate.frames; ++f) {
            scene.frame(rate.dt);
        }
        EXPECT_FLOAT_EQ(before - scene.contentY(), rate.moved) << rate.dt;
    }

    list.stop();
    const float stoppedAt = scene.contentY();
    const int stoppedEntry = list.getNextEntry();
    for (int f = 0; f < 10; ++f) {
        scene.frame(1.0f / 60.0f);
    }
    EXPECT_FLOAT_EQ(scene.contentY(), stoppedAt);
    EXPECT_EQ(list.start(), 500);
    EXPECT_EQ(list.getNextEntry(), stoppedEntry) << "resumed, not rebuilt";
    EXPECT_FLOAT_EQ(scene.contentY(), stoppedAt);
    scene.frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(scene.contentY(), stoppedAt - 2.0f);

    // Rows are at least 30 high on a list 240 high: at most 240 / 30 + 1
    // in view, one more still attached in the frame it leaves.
    const std::size_t mostLive = 240 / 30 + 2;
    std::size_t largestPool = 0;
    int frames = 0;
    while (list.getNextEntry() < 500 && frames < 20000) {
        scene.frame(1.0f / 60.0f);
        ++frames;
        largestPool = std::max(largestPool, list.getPoolSize());
        ASSERT_LE(list.getLiveCount(), mostLive) << "frame " << frames;
    }
    ASSERT_EQ(list.getNextEntry(), 500);
    EXPECT_LE(largestPool, mostLive + list.getTemplateCount());
    EXPECT_GE(largestPool, 8u) << "the roll did fill the list";

    EXPECT_EQ(counter.ends, 0);
    // "end" runs 0.2 s.
    for (int f = 0; f < 30; ++f) {
        scene.frame(1.0f / 60.0f);
    }
    EXPECT_EQ(counter.ends, 1);
    EXPECT_EQ(counter.from, static_cast<tvn::gui::IGuiNode*>(&list));

    // Cleared and started again: back at the start offset from the first
    // entry, every pooled node gone.
    list.clearEntries();
    EXPECT_EQ(list.getPoolSize(), 0u);
    EXPECT_EQ(list.getContent()->getFirstChild(), nullptr);
    list.addItemEntry(0, orlet::OlQID(), -1);
    EXPECT_EQ(list.start(), 1);
    EXPECT_FLOAT_EQ(scene.contentY(), 0.0f);
    EXPECT_EQ(list.getLiveCount(), 1u);
    list.removeBehavior(&counter);
}

// The list cues the end animation on a node outside itself and joins that
// node's timeline; once the list is gone, the node plays its range to the
// end and calls nobody.
TEST(AutoScrollList, OutsideTimelineAfterDestroy)
{
    CreditScene scene;
    // The roll's "fin" node, tagged "outside", beside the list.
    const std::string roll = creditRoll();
    const std::size_t from = roll.find("<ComponentNode>");
    const std::size_t to = roll.find("</ComponentNode>") + std::string("</ComponentNode>").size();
    std::string outsideXml = roll.substr(from, to - from);
    outsideXml.replace(outsideXml.find("<Tag>fin</Tag>"), std::string("<Tag>fin</Tag>").size(), "<Tag>outside</Tag>");
    outsideXml.replace(0, std::string("<ComponentNode>").size(), "<ComponentNode xmlns:xsi=\"x\">");
    std::unique_ptr<tvn::gui::ComponentNode> made =
        scene.make("ComponentNode", outsideXml, &GuiNode::asComponentNode, scene.widget->getBackNode());
    ASSERT_NE(made, nullptr);
    GuiNode* outside = made.release();
    scene.widget->getBackNode()->appendChild(outside, true);
    outside->relayoutRecursive();

    EndCounter counter;
    scene.list->addBehavior(&counter);
    scene.list->setEndAnimation(orlet::OlQID("outside"), orlet::OlQID("end"));
    scene.list->addAnimationEntry(orlet::OlQID("outside"), orlet::OlQID("end"));
    ASSERT_EQ(scene.list->start(), 1);
    ASSERT_TRUE(outside->getTimeLine()->isPlaying()) << "the cue played the outside node's range";

    scene.widget->getBackNode()->removeChild(scene.list);
    delete scene.list;
    scene.list = nullptr;
    // "end" runs 0.2 s.
    for (int f = 0; f < 30; ++f) {
        outside->advanceTimeLineRecursive(1.0f / 60.0f, true);
    }
    EXPECT_FALSE(outside->getTimeLine()->isPlaying());
    EXPECT_EQ(counter.ends, 0);
}

} // namespace auto_scroll_list_test
} // namespace dravel::test
