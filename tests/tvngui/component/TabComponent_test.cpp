// The tab: its button set and pages found at relayout, the directional
// labels of a switch, pages without labels, the inactive-page flag, fixed
// tabs, the listeners before the monitors, and a set attached by tag.
#include "../../../tvngui/src/component/TabComponentNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ButtonSetSceneSupport.h"
#include "tvn/gui/NodeTimeLine.h"

namespace dravel::test {
namespace {

using tvn::gui::GuiNode;
using tvn::gui::TabComponentNode;

constexpr std::uint16_t kInactivePage = 0x10;

// Each label plays a short range of its own; with `labelled` false the page
// has no timeline and so no labels.
std::string pageLayout(const std::string& name, bool labelled = true)
{
    std::string timeLine;
    if (labelled) {
        std::vector<std::string> keys;
        int frame = 0;
        for (const char* label :
             {"in_start", "out_start", "in_startL2R", "out_startL2R", "in_startR2L", "out_startR2L"}) {
            keys.push_back(xmlLabel(frame, "Play", label));
            keys.push_back(xmlLabel(frame + 5, "Stop", std::string(label) + "_end"));
            frame += 10;
        }
        timeLine = xmlTimeLine({xmlList(kLabelType, keys)});
    }
    return "<ComponentNode><Name>" + name + "</Name><Children><ImageNode><Name>content</Name></ImageNode></Children>" +
           timeLine + "</ComponentNode>";
}

// A tab over a set of `buttons` toggle buttons (member `down` down) and the
// given pages; `properties` follow the Name.
std::string tabLayout(int buttons, int down, const std::string& pages,
                      const std::string& properties = "<ButtonSetName>set</ButtonSetName>")
{
    return "<TabComponentNode><Name>tab</Name>" + properties + "<Children>" + buttonSetLayout(buttons, down) + pages +
           "</Children></TabComponentNode>";
}

std::string threePages(bool lastLabelled = true)
{
    return pageLayout("p0") + pageLayout("p1") + pageLayout("p2", lastLabelled);
}

struct TabScene : GroupScene {
    std::unique_ptr<TabComponentNode> makeTab(const std::string& xml)
    {
        return makeLaidOut("TabComponentNode", xml, &GuiNode::asTabComponent);
    }
};

GuiNode* page(TabComponentNode& tab, int index)
{
    tvn::gui::IGuiNode* face = tab.getPage(index);
    return face != nullptr ? face->getNode() : nullptr;
}

// The label page `index` plays now; "-" when it plays nothing.
std::string playing(TabComponentNode& tab, int index)
{
    tvn::gui::NodeTimeLine* timeLine = page(tab, index)->getTimeLine();
    return timeLine != nullptr && timeLine->isPlaying() ? timeLine->getCurrentLabel().c_str() : "-";
}

bool isInactive(TabComponentNode& tab, int index)
{
    return (page(tab, index)->getFlags() & kInactivePage) != 0;
}

TEST(TabComponent, FixedTabRemembersPage)
{
    TabScene scene;
    auto tab = scene.makeTab(tabLayout(3, 0, threePages()));
    ASSERT_NE(tab, nullptr);
    tab->addBehavior(&scene.recorder);
    tab->setFixedTab(1);

    tab->select(1);
    EXPECT_EQ(tab->getSelectedIndex(), 1);
    EXPECT_EQ(tab->getRememberedIndex(), 0);
    EXPECT_EQ(playing(*tab, 0), "in_start") << "a fixed tab keeps the page";
    EXPECT_EQ(playing(*tab, 1), "out_start");
    EXPECT_FALSE(isInactive(*tab, 0));
    // The tab hears the set as its listener and tells its own listeners and
    // monitors before the set's monitors are told.
    EXPECT_EQ(scene.log, (EventLog{"tab 0->1", "monitor tab 0->1", "monitor set 0->1"}))
        << "told as the set reported it";

    scene.log.clear();
    tab->select(2);
    EXPECT_EQ(playing(*tab, 0), "out_startL2R") << "leaving the fixed tab leaves the remembered page";
    EXPECT_EQ(playing(*tab, 1), "out_start") << "page 1 is not touched";
    EXPECT_EQ(playing(*tab, 2), "in_startL2R");
    EXPECT_TRUE(isInactive(*tab, 0));
    EXPECT_TRUE(isInactive(*tab, 1));
    EXPECT_FALSE(isInactive(*tab, 2));
    EXPECT_EQ(scene.log, (EventLog{"tab 1->2", "monitor tab 1->2", "monitor set 1->2"}));
}

TEST(TabComponent, SwitchLabelsFollowTheDirection)
{
    struct Case {
        int from;
        int to;
        const char* out;
        const char* in;
    };
    const Case cases[] = {
        {0, 2, "out_startL2R", "in_startL2R"},
        {2, 0, "out_startR2L", "in_startR2L"},
        {1, 2, "out_startL2R", "in_startL2R"},
        {2, 1, "out_startR2L", "in_startR2L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        TabScene scene;
        auto tab = scene.makeTab(tabLayout(3, c.from, threePages()));
        ASSERT_NE(tab, nullptr);
        tab->select(c.to);
        EXPECT_EQ(playing(*tab, c.from), c.out);
        EXPECT_EQ(playing(*tab, c.to), c.in);
        EXPECT_TRUE(isInactive(*tab, c.from));
        EXPECT_FALSE(isInactive(*tab, c.to));
        EXPECT_TRUE(page(*tab, c.to)->isVisible());
    }
}

TEST(TabComponent, RelayoutSetsUpEveryPage)
{
    TabScene scene;
    // Four tabs, three pages, the last page without labels; tab 1 down.
    auto tab = scene.makeTab(tabLayout(4, 1, threePages(false)));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->getKind(), 25);
    EXPECT_EQ(tab->getTabCount(), 4);
    ASSERT_EQ(tab->getPageCount(), 4) << "padded with nulls to the button count";
    EXPECT_EQ(tab->getPage(3), nullptr);
    EXPECT_EQ(tab->getPage(4), nullptr);
    EXPECT_EQ(tab->getPage(-1), nullptr);
    ASSERT_NE(tab->getButtonSet(), nullptr);

    EXPECT_EQ(playing(*tab, 1), "in_start");
    EXPECT_EQ(playing(*tab, 0), "out_start");
    EXPECT_TRUE(page(*tab, 0)->isVisible()) << "out_start plays on a shown page";
    EXPECT_FALSE(page(*tab, 2)->isVisible()) << "no out label: hidden at once";
    EXPECT_FALSE(isInactive(*tab, 1));
    EXPECT_TRUE(isInactive(*tab, 0));
    EXPECT_TRUE(isInactive(*tab, 2));
    // The flag switches the whole page off.
    EXPECT_FALSE(page(*tab, 0)->getFirstChild()->isEnabled());
    EXPECT_TRUE(page(*tab, 1)->getFirstChild()->isEnabled());

    // To the label-less page: shown at once, then current.
    tab->select(2);
    EXPECT_TRUE(page(*tab, 2)->isVisible());
    EXPECT_FALSE(isInactive(*tab, 2));
    EXPECT_EQ(playing(*tab, 1), "out_startL2R");
    // To a tab without a page: only the old page goes.
    tab->select(3);
    EXPECT_FALSE(page(*tab, 2)->isVisible()) << "no out label: hidden at once";
    EXPECT_TRUE(isInactive(*tab, 2));
}

TEST(TabComponent, WithoutButtonSet)
{
    TabScene scene;
    auto tab = scene.makeTab(tabLayout(3, 0, threePages(false), "<ButtonSetName>p0</ButtonSetName>"));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->getButtonSet(), nullptr) << "a name that is no button set";
    EXPECT_EQ(tab->getTabCount(), 0);
    EXPECT_EQ(tab->getSelectedIndex(), -1);
    EXPECT_EQ(tab->getPageCount(), 3);
    tab->select(1);
    tab->hideTab(0);
    // The relayout's switch (-1, -1) sets up no page: the label-less page
    // is not hidden and none is switched off.
    EXPECT_TRUE(page(*tab, 2)->isVisible());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(isInactive(*tab, i)) << i;
    }
}

