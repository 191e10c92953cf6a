// GuiMenuSection: the settings of an "hLayer" element placed on the widget,
// the controllers its triggers make, when they listen, and the action a
// replace leaves pending until the menu has closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "CapturingSink.h"
#include "MenuTestSupport.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/GuiWidget.h"
#include "../../../tvngui/src/menu/SwipeController.h"

namespace dravel::test::menu {
namespace {

using tvn::gui::GuiMenu;
using tvn::gui::GuiWidget;
using tvn::gui::IGuiMenuController;

// The widget of a one-section menu whose "hLayer" holds `settings`.
struct OneSection {
    // The fixture holds the in-memory files and the manager. The menu pointer comes from that
    // manager and is not deleted here, so keep a OneSection alive as long as a widget or section
    // taken from it is in use.
    MenuFixture f;
    GuiMenu* menu = nullptr;

    explicit OneSection(const std::string& settings)
    {
        // Both files have to be registered before loadMenu asks for them. The root "b:t" carries
        // the tag t, which the showWidget setting of the pending action test names.
        f.addMenu("one", menuXml("<hLayer><layer>h</layer>" + settings + "</hLayer>"));
        f.addLayer("h", {"a", "b:t"});
        menu = f.manager->loadMenu("one");
    }
    // Answers null when the menu did not load, so each test asserts on it first; section()
    // dereferences without a check and relies on that assert.
    GuiWidget* widget() const { return menu != nullptr ? menu->getCurrentWidget() : nullptr; }
    tvn::gui::GuiMenuSection& section() const { return *menu->getCurrentSection(); }
};

// Compares bare addresses. A base class part may lie at another address than the object it belongs
// to, so the caller must first cast the listener to the same interface T that the list stores;
// passing the controller pointer itself could miss a registered listener. A failed cast gives null
// and is then simply not found.
template <class T>
bool holds(const std::vector<T*>& listeners, const void* listener)
{
    return std::any_of(listeners.begin(), listeners.end(),
                       [listener](const T* l) { return static_cast<const void*>(l) == listener; });
}

TEST(MenuSection, SettingsTable)
{
    using Pair = std::array<float, 2>;
    // One settings text and the transform expected from it; position and scale are in x, y order.
    // Unset settings must leave position 0, 0, scale 1, 1, the centre anchor and no shadow.
    struct Case {
        const char* settings;
        Pair position;
        Pair scale;
        Pair anchor; // the design point the anchor gives on 1280 x 960
        bool shadow;
    };
    // Half of the 1280 x 960 design size.
    const Pair centre{640.0f, 480.0f};
    // The rows fix the parsing rules. An offset loses its fraction (12.7 becomes 12) and text that
    // is no number gives 0. A scale element that is present but lacks a part gives 0 for it, not
    // the default 1. Anchor names must match in case, an unknown one falls back to the centre, and
    // the first of two wins: RightTop gives 1280, 0. A shadow needs an alpha above zero; a missing
    // alpha counts as none.
    const Case cases[] = {
        {"", {0, 0}, {1, 1}, centre, false},
        {"<offsetpos><x>12.7</x><y>-3</y></offsetpos>", {12, -3}, {1, 1}, centre, false},
        {"<offsetpos><x>abc</x></offsetpos>", {0, 0}, {1, 1}, centre, false},
        {"<scale><x>2</x></scale>", {0, 0}, {2, 0}, centre, false},
        {"<scale/>", {0, 0}, {0, 0}, centre, false},
        {"<center>leftbottom</center>", {0, 0}, {1, 1}, centre, false},
        {"<center>LeftBottom</center>", {0, 0}, {1, 1}, {0, 960}, false},
        {"<center>RightTop</center><center>LeftBottom</center>", {0, 0}, {1, 1}, {1280, 0}, false},
        {"<center/>", {0, 0}, {1, 1}, centre, false},
        {"<shadow><x>3</x><y>4</y><r>1</r><g>1</g><b>1</b></shadow>", {0, 0}, {1, 1}, centre, false},
        {"<shadow><x>3</x><y>4</y><r>1</r><g>1</g><b>1</b><a>0</a></shadow>", {0, 0}, {1, 1}, centre, false},
        {"<shadow><x>3</x><y>4</y><r>1</r><g>1</g><b>1</b><a>0.5</a></shadow>", {0, 0}, {1, 1}, centre, true},
    };
    for (const Case& c : cases) {
        // Each row loads a menu of its own, so no setting carries over from the row before.
        OneSection s(c.settings);
        ASSERT_NE(s.widget(), nullptr) << c.settings;
        // A reference into the widget, valid only while s lives, which is until the end of this
        // pass.
        const tvn::gui::WidgetTransform& t = s.widget()->getTransform();
        EXPECT_EQ(t.getPosition(), c.position) << c.settings;
        EXPECT_EQ(t.getScale(), c.scale) << c.settings;
        EXPECT_EQ(t.getAnchorPoint(), c.anchor) << c.settings;
        EXPECT_EQ(t.hasShadow(), c.shadow) << c.settings;
    }
}

TEST(MenuSection, RotationAndFlagsReachTheWidget)
{
    // The three angles differ, so the expected 3, 2, 1 shows that they are stored in reverse order
    // and not merely copied.
    OneSection s("<rot><x>1</x><y>2</y><z>3</z></rot><smooth>true</smooth><backbutton>true</backbutton>");
    ASSERT_NE(s.widget(), nullptr);
    EXPECT_EQ(s.widget()->getTransform().getRotation(), (std::array<float, 3>{3.0f, 2.0f, 1.0f})) << "z, y, x";
    EXPECT_TRUE(s.section().isSmooth());
    EXPECT_NE(s.widget()->getBackNode(), nullptr);

    // The counterpart: "True" with a capital and an empty element both count as false, so there is
    // no smoothing and no back node.
    OneSection off("<smooth>True</smooth><backbutton/>");
    ASSERT_NE(off.widget(), nullptr);
    EXPECT_FALSE(off.section().isSmooth()) << "only the exact text \"true\"";
    EXPECT_EQ(off.widget()->getBackNode(), nullptr);
}

TEST(MenuSection, TriggersMakeControllers)
{
    // The kinds are compared as a list, so the order of the triggers in the layout is checked as
    // well as their number.
    struct Case {
        const char* triggers;
        std::vector<std::int32_t> kinds;
        bool touchArea;
    };
    // Flick and swipe controllers need a touch area, and one such trigger is enough to give the
    // widget its front collision; an action controller alone leaves it null. In the last row a
    // missing type, a type in the wrong case and an unknown type each make no controller, and
    // loading still succeeds.
    const Case cases[] = {
        {"", {}, false},
        {R"(<trigger type="ActionController"/>)", {IGuiMenuController::kAction}, false},
        {R"(<trigger type="ActionController"/><trigger type="FlickController"/>)",
         {IGuiMenuController::kAction, IGuiMenuController::kFlick},
         true},
        {R"(<trigger type="SwipeController"/>)", {IGuiMenuController::kSwipe}, true},
        {R"(<trigger xsi:type="FlickController"/>)", {IGuiMenuController::kFlick}, true}, // the binary form
        {R"(<trigger name="x" type="FlickController"/>)", {}, false},                     // the first attribute decides
        {R"(<trigger/><trigger type="actioncontroller"/><trigger type="Other"/>)", {}, false},
    };
    for (const Case& c : cases) {
        OneSection s(std::string("<triggers>") + c.triggers + "</triggers>");
        ASSERT_NE(s.widget(), nullptr) << c.triggers;
        std::vector<std::int32_t> kinds;
        for (std::size_t i = 0; i < s.section().getControllerCount(); ++i) {
            kinds.push_back(s.section().getController(i)->getKind());
        }
        EXPECT_EQ(kinds, c.kinds) << c.triggers;
        EXPECT_EQ(s.widget()->getFrontCollision() != nullptr, c.touchArea) << c.triggers;
    }
}

TEST(MenuSection, ControllersReadTheirNamesAndTransitions)
{
    // Of the swipe trigger's first list only alpha and slideleft count: "Alpha" differs in case,
    // one entry is empty and slideup sits in an element of another name. The second list with
    // slidedown is skipped, which leaves 1 | 8 = 9. Keep the tag spelling "trasitions"; the flags
    // are read from elements of that name.
    OneSection s(
        "<triggers>"
        R"(<trigger type="SwipeController"><nextMenu>next</nextMenu><prevMenu>prev</prevMenu>)"
        "<trasitions><trasition>alpha</trasition><trasition>Alpha</trasition><trasition/>"
        "<trasition>slideleft</trasition><other>slideup</other></trasitions>"
        "<trasitions><trasition>slidedown</trasition></trasitions></trigger>"
        R"(<trigger type="FlickController"><trasitions><trasitions><trasition>alpha</trasition>)"
        "</trasitions></trasitions></trigger></triggers>");
    ASSERT_EQ(s.section().getControllerCount(), 2u);
    // The swipe controller is cast to its own class because the next and previous menu names are
    // read from it; for the flick controller the common base is enough, since only its flags are
    // checked.
    const auto* swipe = dynamic_cast<const tvn::gui::SwipeController*>(s.section().getController(0));
    const auto* flick = dynamic_cast<const tvn::gui::GuiMenuController*>(s.section().getController(1));
    ASSERT_NE(swipe, nullptr);
    ASSERT_NE(flick, nullptr);
    EXPECT_EQ(swipe->getNextMenu(), qid("next"));
    EXPECT_EQ(swipe->getPrevMenu(), qid("prev"));
    EXPECT_EQ(swipe->getTransitionFlags(), 1 | 8) << "exact words of the first list only";
    EXPECT_EQ(flick->getTransitionFlags(), 0) << "a nested list is not read";
}

// A flick to the left pushes "B"; the back button makes a button for the
// action controller to listen to.
constexpr const char* kListeningSection =
    "<backbutton>true</backbutton><triggers>"
    R"(<trigger type="ActionController"><actions/></trigger>)"
    R"(<trigger type="FlickController"><flicks><flick type="PushAction"><direction>left</direction>)"
    "<nextMenu>B</nextMenu></flick></flicks></trigger></triggers>";

TEST(MenuSection, ControllersListenBetweenOpenedAndCloseStart)
{
    OneSection s(kListeningSection);
    // The target of the push can be added after the first menu has loaded, because it is not
    // needed until the flick further down.
    s.f.addMenu("B", menuXml("<hLayer><layer>hb</layer></hLayer>"));
    s.f.addLayer("hb", {"x"});
    ASSERT_NE(s.widget(), nullptr);
    ASSERT_EQ(s.section().getControllerCount(), 2u);
    tvn::gui::CollisionNode* area = s.widget()->getFrontCollision();
    // The find fills this in with the widget's button, here the one the back button setting made.
    // The listener list is read from the concrete node class, hence the cast below.
    tvn::gui::IGuiButtonComponent* face = nullptr;
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(s.widget()->find<tvn::gui::GuiNodeKind::Button>(face, {}));
    auto* button = dynamic_cast<tvn::gui::ButtonComponentNode*>(face);
    ASSERT_NE(button, nullptr);
    const IGuiMenuController* actions = s.section().getController(0);
    const IGuiMenuController* flicks = s.section().getController(1);
    // Reads both listener lists afresh on each call. The two controllers must start and stop
    // together: the inner check reports a state where only one of them is registered, which the
    // returned value alone would hide as false.
    auto listening = [&] {
        const bool click = holds(button->getListeners(), dynamic_cast<const tvn::gui::IGuiButtonBehavior*>(actions));
        const bool flick = holds(area->getListeners(), dynamic_cast<const tvn::gui::IGuiCollisionBehavior*>(flicks));
        EXPECT_EQ(click, flick);
        return click && flick;
    };

    EXPECT_FALSE(listening()) << "loaded";
    // The menu's steps are called by hand in their normal order. Registration belongs to onOpened
    // and removal to onCloseStart, so nothing listens while the menu is still opening or already
    // closing.
    s.menu->onOpenStart();
    EXPECT_FALSE(listening()) << "open start";
    s.menu->onOpened();
    ASSERT_TRUE(listening()) << "opened";

    tvn::gui::GuiTransitionManager* transitions = s.f.manager->getTransitionManager();
    // The queue is compared with this count instead of with zero, so the test does not depend on
    // what loading may have queued.
    const std::size_t before = transitions->getQueueCount();
    // Calls the listeners directly with a direction code. The layout holds a flick for left only,
    // so code 3 must queue nothing and code 4 exactly one push.
    for (tvn::gui::IGuiCollisionBehavior* l : area->getListeners()) {
        l->onFlick(area, 3); // right: no flick action matches
    }
    EXPECT_EQ(transitions->getQueueCount(), before);
    for (tvn::gui::IGuiCollisionBehavior* l : area->getListeners()) {
        l->onFlick(area, 4);
    }
    EXPECT_EQ(transitions->getQueueCount(), before + 1) << "the flick pushed B";

    s.menu->onCloseStart();
    EXPECT_FALSE(listening()) << "close start";
    s.menu->onClosed();
    EXPECT_FALSE(listening()) << "closed";
    // Opening again must register the same controllers on the same nodes; the section is not
    // rebuilt in between.
    s.menu->onOpened();
    EXPECT_TRUE(listening()) << "opened again";
}

TEST(MenuSection, ReplacedOpenSectionLeavesNoListener)
{
    OneSection s(kListeningSection);
    ASSERT_NE(s.widget(), nullptr);
    // Holds a reference of its own, so the widget and its collision node can still be inspected
    // after the section that used them has been replaced.
    const orlet::dw::OlRefPtr<GuiWidget> widget(s.widget());
    s.menu->onOpened();
    // Without a listener registered at this point the final check would pass even if replacing the
    // section removed nothing.
    ASSERT_FALSE(widget->getFrontCollision()->getListeners().empty());

    // The layer outlives the section; a listener left in it would be freed.
    s.menu->createSection("h", "", 1);
    // The menu was never closed, so onCloseStart did not do this; replacing the section has to
    // unregister the controllers itself.
    EXPECT_TRUE(widget->getFrontCollision()->getListeners().empty());
}

TEST(MenuSection, PendingActionRunsAtClosed)
{
    // Both actions answer to "go". The push stands at index 0 and the replace at index 1, so the
    // pending id shows which of the two was kept for later.
    OneSection s(
        "<backbutton>true</backbutton><triggers><trigger type=\"ActionController\"><actions>"
        R"(<action type="PushAction"><triggerAction>go</triggerAction><nextMenu>C</nextMenu></action>)"
        R"(<action type="ReplaceAction"><triggerAction>go</triggerAction><nextMenu>B</nextMenu>)"
        "<showWidget>t</showWidget></action></actions></trigger></triggers>");
    ASSERT_NE(s.widget(), nullptr);
    // The expected "self show" line must pass the log threshold to reach the sink, so Info has to
    // be enabled for the whole test.
    ScopedLogThreshold info(orlet::OlLogLevel::Info);
    CapturingSink log;
    s.menu->onOpened();
    tvn::gui::IGuiButtonComponent* button = nullptr;
    ASSERT_TRUE(s.widget()->find<tvn::gui::GuiNodeKind::Button>(button, {}));
    // Stands in for a click: each listener gets the action name that both entries wait for.
    for (tvn::gui::IGuiButtonBehavior* l : dynamic_cast<tvn::gui::ButtonComponentNode*>(button)->getListeners()) {
        l->onButtonClicked(button, qid("go"), 0, 0);
    }
    // The pending action is stored as its index in the list written as text, so "1" means the
    // second entry.
    EXPECT_EQ(s.menu->getPendingAction(), qid("1")) << "the replace, second in the list";
    EXPECT_FALSE(log.contains("self show")) << "not before the menu has closed";

    s.menu->onCloseStart();
    s.menu->onClosed();
    EXPECT_TRUE(log.contains("self show -> widget : t"));
    EXPECT_EQ(s.menu->getPendingAction(), orlet::OlQID()) << "cleared by the closed entry";

    // Emptied first, or the line from the first close would still be found and hide whether the
    // second one ran anything.
    log.clear();
    s.menu->onClosed();
    EXPECT_FALSE(log.contains("self show")) << "runs once";
}

TEST(MenuSection, WidgetKnowsItsSection)
{
    MenuFixture f;
    f.addMenu("two",
              menuXml("<hLayer><layer>h</layer><smooth>true</smooth></hLayer><vLayer><layer>v</layer></vLayer>"));
    f.addLayer("h", {"a"});
    f.addLayer("v", {"b"});
    GuiMenu* menu = f.manager->loadMenu("two");
    ASSERT_NE(menu, nullptr);
    GuiWidget* h = menu->getCurrentWidget();
    // Writes the manager's orientation through the seam; 0 stands for portrait. The menu keeps its
    // section until chooseSection reads the new value, so h has to be fetched before and v after.
    f.seam.orientation() = 0;
    menu->chooseSection();
    GuiWidget* v = menu->getCurrentWidget();
    ASSERT_NE(h, nullptr);
    ASSERT_NE(v, nullptr);

    // Each widget asks its own section, not the one now chosen: h stays smooth although v is
    // current.
    EXPECT_TRUE(h->isSmooth());
    EXPECT_FALSE(v->isSmooth());
    EXPECT_TRUE(v->isCurrentSection());
    EXPECT_FALSE(h->isCurrentSection());
    EXPECT_EQ(h->getOrientation(), 1);
    EXPECT_EQ(v->getOrientation(), 0);

    // Being the chosen section is not enough; the manager must also be showing its widgets.
    f.manager->setWidgetsShown(false);
    EXPECT_FALSE(v->isCurrentSection()) << "a hidden widget is not shown";

    // A widget made without a menu has no section to ask and answers false to both questions.
    GuiWidget loose(qid("loose"));
    EXPECT_FALSE(loose.isSmooth());
    EXPECT_FALSE(loose.isCurrentSection());
}

} // namespace
} // namespace dravel::test::menu
