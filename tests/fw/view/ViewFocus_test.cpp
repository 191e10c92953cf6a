// Frames bound to menus by their whole name, the onViewEntered ChangeFocus,
// focus groups formed while a view is built, and the two-step focus move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "FakeElements.h"
#include "ViewFixture.h"
#include "ViewTestXml.h"
#include "dravel/fw/view/Command.h"
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/FvFocus.h"
#include "dravel/fw/view/ViewBuilder.h"
#include "dravel/fw/view/Widget.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiTouchManager.h"

namespace dravel::fw::view {
namespace {

using test::viewfixture::Fixture;
using test::viewxml::box;
using test::viewxml::document;
using test::viewxml::edge;
using test::viewxml::page;

// A detail page whose root cell carries `properties` (the view's own).
std::string detailPage(const std::string& name, const std::string& properties, const std::string& cells)
{
    // The properties go in as raw attribute text on the object with id 0, so a caller passes
    // complete name="value" pairs, or an empty string for a view without properties of its own.
    // The cells follow the cell with id 1 and are spliced in unescaped too.
    return "<diagram name=\"" + name + "\"><mxGraphModel><root><object id=\"0\" " + properties +
           "><mxCell/></object><mxCell id=\"1\" parent=\"0\"/>" + cells + "</root></mxGraphModel></diagram>";
}

// tvnview → menu; `menu` has the given properties and cells.
std::string definition(const std::string& properties, const std::string& cells)
{
    // Gives "tvnview" no detail page, so the components and focus records a test looks at belong
    // to "menu". The edge from r to m places "menu" below the root, where changeView("menu") finds
    // it.
    return document({page("@views", box("r", "tvnview") + box("m", "menu", "1", 0, 100) + edge("e", "r", "m")),
                     detailPage("menu@view", properties, cells)});
}

// Two widgets in one layer each hold a component named "first", so a lookup by that name has two
// matches. No edge joins the widgets, which keeps the two in separate focus groups. focusProperty
// goes to both "first" boxes and not to "other": with focus="1" the groups form while the view is
// built, with the default the view starts without them.
std::string twoWidgets(const std::string& focusProperty = "")
{
    return box("f", "menu_.*@frame") + box("l", "base@layer", "f") + box("w1", "left@widget", "l") +
           box("w2", "right@widget", "l") + box("a", "first", "w1", 0, 0, focusProperty) +
           box("b", "first", "w2", 0, 0, focusProperty) + box("c", "other", "w2", 50, 0);
}

// Lists the records in focus order as "widget/component". It reads current and not pending, so a
// move that has been requested but not yet settled by lateUpdate does not show. Each record must
// have a current component that sits in a widget, as both are dereferenced unchecked.
std::vector<std::string> focusedNames(const View& view)
{
    std::vector<std::string> names;
    for (const FvFocus* record : view.focusOrder()) {
        names.push_back(record->current->widget()->getName() + "/" + record->current->getName());
    }
    return names;
}

TEST(ViewFrame, PatternMatchesWholeName)
{
    const std::string cells = box("f1", "menu_.*@frame") + box("f2", "menu@frame");
    Fixture f(document({page("@views", box("r", "tvnview")), page("tvnview@view", cells)}));
    ASSERT_TRUE(f.loaded);
    View& view = *f.service->rootView();
    // findFrame takes the frame's own name, here the pattern text itself, and not the name of a
    // menu that the pattern would match.
    const Frame* wildcard = view.findFrame("menu_.*");
    const Frame* plain = view.findFrame("menu");
    ASSERT_TRUE(wildcard && plain);
    for (const char* name : {"menu_a", "menu_b", "menu_x", "menu", "menu_a2x"}) {
        orlet::dw::OlRefPtr<tvn::gui::GuiMenu> menu(new tvn::gui::GuiMenu(orlet::OlQID(name)));
        view.bindMenu(*f.service, menu.get());
        const std::string n = name;
        // The expected result for the wildcard is a plain prefix test. "menu_a2x" starts with
        // "menu_" and binds to the wildcard alone; "menu" lacks the underscore and binds to the
        // plain frame alone, which must not take "menu_a" on a partial match.
        const bool wide = n.rfind("menu_", 0) == 0;
        EXPECT_EQ(wildcard->boundMenu() == menu.get(), wide) << name;
        EXPECT_EQ(plain->boundMenu() == menu.get(), n == "menu") << name;
        // The menu ends with this pass of the loop, so the frames must let go of it first. A
        // pointer left over could also equal the address of the next menu and make the comparison
        // above pass by chance.
        view.unbindMenus();
    }
}

TEST(ViewEnter, FocusOnEveryNamedComponent)
{
    // No component carries focus="1" here, so the records checked below can come only from the
    // command run on entering. It names "first", which exists in both widgets, and so yields two
    // records.
    Fixture f(definition("onViewEntered=\"ChangeFocus:component=first\"", twoWidgets()));
    ASSERT_TRUE(f.loaded);
    ASSERT_TRUE(f.service->changeView("menu"));
    const View& menu = *f.service->currentView();
    EXPECT_EQ(focusedNames(menu), (std::vector<std::string>{"left/first", "right/first"}));
    for (const FvFocus* record : menu.focusOrder()) {
        EXPECT_NE(record->current->inputFlags() & ConnectionObject::kInputFlagFocusMark, 0);
        // The mark is carried up to the widget and the view.
        EXPECT_TRUE(record->current->widget()->hasFocus());
    }
    EXPECT_TRUE(menu.hasFocus());
}

TEST(ViewEnter, OnlyChangeFocusWithAComponentRuns)
{
    // One onViewEntered value and the exact log lines, in order, that entering the view must give.
    struct Case {
        std::string properties;
        std::vector<std::string> lines;
    };
    // ChangeFocus without a component gives two lines, the missing parameter and then the failed
    // command. PopView gives the failure line alone.
    const Case cases[] = {
        {"onViewEntered=\"ChangeFocus\"",
         {"[tvnview] パラメータ component が見つかりませんでした。",
          "[tvnview] ビュー menu でのコマンド ChangeFocus の実行に失敗しました。"}},
        {"onViewEntered=\"PopView\"", {"[tvnview] ビュー menu でのコマンド PopView の実行に失敗しました。"}},
    };
    for (const Case& c : cases) {
        Fixture f(definition(c.properties, twoWidgets("focus=\"1\"")));
        // The sink starts after the fixture has loaded, so lines logged while building stay out of
        // the comparison.
        test::CapturingSink sink;
        // The change of view succeeds even though the command run on entering fails.
        ASSERT_TRUE(f.service->changeView("menu"));
        std::vector<std::string> lines;
        for (const std::string& text : sink.texts()) {
            // Lines that contain "Execute" are dropped, and whatever remains must match the
            // expected list exactly, so an extra warning fails the test too.
            if (text.find("Execute") == std::string::npos) lines.push_back(text);
        }
        EXPECT_EQ(lines, c.lines) << c.properties;
        // The focus groups made while building stay.
        EXPECT_EQ(focusedNames(*f.service->currentView()), (std::vector<std::string>{"left/first", "right/first"}));
    }
}

TEST(ViewFocusGroups, OneRecordPerGroup)
{
    // a takes the first record; its widget is reachable from it (parents
    // count), so x beside it is refused by that widget, and y below x by x
    // (joined to a by an edge); z stands alone in another widget.
    const std::string cells = box("f", "menu_.*@frame") + box("l", "base@layer", "f") + box("w1", "left@widget", "l") +
                              box("w2", "right@widget", "l") + box("a", "a", "w1", 0, 0, "focus=\"1\"") +
                              box("x", "x", "w1", 40, 0, "focus=\"1\"") + box("y", "y", "x", 0, 0, "focus=\"1\"") +
                              box("z", "z", "w2", 0, 0, "focus=\"1\"") + edge("e1", "a", "x");
    // Here the sink must come before the fixture, because the refusals are logged while the
    // definition loads.
    test::CapturingSink sink;
    Fixture f(definition("", cells));
    ASSERT_TRUE(f.loaded);
    // The view is looked up without being entered, which shows that the records exist as soon as
    // the view is built. Four components ask for focus and two get a record.
    EXPECT_EQ(focusedNames(*f.service->findView("menu")), (std::vector<std::string>{"left/a", "right/z"}));
    EXPECT_TRUE(sink.contains("[tvnview:/menu/menu_.*/base/left/x] 上流オブジェクト /menu/menu_.*/base/left がすでに"));
    EXPECT_TRUE(
        sink.contains("[tvnview:/menu/menu_.*/base/left/x/y] 上流オブジェクト /menu/menu_.*/base/left/x がすでに"));
}

} // namespace
} // namespace dravel::fw::view

