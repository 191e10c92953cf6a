// Views against menus the real GUI manager loads and unloads: a frame whose
// pattern takes several menus must let go of exactly the widgets of a menu
// that goes, so no component keeps an element the GUI has freed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../tvngui/GutTestFiles.h"
#include "ViewTestXml.h"
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/FvFocus.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/Widget.h"
#include "tvn/gui/GuiManager.h"
#include "../../../tvngui/src/node/GuiNodeFactory.h"

namespace dravel::fw::view {
namespace {

using test::viewxml::box;
using test::viewxml::document;
using test::viewxml::edge;
using test::viewxml::page;

// tvnview → menu. The frame "menu_.*" has layer "la" with widget "left"
// (component "first", which asks for focus) and layer "lb" with widget
// "right" (component "other"); an edge puts both in one focus group.
std::string twoMenuDefinition()
{
    const std::string cells = box("f", "menu_.*@frame") + box("la", "la@layer", "f") + box("lb", "lb@layer", "f") +
                              box("w1", "left@widget", "la") + box("w2", "right@widget", "lb") +
                              box("a", "first", "w1", 0, 0, "focus=\"1\"") +
                              box("b", "other", "w2", 200, 0, "cursor=\"1\"") + edge("e", "a", "b");
    return document({page("@views", box("r", "tvnview") + box("m", "menu", "1", 0, 100) + edge("e", "r", "m")),
                     page("menu@view", cells)});
}

// A layer with one widget node holding one button, 80 × 40 at (x, 300).
std::string buttonLayer(const std::string& widget, const std::string& button, int x)
{
    return "<Layer><ResolutionWidth>1280</ResolutionWidth><ResolutionHeight>720</ResolutionHeight><Widgets>"
           "<WidgetNode><Name>" +
           widget + "</Name><Children><ButtonComponentNode><Name>" + button + "</Name><Position><X>" +
           std::to_string(x) +
           "</X><Y>300</Y></Position><Size><W>80</W><H>40</H></Size><Bound><L>0</L><T>0</T><R>80</R><B>40</B>"
           "</Bound><TextName>none</TextName></ButtonComponentNode></Children></WidgetNode></Widgets></Layer>";
}

std::string menuFile(const std::string& layer)
{
    return "<MenuFile><menu><hLayer><layer>" + layer + "</layer></hLayer></menu></MenuFile>";
}

// In-memory layouts, a real GUI manager and a System whose one Service
// watches it. Members end in reverse order: the System before the manager.
struct MenuScene {
    MenuScene()
    {
        files.access.files["/gui/frame/menu_a.xml"] = menuFile("la");
        files.access.files["/gui/frame/menu_b.xml"] = menuFile("lb");
        files.access.files["/gui/layers/la.gut"] = buttonLayer("left", "first", 100);
        files.access.files["/gui/layers/lb.gut"] = buttonLayer("right", "other", 300);
        manager->initialize(0);
        manager->setRootPath("/gui", "");
        system = System::create();
        service = system->createService("test", manager.get());
        const std::string text = twoMenuDefinition();
        loaded = service->load(text.data(), text.size(), "");
    }
    ~MenuScene()
    {
        service.reset();
        System::destroy();
    }
    MenuScene(const MenuScene&) = delete;
    MenuScene& operator=(const MenuScene&) = delete;

    struct Terminate {
        void operator()(tvn::gui::GuiManager* m) const { m->terminate(); }
    };
    // The menu loader makes its menus and nodes through the factory.
    struct FactoryScope {
        FactoryScope() { tvn::gui::GuiNodeFactory::createInstance(); }
        ~FactoryScope() { tvn::gui::GuiNodeFactory::releaseInstance(); }
    };
    FactoryScope factory;
    test::ScopedMemoryFiles files;
    std::unique_ptr<tvn::gui::GuiManager, Terminate> manager{new tvn::gui::GuiManager()};
    System* system = nullptr;
    std::shared_ptr<Service> service;
    bool loaded = false;
};

TEST(ViewFrame, UnloadingAnEarlierMenuUnbindsOnlyItsWidgets)
{
    MenuScene scene;
    ASSERT_TRUE(scene.loaded);
    Service& service = *scene.service;
    ASSERT_TRUE(service.changeView("menu"));
    View& view = *service.currentView();
    Component& first = *view.findComponentByName("first");
    Component& other = *view.findComponentByName("other");
    const Frame& frame = *view.findFrame("menu_.*");

    tvn::gui::GuiMenu* menuA = scene.manager->loadMenu("menu_a");
    tvn::gui::GuiMenu* menuB = scene.manager->loadMenu("menu_b");
    ASSERT_TRUE(menuA && menuB);
    ASSERT_NE(first.getElement(), nullptr);
    ASSERT_NE(other.getElement(), nullptr);
    // The frame remembers only the last menu it took.
    EXPECT_EQ(frame.boundMenu(), menuB);

    // The record settles on "first" with its element as the cursor target.
    ASSERT_EQ(view.focusOrder().size(), 1u);
    FvFocus& record = *view.focusOrder().front();
    ASSERT_EQ(view.moveFocus(&first, nullptr), &record);
    view.lateUpdate(service);
    ASSERT_EQ(record.current, &first);
    ASSERT_NE(record.currentTarget, nullptr);

    // The earlier menu goes (and its nodes with it): its widget lets go,
    // the other menu's stays bound.
    scene.manager->unloadMenu(orlet::OlQID("menu_a"));
    EXPECT_EQ(first.getElement(), nullptr);
    EXPECT_EQ(first.widget()->getElement(), nullptr);
    EXPECT_NE(other.getElement(), nullptr);
    EXPECT_EQ(frame.boundMenu(), menuB);

    // Driving the view touches every component still bound; a freed element
    // would be read here. An unbound component cannot take the focus back.
    view.update(service);
    EXPECT_EQ(view.moveFocus(&other, nullptr), &record);
    view.lateUpdate(service);
    EXPECT_EQ(record.current, &other);
    EXPECT_EQ(record.currentTarget, other.getElement());
    view.moveFocus(&first, nullptr);
    EXPECT_EQ(record.pending, nullptr);
    view.lateUpdate(service);

    // Leaving the view unbinds every widget, whichever menu it came from.
    ASSERT_TRUE(service.changeView("tvnview"));
    EXPECT_EQ(other.getElement(), nullptr);
    EXPECT_EQ(other.widget()->getElement(), nullptr);
    scene.manager->unloadMenu(orlet::OlQID("menu_b"));
    ASSERT_TRUE(service.changeView("menu"));
    view.update(service);
    view.lateUpdate(service);
    EXPECT_EQ(record.current, &other);
}

} // namespace
} // namespace dravel::fw::view
