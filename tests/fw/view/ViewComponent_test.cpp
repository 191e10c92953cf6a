// Components against GUI elements: binding children by name, the selection
// command by kind (button sets stepping over unselectable buttons, carousel
// steps), clicks through the GUI, list and carousel cursor targets, GUI input
// offered to the view by element kind, and a list's overflow and selection
// events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "FakeElements.h"
#include "FakeGuiNodes.h"
#include "ViewFixture.h"
#include "ViewTestXml.h"
#include "dravel/fw/view/Command.h"
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/FvFocus.h"
#include "dravel/fw/view/Widget.h"
#include "dravel/fw/view/ViewBuilder.h"
#include "tvn/gui/IGuiEventListener.h"
#include "tvn/gui/IGuiMonitor.h"

namespace dravel::fw::view {
namespace {

using test::fakeelements::FakeElement;
using test::fakenodes::addNamedChild;
using test::fakenodes::FakeAttachmentList;
using test::fakenodes::FakeButtonSet;
using test::fakenodes::FakeList;
using test::fakenodes::FakeTabNode;
using test::viewfixture::Fixture;
using test::viewxml::box;
using test::viewxml::document;
using test::viewxml::page;

// tvnview with one widget holding "list", "outer" (children "inner" and
// "second"), "button", "tab" and "paged" (which asks for focus). A click on
// a list item changes the view.
std::string definition()
{
    // c3 and c4 name c2 as their parent, which makes them children of "outer" instead of direct
    // components of the widget. The ids only wire up the boxes; the tests look components up by
    // label.
    const std::string cells =
        box("f", "menu@frame") + box("l", "base@layer", "f") + box("w", "main@widget", "l") +
        box("c1", "list", "w", 0, 0, "cursor=\"1\" onListItemClicked=\"ChangeView: view=tvnview\"") +
        box("c2", "outer", "w", 100, 0) + box("c3", "inner", "c2", 0, 0) + box("c4", "second", "c2", 0, 50) +
        box("c5", "button", "w", 200, 0) + box("c6", "tab", "w", 300, 0) +
        box("c7", "paged", "w", 400, 0, "focus=\"1\"");
    return document({page("@views", box("r", "tvnview")), page("tvnview@view", cells)});
}

// Gives each test a fresh service loaded from the definition, plus a builder with its own empty
// table that is used only to create commands from text. The accessors dereference the root view,
// so every test asserts f.loaded before using them.
class ViewComponent : public ::testing::Test {
protected:
    ViewComponent() : f(definition()), builder({}, table, f.system) {}

    View& view() { return *f.service->rootView(); }
    // The name must exist in the definition, because the result is dereferenced at once.
    Component& component(const char* name) { return *view().findComponentByName(name); }
    // Executes the command on the component directly, without the view first resolving a component
    // name.
    CommandResult run(Component& target, const char* text)
    {
        const auto command = Command::create(builder, text);
        return target.executeCommand(*f.service, view(), *command, nullptr);
    }