namespace dravel::fw::view {
namespace {

// Counts focus changes and keeps the last one's components and targets.
class CountingView : public View {
public:
    // Records the call and does not pass it on to View. The pointers are borrowed and are good
    // only while the test's components and elements live.
    void onFocusChanged(Service&, Component* oldComponent, tvn::gui::IGuiElement* oldTarget, Component* newComponent,
                        tvn::gui::IGuiElement* newTarget) override
    {
        ++changes;
        lastOld = oldComponent;
        lastNew = newComponent;
        lastOldTarget = oldTarget;
        lastNewTarget = newTarget;
    }
    // Counts calls, so several requests settled by one lateUpdate add 1.
    int changes = 0;
    Component* lastOld = nullptr;
    Component* lastNew = nullptr;
    tvn::gui::IGuiElement* lastOldTarget = nullptr;
    tvn::gui::IGuiElement* lastNewTarget = nullptr;
};

TEST(ViewFocusMove, LastPendingWinsAtTheLateUpdate)
{
    // One group: a, b and c joined by edges (c takes the cursor by its
    // flag, having no edge of its own); a asks for focus.
    const std::string cells = box("f", "menu_.*@frame") + box("l", "base@layer", "f") + box("w", "main@widget", "l") +
                              box("a", "a", "w", 0, 0, "focus=\"1\"") + box("b", "b", "w", 40, 0) +
                              box("c", "c", "w", 80, 0, "cursor=\"1\"") + edge("e1", "a", "b") + edge("e2", "b", "c");
    // The empty definition makes the fixture skip its own load. The views must be made after the
    // factory below is set, or the cast to CountingView would be wrong.
    Fixture f("");
    f.service->setViewFactory([](const char*) { return std::make_shared<CountingView>(); });
    const std::string text = document({page("@views", box("r", "tvnview")), detailPage("tvnview@view", "", cells)});
    ASSERT_TRUE(f.service->load(text.data(), text.size(), ""));
    auto& view = static_cast<CountingView&>(*f.service->rootView());
    Component* a = view.findComponentByName("a");
    Component* b = view.findComponentByName("b");
    Component* c = view.findComponentByName("c");
    // The elements are locals declared after the fixture, so they end before its views do. Each
    // component is therefore unbound by hand before the test returns.
    test::fakeelements::FakeElement ea, eb, ec;
    a->bindElement(&ea);
    b->bindElement(&eb);
    c->bindElement(&ec);

    // First step of the move: the request is noted in the group's record as pending, while current
    // stays on a. The second request replaces the first, so lateUpdate reports one change, from a
    // straight to c, and b is skipped.
    FvFocus* record = view.moveFocus(b, nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(view.moveFocus(c, &ec), record);
    EXPECT_EQ(record->pending, c);
    view.lateUpdate(*f.service);
    EXPECT_EQ(view.changes, 1);
    EXPECT_EQ(view.lastOld, a);
    EXPECT_EQ(view.lastNew, c);
    EXPECT_EQ(view.lastNewTarget, &ec);
    EXPECT_EQ(record->current, c);
    EXPECT_EQ(record->currentTarget, &ec);
    EXPECT_EQ(record->pending, nullptr);
    // The focus mark moves with the record: it is cleared on the component left behind and set on
    // the new one.
    EXPECT_EQ(a->inputFlags() & ConnectionObject::kInputFlagFocusMark, 0);
    EXPECT_NE(c->inputFlags() & ConnectionObject::kInputFlagFocusMark, 0);
    // The System's cursor follows the new component.
    EXPECT_EQ(f.system->cursorTarget(), c);
    EXPECT_EQ(f.system->cursorService(), f.service.get());

    // The next moves hand on the target they leave, whose marks the views
    // hide.
    view.moveFocus(b, &eb);
    view.lateUpdate(*f.service);
    EXPECT_EQ(view.lastOldTarget, &ec);
    EXPECT_EQ(view.lastNewTarget, &eb);
    view.moveFocus(c, &ec);
    view.lateUpdate(*f.service);
    EXPECT_EQ(view.lastOldTarget, &eb);
    EXPECT_EQ(record->current, c);

    // A component that cannot take the cursor is refused; the record stays.
    test::CapturingSink sink;
    // Without an element b can no longer take the cursor. c is unbound as well but remains the
    // record's current component, which is why the message names it.
    c->unbindElement();
    b->unbindElement();
    // The record is returned for a refused move too, so a non-null result does not mean that the
    // move was accepted; pending tells.
    EXPECT_EQ(view.moveFocus(b, nullptr), record);
    EXPECT_EQ(record->pending, nullptr);
    EXPECT_TRUE(sink.contains(
        "コンポーネント c を指しているフォーカスをカーソル移動不可のコンポーネント b に移動しようとしました。"));
    a->unbindElement();
}

} // namespace
} // namespace dravel::fw::view

namespace dravel::fw::view {
namespace {

TEST(ViewFocusMove, ChangeFocusAndGetFocusCommands)
{
    const std::string cells = box("f", "menu_.*@frame") + box("l", "base@layer", "f") + box("w", "main@widget", "l") +
                              box("a", "a", "w", 0, 0, "focus=\"1\"") + box("b", "b", "w", 40, 0, "cursor=\"1\"") +
                              box("c", "c", "w", 80, 0, "cursor=\"1\"") + edge("e1", "a", "b");
    Fixture f(document({page("@views", box("r", "tvnview")), detailPage("tvnview@view", "", cells)}));
    ASSERT_TRUE(f.loaded);
    View& view = *f.service->rootView();
    Component* a = view.findComponentByName("a");
    Component* b = view.findComponentByName("b");
    Component* c = view.findComponentByName("c");
    test::fakeelements::FakeElement ea, eb, ec;
    a->bindElement(&ea);
    b->bindElement(&eb);
    c->bindElement(&ec);
    ViewBuilder::ViewTable table;
    // The builder serves only to parse command text. Its view table can stay empty because neither
    // ChangeFocus nor GetFocus names a view.
    const ViewBuilder builder({}, table, f.system);
    const auto command = [&](const char* text) { return Command::create(builder, text); };

    // a's connections hold b, not c.
    test::CapturingSink sink;
    EXPECT_FALSE(a->executeCommand(*f.service, view, *command("ChangeFocus: component = c"), nullptr).done());
    for (const char* line : {"[tvnview:/tvnview/menu_.*/base/main/a] Component \"c\" not found.",
                             "[tvnview:/tvnview/menu_.*/base/main/a] Target component not found.",
                             "[tvnview] Command \"ChangeFocus\" failed!"}) {
        EXPECT_TRUE(sink.contains(line)) << line;
    }
    // Fails for another reason than the call above: there the named component was not among a's
    // connections, here no name is given at all.
    EXPECT_FALSE(a->executeCommand(*f.service, view, *command("ChangeFocus"), nullptr).done());
    EXPECT_TRUE(sink.contains("Parameter \"component\" not found."));

    const CommandResult changed = a->executeCommand(*f.service, view, *command("ChangeFocus: component = b"), nullptr);
    // The result names the component that ran the command, a, and not the one the focus goes to.
    EXPECT_EQ(changed.object, a);
    EXPECT_EQ(changed.type, CommandType::ChangeFocus);
    FvFocus* record = view.findFocusOf(a);
    ASSERT_NE(record, nullptr);
    // The command makes the same two-step move as moveFocus. No lateUpdate runs in this test, so
    // the outcome is read from pending.
    EXPECT_EQ(record->pending, b);

    // c is in a's group through the widget; GetFocus makes it pending.
    const CommandResult got = c->executeCommand(*f.service, view, *command("GetFocus"), nullptr);
    EXPECT_EQ(got.object, c);
    EXPECT_EQ(got.type, CommandType::GetFocus);
    EXPECT_EQ(record->pending, c);
    a->unbindElement();
    b->unbindElement();
    c->unbindElement();
}

} // namespace
} // namespace dravel::fw::view

namespace dravel::fw::view {
namespace {

TEST(ViewUpdate, TasksInputLockAndTheViewsCommands)
{
    Fixture f(document({page("@views", box("r", "tvnview") + box("m", "menu", "1", 0, 100) + edge("e", "r", "m")),
                        detailPage("tvnview@view", "onL1=\"PushView: view = menu\"", "")}));
    ASSERT_TRUE(f.loaded);
    View& root = *f.service->rootView();
    std::vector<int> ran;
    // The inner task is added while the tasks are running. It waits for the next update, so the
    // first update gives 1, 2 and the second adds 3.
    root.addTask([&](Service&) {
        ran.push_back(1);
        root.addTask([&](Service&) { ran.push_back(3); });
    });
    root.addTask([&](Service&) { ran.push_back(2); });

    f.manager.setInputEnabled(true);
    tvn::gui::GuiTouchManager& touch = *f.manager.getTouchManager();
    touch.setRepeatMask(f.manager, kInputRight);
    touch.setHeldMask(f.manager, kInputRight);
    // Scroll reaches the view divided by 100: 250 becomes 2.5 and -100 becomes -1.0.
    touch.setScroll(250, -100);
    // The lock blanks the view's input, both masks and scroll, but the tasks still run in the same
    // update.
    f.system->setInputLocked(true);
    root.update(*f.service);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(root.input().mask4, 0u);
    EXPECT_EQ(root.input().value1, 0.0f);
    EXPECT_EQ(f.stackNames(), std::vector<std::string>{"tvnview"});

    f.system->setInputLocked(false);
    root.update(*f.service);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(root.input().mask4, kInputRight);
    EXPECT_EQ(root.input().value1, 2.5f);
    EXPECT_EQ(root.input().value2, -1.0f);
    // The input now arrives, but the root has no command for right, so the stack stays as it was.
    EXPECT_EQ(f.stackNames(), std::vector<std::string>{"tvnview"});

    // The view's own onL1 runs; leaving clears the view's input.
    touch.setRepeatMask(f.manager, 0x100);
    root.update(*f.service);
    // PushView keeps the root on the stack below the new view.
    EXPECT_EQ(f.stackNames(), (std::vector<std::string>{"tvnview", "menu"}));
    EXPECT_EQ(root.input().mask4, 0u);
    touch.setRepeatMask(f.manager, 0);
    touch.setHeldMask(f.manager, 0);
    touch.setScroll(0, 0);
}

} // namespace
} // namespace dravel::fw::view

namespace dravel::fw::view {
namespace {

TEST(ViewEvents, ClickWithoutCommandMovesTheFocusAndItemsFindTheirList)
{
    // b's click command fails (no view to pop back to); c's list holds an
    // item that has no component of its own.
    const std::string cells = box("f", "menu_.*@frame") + box("l", "base@layer", "f") + box("w", "main@widget", "l") +
                              box("a", "a", "w", 0, 0, "focus=\"1\"") +
                              box("b", "b", "w", 40, 0, "cursor=\"1\" onButtonClicked=\"PopView\"") +
                              box("c", "c", "w", 80, 0, "cursor=\"1\"") + edge("e1", "a", "b");
    Fixture f(document({page("@views", box("r", "tvnview")), detailPage("tvnview@view", "", cells)}));
    ASSERT_TRUE(f.loaded);
    View& view = *f.service->rootView();
    Component* b = view.findComponentByName("b");
    Component* c = view.findComponentByName("c");
    test::fakeelements::FakeElement eb(tvn::gui::kKindNumberButton);
    test::fakeelements::FakeElement list(tvn::gui::kKindNumberList);
    test::fakeelements::FakeElement item(tvn::gui::kKindNumberListItem, &list);
    test::fakeelements::FakeElement label(tvn::gui::kKindNumberText, &item);
    b->bindElement(&eb);
    c->bindElement(&list);
    // b does not ask for focus itself; its record is the one a took for the group that the edge
    // joins.
    FvFocus* record = view.findFocusOf(b);
    ASSERT_NE(record, nullptr);

    // A collision click on the same element leaves the focus alone. The button click tries the
    // command, and when that fails it requests the move to b.
    view.onCollisionClicked(*f.service, &eb);
    EXPECT_EQ(record->pending, nullptr);
    view.onButtonClicked(*f.service, &eb);
    EXPECT_EQ(record->pending, b);

    // The search climbs from the label through the item to the list, which is the first element
    // bound to a component. It returns that component together with the item the climb came
    // through, not the label where it began.
    EXPECT_EQ(view.findComponentOfElement(&label, false),
              std::make_pair(c, static_cast<tvn::gui::IGuiElement*>(&item)));
    EXPECT_EQ(view.findComponentOfElement(&list, false).first, c);
    // With the flag set, the list that is bound to c gives no component, although the same element
    // gives c without it.
    EXPECT_EQ(view.findComponentOfElement(&list, true).first, nullptr);
    b->unbindElement();
    c->unbindElement();
}

} // namespace
} // namespace dravel::fw::view