TEST(TabComponent, AttachButtonSetByTag)
{
    TabScene scene;
    // The set sits inside a group; no ButtonSetName names it.
    const std::string set = "<ButtonSetComponentNode><Name>inner</Name><Tag>tabs</Tag><Children>" +
                            toggleLayout(0, true) + toggleLayout(1, false) + toggleLayout(2, false) +
                            toggleLayout(3, false) + "</Children></ButtonSetComponentNode>";
    const std::string group = "<ComponentNode><Name>group</Name><Children>" + set + "</Children></ComponentNode>";
    auto tab = scene.makeTab("<TabComponentNode><Name>tab</Name><Children>" + group + pageLayout("p1") +
                             pageLayout("p2") + "</Children></TabComponentNode>");
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->getButtonSet(), nullptr);
    EXPECT_EQ(tab->getPageCount(), 3) << "the group is a plain component too: page 0";
    tab->addBehavior(&scene.recorder);

    tab->attachButtonSet(qid("other"));
    EXPECT_EQ(tab->getButtonSet(), nullptr) << "no set with that tag";

    tab->attachButtonSet(qid("tabs"));
    ASSERT_NE(tab->getButtonSet(), nullptr);
    EXPECT_EQ(tab->getTabCount(), 4);
    EXPECT_EQ(tab->getPageCount(), 4) << "padded to the set's count";
    tab->select(2);
    EXPECT_EQ(playing(*tab, 2), "in_startL2R");
    EXPECT_FALSE(page(*tab, 0)->isVisible()) << "the group has no out label";
    // The set tells its listener, the tab, which tells its own listeners and
    // monitors before the set's monitors hear of it.
    EXPECT_EQ(scene.log, (EventLog{"tab 0->2", "monitor tab 0->2", "monitor set 0->2"}));
}

TEST(TabComponent, CloneFindsItsOwnSetAndPages)
{
    TabScene scene;
    auto tab = scene.makeTab(tabLayout(3, 0, threePages()));
    ASSERT_NE(tab, nullptr);
    std::unique_ptr<GuiNode> copyNode(tab->clone(nullptr));
    TabComponentNode* copy = copyNode->asTabComponent();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getButtonSet(), nullptr) << "found again at the relayout";
    copy->relayoutRecursive();
    ASSERT_NE(copy->getButtonSet(), nullptr);
    EXPECT_NE(copy->getButtonSet(), tab->getButtonSet());
    EXPECT_EQ(copy->getButtonSet()->getButtonCount(), 3) << "the copied set gathered its members";
    EXPECT_EQ(copy->getPageCount(), 3);

    copy->select(2);
    EXPECT_EQ(playing(*copy, 2), "in_startL2R");
    EXPECT_EQ(tab->getSelectedIndex(), 0) << "the original is not touched";
    EXPECT_FALSE(isInactive(*tab, 0));
}

} // namespace
} // namespace dravel::test