    // Members are initialised in declaration order. The builder's initialiser uses both f and
    // table, so it has to stay last.
    Fixture f;
    ViewBuilder::ViewTable table;
    ViewBuilder builder;
};

TEST_F(ViewComponent, ChildrenBindByNameFirstMatchAndUnbindDepthFirst)
{
    ASSERT_TRUE(f.loaded);
    // The tree has two nodes named "inner", one under "group" and one directly under the root.
    // Only the nested one is kept in a variable, as it is the expected match.
    tvn::gui::GuiNode root;
    tvn::gui::GuiNode* group = addNamedChild(root, "group");
    tvn::gui::GuiNode* firstInner = addNamedChild(*group, "inner");
    addNamedChild(root, "inner");
    tvn::gui::GuiNode* second = addNamedChild(root, "second");

    Component& outer = component("outer");
    // Binding a component also searches the given node's tree for its children.
    outer.bindElement(*f.service, view(), &root);
    EXPECT_EQ(outer.getElement(), &root);
    // Pre-order: the inner node under "group" comes before its namesake.
    EXPECT_EQ(outer.findChild("inner")->getElement(), firstInner);
    EXPECT_EQ(outer.findChild("second")->getElement(), second);

    // A bound component keeps its element.
    tvn::gui::GuiNode other;
    // A second bind has no effect until the first element is unbound. This is why the looping
    // tests below unbind at the end of each round.
    outer.bindElement(*f.service, view(), &other);
    EXPECT_EQ(outer.getElement(), &root);

    // Unbinding the parent clears the children as well.
    outer.unbindElement(view());
    EXPECT_EQ(outer.getElement(), nullptr);
    EXPECT_EQ(outer.findChild("inner")->getElement(), nullptr);
    EXPECT_EQ(outer.findChild("second")->getElement(), nullptr);
}

TEST_F(ViewComponent, TabEnablesOnlyTheSelectedPageRecords)
{
    ASSERT_TRUE(f.loaded);
    // "paged" is the one component that asks for focus, hence a single record.
    ASSERT_EQ(view().focusOrder().size(), 1u);
    FvFocus& record = *view().focusOrder().front();
    ASSERT_EQ(record.current, &component("paged"));
    Widget& widget = *view().widgets().front();
    // Page 1 first, so that page 0 enables the record again.
    for (const int selected : {1, 0}) {
        tvn::gui::GuiNode root;
        // Binding goes by name, so the tab node needs the name "tab" to be found by the component
        // of that label.
        auto* tab = new FakeTabNode(&root);
        tab->setName(tvn::gui::makeQID("tab", false));
        root.appendChild(tab, false);
        // The node for "paged" exists on page 0 only; page 1 stays empty.
        addNamedChild(*tab->addPage("page0"), "paged");
        tab->addPage("page1");
        // The page is selected before binding, since the bind is what sets the record's enabled
        // flag from it.
        tab->select(selected);
        widget.bindElement(*f.service, view(), &root);
        EXPECT_EQ(component("tab").getElement(), tab);
        // With page 1 selected, "paged" sits on a hidden page and its record is disabled; with
        // page 0 selected it is enabled again.
        EXPECT_EQ((record.flags & FvFocus::kEnabled) != 0, selected == 0) << selected;
        // The node tree ends with this round of the loop, so the components must let go of it
        // first.
        widget.unbindElement(view());
        EXPECT_EQ(component("paged").getElement(), nullptr);
    }
}

TEST_F(ViewComponent, SelectedIndexLoop)
{
    ASSERT_TRUE(f.loaded);
    // sent holds the indices the list should receive; empty means that no selection is made.
    struct Case {
        int start;
        const char* text;
        std::vector<int> sent;
    };
    // With five items, -1 from 0 wraps to 4 when looping and sends nothing otherwise. Leaving out
    // loop wraps too: +1 from 4 gives 0. Without looping a large offset is clamped, so +9 from 2
    // ends at 4.
    const Case cases[] = {
        {0, "ChangeSelectedIndex: offset=-1, loop=1", {4}}, {0, "ChangeSelectedIndex: offset=-1, loop=0", {}},
        {4, "ChangeSelectedIndex: offset=1", {0}},          {4, "ChangeSelectedIndex: offset=1, loop=0", {}},
        {1, "ChangeSelectedIndex: offset=2, loop=0", {3}},  {2, "ChangeSelectedIndex: offset=9, loop=0", {4}},
    };
    Component& list = component("list");
    for (const Case& c : cases) {
        FakeList gui(1, 5, 5);
        gui.place(c.start);
        list.bindElement(*f.service, view(), &gui);
        const CommandResult result = run(list, c.text);
        // The command counts as done by this component even where the clamped index equals the
        // start and nothing is sent.
        EXPECT_EQ(result.object, &list) << c.text;
        EXPECT_EQ(result.type, CommandType::ChangeSelectedIndex) << c.text;
        EXPECT_EQ(gui.selections, c.sent) << c.text;
        // Each selection comes with a scroll to the same index.
        EXPECT_EQ(gui.scrolls, c.sent) << c.text;
        list.unbindElement(view());
    }
}

TEST_F(ViewComponent, ButtonSetStepsOverUnselectableButtons)
{
    ASSERT_TRUE(f.loaded);
    // expected is the final index, which equals start when no other button can be reached.
    struct Case {
        int start;
        int offset;
        std::vector<int> disabled;
        int expected;
    };
    // Five buttons; the selection is sent only when it changes.
    const Case cases[] = {
        {0, 1, {}, 1},
        {0, 1, {1, 2}, 3},
        {0, -1, {}, 4},
        {3, 2, {}, 0},
        {4, -2, {3}, 1},
        {2, 0, {}, 2},
        {0, 2, {1, 2, 3, 4}, 0},
        {1, 1, {0, 1, 2, 3, 4}, 1},
        // A full round counts fewer steps than asked: the last reached.
        {1, 7, {}, 1},
        {1, 7, {1}, 0},
    };
    Component& button = component("button");
    // Only selectable buttons count as steps. From 0 by 1 with 1 and 2 disabled lands on 3. From 4
    // by -2 with 3 disabled counts 2, then 1. From 1 by 7 a full round counts 2, 3, 4, 0, 1 and
    // stops at 1; with 1 itself disabled the last one counted is 0.
    for (const Case& c : cases) {
        FakeButtonSet gui(5);
        gui.place(c.start);
        for (int index : c.disabled) {
            gui.button(index).setButtonEnabled(false);
        }
        button.bindElement(*f.service, view(), &gui);
        // The call succeeds even if the selection stays where it was.
        EXPECT_TRUE(button.changeSelectedIndex(c.offset, true)) << c.start << " " << c.offset;
        EXPECT_EQ(gui.findSelectedIndex(), c.expected) << c.start << " " << c.offset;
        // An unchanged index must not be sent again, so the expected list is then empty.
        const std::vector<int> sent = c.expected != c.start ? std::vector<int>{c.expected} : std::vector<int>{};
        EXPECT_EQ(gui.selections, sent) << c.start << " " << c.offset;
        button.unbindElement(view());
    }
}

TEST_F(ViewComponent, AttachmentListTargetsAndSteps)
{
    ASSERT_TRUE(f.loaded);
    Component& button = component("button");
    FakeAttachmentList gui(4);
    button.bindElement(*f.service, view(), &gui);
    // Without a selected item the list itself is the target and nothing
    // moves.
    EXPECT_EQ(button.getCursorTarget(0), static_cast<tvn::gui::IGuiElement*>(&gui));
    // The call still returns true with nothing selected, although no step is made.
    EXPECT_TRUE(button.changeSelectedIndex(1, true));
    EXPECT_TRUE(gui.steps.empty());
    // From here an item is selected, and it replaces the list as the cursor target.
    gui.place(1);
    EXPECT_EQ(button.getCursorTarget(0), static_cast<tvn::gui::IGuiElement*>(&gui.item(1)));
    tvn::gui::IGuiElement* target = &gui.item(3);
    // The target is passed by reference: one of the list's own items is left alone, a foreign
    // element is replaced with null.
    button.validateCursorTarget(*f.service, target);
    EXPECT_EQ(target, static_cast<tvn::gui::IGuiElement*>(&gui.item(3)));
    FakeElement stranger;
    target = &stranger;
    button.validateCursorTarget(*f.service, target);
    EXPECT_EQ(target, nullptr);

    // ±1 steps the carousel; other offsets select, clamped, when it changes.
    for (const int offset : {1, -1, 9, 0, -5}) {
        button.changeSelectedIndex(offset, true);
    }
    // Offsets 1 and -1 become a forward and a backward step. Of the rest, 9 clamps to the last
    // item, 3; 0 changes nothing; -5 from 3 clamps to 0. That leaves the selections 3 and 0.
    EXPECT_EQ(gui.steps, (std::vector<bool>{true, false}));
    EXPECT_EQ(gui.selections, (std::vector<int>{3, 0}));
    button.unbindElement(view());
}

TEST_F(ViewComponent, SelectedIndexWithoutRuleOrOffset)
{
    ASSERT_TRUE(f.loaded);
    Component& list = component("list");
    // An image has no selected index, so this bound element has no rule for the command.
    FakeElement image(tvn::gui::kKindNumberImage);
    list.bindElement(*f.service, view(), &image);
    test::CapturingSink sink;
    // The command is done whatever the element made of it.
    EXPECT_EQ(run(list, "ChangeSelectedIndex: offset=1").type, CommandType::ChangeSelectedIndex);
    // The message carries the component's full path: view, frame, layer, widget, component.
    EXPECT_TRUE(sink.contains("/tvnview/menu/base/main/list] Unsupported ElementType 4"));
    // Without an offset number the command is the common one's, which has
    // no action for it.
    EXPECT_FALSE(run(list, "ChangeSelectedIndex: offset=x").done());
    // These two messages name the view alone, because the command is no longer handled as the
    // component's own.
    EXPECT_TRUE(sink.contains("[tvnview] Command \"ChangeSelectedIndex\" unsupported!"));
    EXPECT_TRUE(sink.contains("[tvnview] Command \"ChangeSelectedIndex\" failed!"));
    list.unbindElement(view());
    // Without an element the call reports false, unlike the bound cases that had nothing to move.
    EXPECT_FALSE(list.changeSelectedIndex(1, true));
}

TEST_F(ViewComponent, ClickNeedsAReadyVisibleElement)
{
    ASSERT_TRUE(f.loaded);
    struct Case {
        const char* what;
        bool bound;
        bool shown;
        bool ready;
    };
    // Each failing row drops exactly one of the three conditions, so each is shown to be needed by
    // itself.
    const Case cases[] = {
        {"ready and shown", true, true, true},
        {"hidden", true, false, true},
        {"not ready", true, true, false},
        {"unbound", false, true, true},
    };
    Component& button = component("button");
    for (const Case& c : cases) {
        FakeElement element(tvn::gui::kKindNumberButton);
        element.setShown(c.shown);
        element.setPressReady(c.ready);
        if (c.bound) {
            button.bindElement(*f.service, view(), &element);
        }
        test::CapturingSink sink;
        const bool expected = c.bound && c.shown && c.ready;
        // The result's object and type are looked at only for a click that succeeds; a failed one
        // is judged by done() and the log.
        const CommandResult result = run(button, "Click");
        EXPECT_EQ(result.done(), expected) << c.what;
        if (expected) {
            EXPECT_EQ(result.object, &button) << c.what;
            EXPECT_EQ(result.type, CommandType::Click) << c.what;
        }
        EXPECT_EQ(sink.contains("[tvnview] Command \"Click\" failed!"), !expected) << c.what;
        // This also runs for the row that never bound an element.
        button.unbindElement(view());
    }
}

TEST(ViewClick, HiddenElementFails)
{
    Fixture f(definition());
    ASSERT_TRUE(f.loaded);
    ViewBuilder::ViewTable table;
    // This test has its own fixture object, so it builds the table and builder that a command
    // needs by itself.
    const ViewBuilder builder({}, table, f.system);
    View& view = *f.service->rootView();
    Component& button = *view.findComponentByName("button");
    FakeElement hidden(tvn::gui::kKindNumberButton);
    hidden.setShown(false);
    button.bindElement(*f.service, view, &hidden);
    test::CapturingSink sink;
    // Clicked by name from the view: the component's click decides.
    const auto command = Command::create(builder, "Click: component=button, button=1");
    // The command goes to the view, which finds "button" by its component argument. A hidden
    // element must fail on this route too.
    const CommandResult result = view.executeCommand(*f.service, view, *command, nullptr);
    EXPECT_FALSE(result.done());
    EXPECT_TRUE(sink.contains("[tvnview] Command \"Click\" failed!"));
    button.unbindElement(view);
}

TEST_F(ViewComponent, ListCursorTargetEntersFromTheMoveSide)
{
    ASSERT_TRUE(f.loaded);
    // index carries the move: 8 is left, 9 right, 10 up and 11 down, while 0 means no move.
    struct Case {
        const char* what;
        int start;
        std::int32_t index;
        std::vector<int> unselectable;
        int expected;
    };
    // Four columns, two rows: items 0-3 and 4-7.
    const Case cases[] = {
        {"left enters the last column", 5, 8, {}, 7},   {"left passes over an unselectable item", 5, 8, {7}, 6},
        {"right enters the first column", 6, 9, {}, 4}, {"right tries only the first column", 6, 9, {4}, 6},
        {"up enters the last row", 1, 10, {}, 5},       {"down enters the first row", 5, 11, {}, 1},
        {"no move keeps the selection", 2, 0, {}, 2},
    };
    Component& list = component("list");
    // Item 5 is row 1, column 1. Entering by a left move goes to the end of that row, 7, or to 6
    // when 7 is disabled. A right move from 6 tries only 4 and otherwise stays. Up and down keep
    // the column: 1 becomes 5 and 5 becomes 1.
    for (const Case& c : cases) {
        FakeList gui(4, 2, 8);
        gui.place(c.start);
        for (int index : c.unselectable) {
            gui.item(index).setItemEnabled(false);
        }
        list.bindElement(*f.service, view(), &gui);
        // Asking for the target also moves the list's selection, so the cursor index is read back
        // afterwards.
        tvn::gui::IGuiElement* target = list.getCursorTarget(c.index);
        EXPECT_EQ(gui.getCursorIndex(), c.expected) << c.what;
        EXPECT_EQ(target, static_cast<tvn::gui::IGuiElement*>(&gui.item(c.expected))) << c.what;
        list.unbindElement(view());
    }
}

TEST_F(ViewComponent, ListKeepsItsItemTargetsUnlessNavigationOption)
{
    ASSERT_TRUE(f.loaded);
    Component& list = component("list");
    FakeList gui(1, 3, 3);
    list.bindElement(*f.service, view(), &gui);
    tvn::gui::IGuiElement* target = &gui.item(2);
    // Accepting an item selects it as well: the cursor index becomes 2.
    list.validateCursorTarget(*f.service, target);
    EXPECT_EQ(target, static_cast<tvn::gui::IGuiElement*>(&gui.item(2)));
    EXPECT_EQ(gui.getCursorIndex(), 2);

    FakeElement stranger;
    target = &stranger;
    list.validateCursorTarget(*f.service, target);
    EXPECT_EQ(target, nullptr);

    // The flag is added to the options already set. With it, even the list's own item is cleared
    // to null.
    f.service->setOptions(f.service->options() | Service::kOptionNavigation);
    target = &gui.item(1);
    list.validateCursorTarget(*f.service, target);
    EXPECT_EQ(target, nullptr);
    list.unbindElement(view());
}

TEST_F(ViewComponent, ListItemClickReachesTheListComponent)
{
    ASSERT_TRUE(f.loaded);
    Component& list = component("list");
    FakeList gui(1, 3, 3);
    // Calls go through the monitor interface, the way the GUI reports its events.
    tvn::gui::IGuiMonitor& monitor = *f.service;
    test::CapturingSink sink;
    // Unbound: nothing runs.
    monitor.onListItemClicked(&gui, &gui.item(1), 0, 0);
    // The logged changeView call is the sign that the component's onListItemClicked command ran.
    EXPECT_FALSE(sink.contains("Execute Service::changeView(\"tvnview\")"));
    list.bindElement(*f.service, view(), &gui);
    // The same event now finds its component through the bound list element.
    monitor.onListItemClicked(&gui, &gui.item(1), 0, 0);
    EXPECT_TRUE(sink.contains("Execute Service::changeView(\"tvnview\")"));
    list.unbindElement(view());
}

// Records the masks it was handed and consumes the input when told to.
class RecordingHandler : public tvn::gui::IGuiEventListener {
public:
    void handleInput(tvn::gui::GuiNode*, std::uint32_t on, std::uint32_t trigger, std::uint32_t repeat,
                     std::uint32_t release, bool& handled) override
    {
        // Assigning keeps just the latest call; an empty list means that the handler was never
        // asked.
        masks = {on, trigger, repeat, release};
        // The flag is written in both cases, so a false from the handler overwrites what the
        // caller passed in.
        handled = consume;
    }
    tvn::gui::GuiNode* getNode() override { return nullptr; }
    tvn::gui::GuiMenu* getMenu() override { return nullptr; }

