// The four state entries: the current widget's nodes, then the section's
// controllers, then the manager (and its behaviour) are told, in that order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/WidgetNode.h"

namespace dravel::test::menu {
namespace {

using tvn::gui::GuiMenu;

// Writes the state passes it receives into a shared log.
class StateRecordingNode : public tvn::gui::GuiNode {
public:
    // Only a reference to the log is kept, so the log has to outlive the node.
    explicit StateRecordingNode(std::vector<std::string>& log) : log_(log) {}

protected:
    void onOpenStart() override { log_.push_back("node:openStart"); }
    // The start of closing reaches a node in two passes. Each writes its own text so that the
    // tests can check their order.
    void onCloseStartFirst() override { log_.push_back("node:closeStart1"); }
    void onCloseStartSecond() override { log_.push_back("node:closeStart2"); }
    void onOpened() override { log_.push_back("node:opened"); }
    void onClosed() override { log_.push_back("node:closed"); }

private:
    std::vector<std::string>& log_;
};

// The two-section menu with a recording node under the current (landscape)
// widget's first root, and a recording controller in each section.
struct StateFixture {
    // The log is declared before the menu fixture and so is destroyed after it. Recording
    // controllers write a line when they are deleted, which happens while the fixture is torn
    // down.
    std::vector<std::string> log;
    MenuFixture f;
    GuiMenu* menu = nullptr;

