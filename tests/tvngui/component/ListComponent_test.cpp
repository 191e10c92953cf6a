// A list as the player uses it: filled and scrolled at once, without a
// relayout in between, and moved by the pad in an open menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../manager/ManagerTestSupport.h"
#include "Fixtures.h"
#include "ListSceneSupport.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "../../../tvngui/src/transition/GuiTransitionSet.h"
#include "tvn/gui/GuiWidget.h"

namespace list_component_test {

using dravel::test::lists::ListScene;
using tvn::gui::GuiNode;

// The fixture layout `path` from its root element on, with `extra`
// properties after its Name.
std::string placedLayout(const std::string& path, const char* root, const std::string& extra)
{
    std::string xml = dravel::test::readFixture(path);
    xml = xml.substr(xml.find(std::string("<") + root));
    const std::string nameEnd = "</Name>";
    return xml.insert(xml.find(nameEnd) + nameEnd.size(), extra);
}

// The menu "pad" of one widget node: the 3-column list of gui/lists at the
// top and the scroll view of gui/scroll below it, opened on a manager with
// a cursor and pad navigation, as the player has them.
struct PadMenu {
    dravel::test::ScopedMemoryFiles files;
    dravel::test::ManagerPtr manager = dravel::test::makeInitializedManager();
    tvn::gui::GuiMenu* menu = nullptr;
    tvn::gui::ListComponentNode* list = nullptr;
    tvn::gui::ScrollviewComponentNode* scroll = nullptr;

    PadMenu()
    {
        files.access.files["/gui/frame/pad.xml"] =
            "<MenuFile><menu><hLayer><layer>pad_h</layer></hLayer></menu></MenuFile>";
        // The list view's touch surface goes under the items, so that they
        // take the touches and keys at their centres.
        std::string listXml = placedLayout("gui/lists/list_grid.gut", "ListComponentNode", "<Tag>pad_list</Tag>");
        const std::string surface = "<CollisionNode><Name>hit</Name><Size><W>300</W><H>100</H></Size></CollisionNode>";
        listXml.erase(listXml.rfind(surface), surface.size());
        const std::string children = "<Children>";
        listXml.insert(listXml.find(children, listXml.find("<Name>listview</Name>")) + children.size(), surface);
        files.access.files["/gui/layers/pad_h.gut"] =
            "<Layer xmlns:xsi=\"x\"><Widgets><WidgetNode><Name>w</Name><Children>" + listXml +
            placedLayout("gui/scroll/view_frame.gut", "ScrollviewComponentNode",
                         "<Tag>pad_scroll</Tag><Position><X>0</X><Y>200</Y></Position>") +
            "</Children></WidgetNode></Widgets></Layer>";
        manager->setRootPath("/gui", "");
        manager->setCursor(std::make_shared<dravel::test::RecordingCursor>());
        manager->setPadFocusNavigation(true);
        menu = manager->loadMenu("pad");
        tvn::gui::GuiWidget* widget = menu != nullptr ? menu->getCurrentWidget() : nullptr;
        if (widget == nullptr) {
            return;
        }
        tvn::gui::IGuiListComponent* listFace = nullptr;
        tvn::gui::IGuiScrollviewComponent* scrollFace = nullptr;
        widget->findList(listFace, orlet::OlQID("pad_list"));
        widget->findScrollview(scrollFace, orlet::OlQID("pad_scroll"));
        list = listFace != nullptr ? listFace->getNode()->asListComponent() : nullptr;
        scroll = scrollFace != nullptr ? scrollFace->getNode()->asScrollviewComponent() : nullptr;
        if (list == nullptr || scroll == nullptr) {
            return;
        }
        list->createItems(3, 3, 9);
        list->enableInput(0);
        scroll->enableInput(0);
        manager->getTransitionManager()->pushOpen(menu->getName(), tvn::gui::GuiTransitionSet::kAlpha, 0.05f);
        // The items enter one after another; the list takes no input meanwhile.
        for (int i = 0; i < 300 && !(menu->isOpen() && list->isEnabled()); ++i) {
            frame(0);
        }
    }

    // One frame of the manager with `keys` newly pressed and repeated.
    void frame(std::uint32_t keys)
    {
        tvn::gui::GuiTouchManager& touches = *manager->getTouchManager();
        touches.setHeldMask(*manager, keys);
        touches.setTriggerMask(*manager, keys);
        touches.setRepeatMask(*manager, keys);
        manager->update(1.0f / 60.0f);
    }
    float viewY() const { return scroll->getViewNode()->getPosition()[1]; }
};

TEST(ListComponent, FilledListScrollsWithoutRelayout)
{
    ListScene scene;
    // Six rows of 50 in a frame 100 high; three columns of 100 fill its width.
    scene.list->createItems(3, 6, 18);
    scene.list->setScrollPosition(-50.0f, -150.0f);
    float x = 1.0f;
    float y = 1.0f;
    scene.list->getScrollPosition(x, y);
    EXPECT_EQ(y, -150.0f);
    EXPECT_EQ(x, 0.0f) << "the width does not scroll";

    scene.list->setScrollPosition(0.0f, -1000.0f);
    scene.list->getScrollPosition(x, y);
    EXPECT_EQ(y, -200.0f) << "held at the last row";
}

// With the focus on the list's first item the pad, through the manager's
// frame, walks the list's own cursor; moved to the scroll view, the focus
// hands the pad to it and the right stick, through the same frame's key
// pass, scrolls its view.
TEST(ListComponent, PadCursorMovesInMenu)
{
    PadMenu pad;
    ASSERT_NE(pad.list, nullptr);
    ASSERT_NE(pad.scroll, nullptr);
    ASSERT_TRUE(pad.menu->isOpen());
    ASSERT_TRUE(pad.list->isEnabled());
    pad.manager->setFocus(pad.list->getListScrollView()->getItem(0));
    pad.frame(0);
    ASSERT_EQ(pad.list->getCursorIndex(), 0);

    pad.frame(pad.manager->getDownInputMask(false, true, false));
    EXPECT_EQ(pad.list->getCursorIndex(), 3) << "one row down";
    pad.frame(0);
    pad.frame(pad.manager->getRightInputMask(false, true, false));
    EXPECT_EQ(pad.list->getCursorIndex(), 4);

    // The right stick down scrolls a scroll view that has the focus.
    constexpr std::uint32_t kStickRDown = 0x8000000;
    const float top = pad.viewY();
    pad.frame(0);
    pad.frame(kStickRDown);
    EXPECT_EQ(pad.viewY(), top) << "the focus is in the list";
    EXPECT_EQ(pad.list->getCursorIndex(), 4);

    pad.manager->setFocus(pad.scroll);
    pad.frame(0);
    pad.frame(kStickRDown);
    EXPECT_EQ(pad.viewY(), top - 40.0f) << "the scroll view reads the pad";
    pad.frame(0);
    pad.frame(pad.manager->getDownInputMask(false, true, false));
    EXPECT_EQ(pad.list->getCursorIndex(), 4) << "the list no longer does";
}

} // namespace list_component_test