    bool consume = false;
    std::vector<std::uint32_t> masks;
};

TEST_F(ViewComponent, TvnguiInputByKind)
{
    ASSERT_TRUE(f.loaded);
    // Four different values make it visible which mask arrives in which parameter.
    FvInputValue value;
    value.mask1 = 1;
    value.mask2 = 2;
    value.mask3 = 3;
    value.mask4 = 4;
    struct Case {
        std::int32_t kind;
        bool consume;
        bool handled;
    };
    // Without a focus record on the element nothing produces a command.
    const Case cases[] = {
        {tvn::gui::kKindNumberList, false, true},
        {tvn::gui::kKindNumberList, true, true},
        {tvn::gui::kKindNumberButtonSet, false, true},
        {tvn::gui::kKindNumberButton, false, false},
    };
    // A list counts the input as handled even when the handler declines it. A button set does so
    // without asking the handler, and a plain button leaves the input unhandled.
    for (const Case& c : cases) {
        FakeElement element(c.kind);
        RecordingHandler handler;
        handler.consume = c.consume;
        EXPECT_EQ(view().onTvnguiInput(*f.service, &handler, &element, value), c.handled) << c.kind;
        // Only a list hands the input to the handler: held, trigger, repeat,
        // release.
        const std::vector<std::uint32_t> asked =
            c.kind == tvn::gui::kKindNumberList ? std::vector<std::uint32_t>{1, 2, 4, 3} : std::vector<std::uint32_t>{};
        // The expected order 1, 2, 4, 3 shows that mask4 is passed as repeat and mask3 as release.
        EXPECT_EQ(handler.masks, asked) << c.kind;
    }
}

// tvnview with a list that holds the focus, a child "entry" named like the
// list's item template, and a view push per direction the list is sent.
std::string listEventsDefinition()
{
    // Each direction pushes a view of a different name, so the log tells which command was sent.
    // The document does not define those views; the tests look only at the logged call.
    const std::string directions =
        "focus=\"1\" onLeft=\"PushView: view=left\" onRight=\"PushView: view=right\" "
        "onUp=\"PushView: view=up\" onDown=\"PushView: view=down\"";
    const std::string cells = box("f", "menu@frame") + box("l", "base@layer", "f") + box("w", "main@widget", "l") +
                              box("c1", "list", "w", 0, 0, directions) + box("c2", "entry", "c1", 0, 0);
    return document({page("@views", box("r", "tvnview")), page("tvnview@view", cells)});
}

// Holds a service whose only focus record belongs to the list.
class ViewListEvents : public ::testing::Test {
protected:
    ViewListEvents() : f(listEventsDefinition()) {}