    StateFixture()
    {
        // The behaviour is pointed at the shared log before anything is loaded, so its lines fall
        // between those of the node and the controllers. Frame events are off because these tests
        // compare state events only.
        f.behaviour.events = &log;
        f.behaviour.recordFrames = false;
        menu = f.loadTwoSections();
        // A fatal assertion cannot be used in a constructor, so a failed load leaves the pointer
        // null and each test checks it first.
        if (menu == nullptr) {
            return;
        }
        menu->getCurrentWidget()->getRoot(0)->appendChild(new StateRecordingNode(log), false);
        menu->getCurrentSection()->addController(std::make_unique<RecordingController>("h", log));
        // Controllers can be added only through the current section. The fixture therefore turns
        // to portrait to reach the other section, then back, so that tests start in landscape.
        f.seam.orientation() = 0;
        menu->chooseSection();
        menu->getCurrentSection()->addController(std::make_unique<RecordingController>("v", log));
        f.seam.orientation() = 1;
        menu->chooseSection();
        // Lines from loading and switching are dropped; expected lists begin with the test's own
        // calls.
        log.clear();
    }
};

TEST(GuiMenuStates, EntriesTellNodesThenControllersThenTheManager)
{
    StateFixture s;
    ASSERT_NE(s.menu, nullptr);
    EXPECT_TRUE(s.menu->isClosed());

    EXPECT_TRUE(s.menu->onOpenStart());
    EXPECT_EQ(s.menu->getState(), GuiMenu::kOpenStart);
    // The controller "h" is attached at this point, so its missing line means it was not told, not
    // that it was absent.
    EXPECT_EQ(s.log, (std::vector<std::string>{"node:openStart", "onOpenMenu two 0"})) << "no controller at open start";

    s.log.clear();
    s.menu->onOpened();
    EXPECT_TRUE(s.menu->isOpened());
    EXPECT_TRUE(s.menu->getCurrentWidget()->isOpened());
    EXPECT_EQ(s.log, (std::vector<std::string>{"node:opened", "h:opened", "onOpenedMenu two"}));

    s.log.clear();
    s.menu->onCloseStart();
    EXPECT_EQ(s.menu->getState(), GuiMenu::kCloseStart);
    EXPECT_FALSE(s.menu->getCurrentWidget()->isOpened());
    EXPECT_EQ(s.log,
              (std::vector<std::string>{"node:closeStart1", "node:closeStart2", "h:closeStart", "onCloseMenu two"}));

    s.log.clear();
    s.menu->onClosed();
    EXPECT_TRUE(s.menu->isClosed());
    EXPECT_EQ(s.log, (std::vector<std::string>{"node:closed", "h:closed", "onClosedMenu two 0"}));
}

TEST(GuiMenuStates, EntriesIgnoreTheStateTheyLeave)
{
    StateFixture s;
    ASSERT_NE(s.menu, nullptr);
    s.menu->onOpenStart();
    s.log.clear();
    // A close started while opening, then the same entry twice.
    s.menu->onCloseStart();
    s.menu->onCloseStart();
    EXPECT_EQ(s.menu->getState(), GuiMenu::kCloseStart);
    // The same four lines appear twice. No entry checks the current state, so a repeated call
    // repeats its notifications in full.
    EXPECT_EQ(s.log,
              (std::vector<std::string>{"node:closeStart1", "node:closeStart2", "h:closeStart", "onCloseMenu two",
                                        "node:closeStart1", "node:closeStart2", "h:closeStart", "onCloseMenu two"}));
}

TEST(GuiMenuStates, OpenStartChoosesTheSectionAgain)
{
    StateFixture s;
    ASSERT_NE(s.menu, nullptr);
    // Only the reported orientation changes here. The test does not call chooseSection, so the
    // portrait lines below can come only from onOpenStart choosing again.
    s.f.seam.orientation() = 0;
    s.menu->onOpenStart();
    s.menu->onOpened();
    EXPECT_EQ(s.menu->getCurrentLayerName(), qid("v"));
    EXPECT_EQ(s.log, (std::vector<std::string>{"onOpenMenu two 0", "v:opened", "onOpenedMenu two"}))
        << "the landscape widget's nodes and controller hear nothing";
}

TEST(GuiMenuStates, WithoutAWidgetOnlyTheManagerIsTold)
{
    // There are two ways to have no widget: a section whose layer file is missing, and no section
    // at all. They differ only in drawing, so that part of the expected log is kept per case.
    struct Case {
        const char* sections;
        std::vector<std::string> drawEvents;
    };
    const Case cases[] = {
        {"<hLayer><layer>missing</layer></hLayer>", {"onDrawSectionBegin bare", "onDrawSectionEnd bare"}},
        {"", {}}, // no section: drawing sends nothing
    };
    for (const Case& c : cases) {
        // Declared before the fixture, the log still exists when the fixture, whose behaviour
        // writes to it, is destroyed.
        std::vector<std::string> log;
        MenuFixture f;
        f.behaviour.events = &log;
        f.addMenu("bare", menuXml(c.sections));
        GuiMenu* menu = f.manager->loadMenu("bare");
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getCurrentWidget(), nullptr);
        log.clear();

        menu->onOpenStart();
        menu->onOpened();
        menu->onCloseStart();
        menu->onClosed();
        // Activation writes no line of its own. It comes before the update because drawing needs
        // an update made since the last activation.
        menu->activate();
        menu->update(0.5f);
        menu->drawSection(0);
        EXPECT_TRUE(menu->isClosed());
        std::vector<std::string> expected{"onOpenMenu bare 0",   "onOpenedMenu bare",      "onCloseMenu bare",
                                          "onClosedMenu bare 0", "onUpdateMenuBegin bare", "onUpdateMenuEnd bare 0.5"};
        // The common lines come first and the draw lines last, matching the call order above.
        expected.insert(expected.end(), c.drawEvents.begin(), c.drawEvents.end());
        EXPECT_EQ(log, expected) << c.sections;
    }
}

TEST(GuiMenuStates, FilterInputAsksTheBehaviour)
{
    MenuFixture f;
    GuiMenu* menu = f.loadTwoSections();
    ASSERT_NE(menu, nullptr);
    f.behaviour.ownEvents.clear();
    // The behaviour refuses input by default, so this false is its answer passed on. It was still
    // asked, as the first line of the log check shows.
    EXPECT_FALSE(menu->filterInput(1, 2));
    f.behaviour.takeInput = true;
    EXPECT_TRUE(menu->filterInput(3, 4));
    EXPECT_EQ(f.behaviour.ownEvents, (std::vector<std::string>{"onFilterInput two 1 2", "onFilterInput two 3 4"}));

    f.manager->setBehavior(nullptr);
    EXPECT_FALSE(menu->filterInput(3, 4)) << "no behaviour: the input is not taken";
}

} // namespace
} // namespace dravel::test::menu