    View& view() { return *f.service->rootView(); }
    Component& list() { return *view().findComponentByName("list"); }
    // Needs at least one record, so it must not be called once the focus has been cleared.
    FvFocus& record() { return *view().focusOrder().front(); }
    // A new input serial, as every frame has, then the view's update.
    void nextFrame()
    {
        f.system->advanceInputSerial();
        view().update(*f.service);
    }

    Fixture f;
};

TEST_F(ViewListEvents, OverflowSendsTheDirectionAtTheNextUpdate)
{
    ASSERT_TRUE(f.loaded);
    ASSERT_EQ(view().focusOrder().size(), 1u);
    ASSERT_EQ(record().current, &list());
    struct Case {
        bool horizontal;
        std::int32_t index;
        const char* pushed;
    };
    // The list has three columns and one row. Columns run from 0 to 2 and the only row is 0, so
    // -1, column 3 and row 1 each lie just past an edge.
    const Case cases[] = {
        {true, -1, "left"},
        {true, 3, "right"},
        {false, -1, "up"},
        {false, 1, "down"},
    };
    tvn::gui::IGuiMonitor& monitor = *f.service;
    for (const Case& c : cases) {
        FakeList gui(3, 1, 3);
        list().bindElement(*f.service, view(), &gui);
        test::CapturingSink sink;
        // The start value only has to be recognisable, to show that the callback does not write to
        // it.
        std::int32_t out = 7;
        if (c.horizontal) {
            monitor.onListHorizontalEdge(&gui, c.index, out);
        } else {
            monitor.onListVerticalEdge(&gui, c.index, out);
        }
        // The GUI's answer is left as it was, and nothing is sent yet.
        EXPECT_EQ(out, 7) << c.pushed;
        EXPECT_TRUE(sink.texts().empty()) << c.pushed;
        // The edge event only queues the direction; the view's update sends it.
        nextFrame();
        EXPECT_TRUE(sink.contains(std::string("Execute Service::pushView(\"") + c.pushed + "\")")) << c.pushed;
        // The task ran once.
        sink.clear();
        // Another frame without a new event must not repeat the push.
        nextFrame();
        EXPECT_TRUE(sink.texts().empty()) << c.pushed;
        list().unbindElement(view());
    }
}

TEST_F(ViewListEvents, OverflowIsDroppedWhenStaleOrWithoutRecord)
{
    ASSERT_TRUE(f.loaded);
    tvn::gui::IGuiMonitor& monitor = *f.service;
    // The list is declared outside the steps because it stays bound across the last two of them.
    FakeList gui(3, 1, 3);
    std::int32_t out = 0;
    test::CapturingSink sink;
    // No component, so no record, on the list.
    monitor.onListHorizontalEdge(&gui, -1, out);
    nextFrame();
    EXPECT_TRUE(sink.texts().empty());

    // The cursor target moved on before the update.
    list().bindElement(*f.service, view(), &gui);
    monitor.onListHorizontalEdge(&gui, -1, out);
    // Setting the target by hand stands for a cursor that moved after the direction was queued;
    // the stale direction is then dropped.
    record().currentTarget = &gui.item(1);
    nextFrame();
    EXPECT_TRUE(sink.texts().empty());

    // The records went before the update.
    monitor.onListVerticalEdge(&gui, -1, out);
    // Clearing the focus removes the record the queued direction belongs to, so the update must
    // cope with its absence.
    view().clearFocus(*f.service);
    nextFrame();
    // Checks for the push alone, not for an empty log as in the steps above.
    EXPECT_FALSE(sink.contains("pushView"));
    list().unbindElement(view());
}

TEST_F(ViewListEvents, SelectionRebindsTheTemplateNamesakeAndMovesTheFocus)
{
    ASSERT_TRUE(f.loaded);
    Component& entry = *list().findChild("entry");
    tvn::gui::IGuiMonitor& monitor = *f.service;
    FakeList gui(1, 3, 3);
    // The template has to exist before the bind, since "entry" first binds to the template's node.
    gui.addTemplate("entry");
    // Nothing bound to the list: nothing happens.
    monitor.onListCursorMoved(&gui, 0, 1);
    EXPECT_EQ(record().pending, nullptr);

    list().bindElement(*f.service, view(), &gui);
    EXPECT_EQ(entry.getElement(), gui.getItemTemplate()->getNode());
    // With three items, -1 and 3 lie just outside the range. Such an index must leave both the
    // focus and the binding as they were.
    for (const std::int32_t outside : {-1, 3}) {
        monitor.onListCursorMoved(&gui, 0, outside);
        EXPECT_EQ(record().pending, nullptr) << outside;
        EXPECT_EQ(entry.getElement(), gui.getItemTemplate()->getNode()) << outside;
    }

    // The last argument is the new index. The -1 before it is no obstacle, so a first selection
    // works too.
    monitor.onListCursorMoved(&gui, -1, 2);
    tvn::gui::IGuiElement* item = &gui.item(2);
    // "entry" moves from the template to the selected item, while the list component itself takes
    // the focus with that item as its target.
    EXPECT_EQ(entry.getElement(), item);
    EXPECT_EQ(record().pending, &list());
    EXPECT_EQ(record().pendingTarget, item);
    // The focus change is only pending until the late update makes it current.
    view().lateUpdate(*f.service);
    EXPECT_EQ(record().current, &list());
    EXPECT_EQ(record().currentTarget, item);
    EXPECT_EQ(gui.getCursorIndex(), 2);
    list().unbindElement(view());
    // Unbinding the list also releases "entry", although that was last bound to an item and not to
    // the template.
    EXPECT_EQ(entry.getElement(), nullptr);
}

} // namespace
} // namespace dravel::fw::view
