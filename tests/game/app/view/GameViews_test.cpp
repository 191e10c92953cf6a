// The game views: the focus marks, the focus sounds and their one-shot
// mute, the focus brought back to the button that opened a sub-screen, the
// back-out rules and the frame requests the story, history, in-story menu
// and timeline post, and the flowchart's panel flag.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "GameViewsFixture.h"
#include "dravel/fw/view/FvFocus.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/menu/MenuStoryMain.h"
#include "game/app/view/StoryViews.h"
#include "tvn/gui/GuiNode.h"

namespace dravel::test::gameviews {
namespace {

namespace view = mirel::app::view;
using fw::view::Component;
using fw::view::FvFocus;
using InputValue = view::ViewBase::InputValue;
using viewxml::box;
using viewxml::document;
using viewxml::edge;
using viewxml::page;

// A cell that can take the cursor; `focus` makes it its group's first focus.
std::string button(const std::string& name, const std::string& widget, int x, bool focus = false)
{
    return box(name, name, widget, x, 0, focus ? "cursor=\"1\" focus=\"1\"" : "cursor=\"1\"");
}

// A detail page: one frame, layer and widget holding `buttons`.
std::string menuPage(const std::string& view, const std::string& frame, const std::string& layer,
                     const std::vector<std::string>& buttons, const std::string& focused, const std::string& extra = "")
{
    // Frame, layer and widget are nested through the ids f, l and w. Cells passed in as extra can
    // therefore name w as their parent, as the config page's group does.
    std::string cells = box("f", frame + "@frame") + box("l", layer + "@layer", "f") + box("w", "menu@widget", "l");
    int x = 0;
    for (const std::string& name : buttons) {
        // The step is added before use, so buttons sit at 20, 40, 60 and so on, in the order
        // given.
        cells += button(name, "w", x += 20, name == focused);
    }
    return page(view + "@view", cells + extra);
}

// tvnview leads to every screen the cases go to and come from.
std::string definition()
{
    const std::vector<std::string> screens = {"gallery", "storymenu",  "config",     "history",       "play",
                                              "story",   "music",      "endinglist", "movie",         "f_weapon",
                                              "title",   "f_savegame", "flowchart",  "dialog_yes_no", "special"};
    std::string views = box("r", "tvnview");
    int y = 100;
    for (const std::string& name : screens) {
        // Each screen hangs directly off tvnview by an edge of its own, so popping any one of them
        // leads back to tvnview.
        views += box(name, name, "1", 0, y += 40) + edge("to_" + name, "r", name);
    }
    // Gallery, storymenu and config start on their last listed button, which is never the one a
    // view is expected to choose. A focus the view moved can so be told from one that was there
    // from the start.
    return document({
        page("@views", views),
        menuPage("gallery", "menu_root", "gallery_h",
                 {"btn_picture", "btn_movie", "btn_music", "btn_ending", "btn_library"}, "btn_library"),
        menuPage("storymenu", "menu_root", "storymenu_h", {"btn_save", "btn_weapon", "btn_keyguide"}, "btn_keyguide"),
        // A button inside a group, reached by the path "grp_speed/btn_deep".
        menuPage("config", "menu_basic", "config1_h", {"btn_txtspd1", "btn_txtspd2"}, "btn_txtspd2",
                 box("grp", "grp_speed", "w", 100, 0) + button("btn_deep", "grp", 110)),
        menuPage("flowchart", ".*flowchart", "storymenu_h", {"btn_save", "btn_load"}, "btn_save"),
    });
}

class GameViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running on views that were not loaded.
        ASSERT_TRUE(scene.loaded);
        // Only these screens have pages with buttons whose focus is followed. The others are
        // driven by input alone or with elements the test makes itself.
        for (const char* name : {"gallery", "storymenu", "config", "flowchart"}) {
            scene.bindAll(name);
        }
    }

    // The record of the group holding `name` in `viewName`, its pending move
    // cleared.
    FvFocus* record(const std::string& viewName, const std::string& name)
    {
        // Gives null when the view has no such component or the component has no focus group, so
        // callers check the result before using it.
        Component* component = scene.service->findView(viewName)->findComponentByName(name);
        FvFocus* found = component != nullptr ? scene.service->findView(viewName)->findFocusOf(component) : nullptr;
        if (found != nullptr) {
            // A move left from an earlier case would otherwise pass for one made by the case at
            // hand.
            found->pending = nullptr;
        }
        return found;
    }

    // The request `id` was queued, and nothing else.
    ::testing::AssertionResult postedOnly(std::uint8_t id)
    {
        // An id of 0 means that no request is expected. Cancelling takes the expected request out
        // of the queue, so whatever remains is a surplus one: a queue of just 5 checked for 5
        // leaves 0 others.
        const bool posted = id == 0 || frame.cancelRequest(id);
        // Counted before the loop empties the queue. It is emptied on failure too, so one bad case
        // does not spoil the next.
        const std::size_t others = frame.requests().size();
        while (!frame.requests().empty()) frame.cancelRequest(frame.requests().front());
        if (posted && others == 0) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "request " << int(id) << (posted ? "" : " missing") << ", " << others << " others";
    }

    // Members are built in this order and destroyed in reverse: input and frame exist before the
    // scene creates its views, and outlast them.
    DefaultActions actions;
    mirel::app::frame::MainFrame frame{1920, 1080};
    ViewScene scene{definition()};
};

TEST_F(GameViews, ComingBackLandsOnTheOpeningButton)
{
    // A null focused means the view must leave the focus alone, as when the gallery is left for a
    // screen that none of its buttons opens.
    struct Case {
        const char* view;
        const char* other;
        bool entering; // the view is entered from `other`, else left for it
        const char* focused;
    };
    const std::vector<Case> cases = {
        {"gallery", "music", false, "btn_music"},       {"gallery", "endinglist", false, "btn_ending"},
        {"gallery", "title", true, "btn_picture"},      {"gallery", "story", false, nullptr},
        {"storymenu", "f_weapon", false, "btn_weapon"}, {"storymenu", "f_savegame", false, "btn_save"},
        {"storymenu", "music", false, nullptr},         {"config", "title", true, "btn_txtspd1"},
        {"config", "storymenu", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view) + (c.entering ? " from " : " to ") + c.other);
        auto& screen = scene.view<view::ViewBase>(c.view);
        // Each view's buttons form one group.
        FvFocus* focus = record(c.view, c.view == std::string("config") ? "btn_txtspd1" : "btn_weapon");
        // The gallery has no btn_weapon, so the lookup above gave null for it; one of its own
        // buttons finds the group instead.
        if (c.view == std::string("gallery")) {
            focus = record(c.view, "btn_picture");
        }
        ASSERT_NE(focus, nullptr);
        fw::view::View* other = scene.service->findView(c.other);
        // The hook is called directly rather than through a push or pop, so a pending move can
        // only come from the view itself.
        c.entering ? screen.onEnter(*scene.service, other) : screen.onLeave(*scene.service, other);
        if (c.focused == nullptr) {
            EXPECT_EQ(focus->pending, nullptr);
        } else {
            // The move is checked while still pending; no update runs that would carry it out.
            ASSERT_NE(focus->pending, nullptr);
            EXPECT_EQ(focus->pending->getName(), c.focused);
        }
    }

    // A path walks down the children by name.
    auto& config = scene.view<view::ViewBase>("config");
    FvFocus* deep = record("config", "btn_deep");
    ASSERT_NE(deep, nullptr);
    config.focusComponent("menu_basic", "grp_speed/btn_deep");
    ASSERT_NE(deep->pending, nullptr);
    EXPECT_EQ(deep->pending->getName(), "btn_deep");
    deep->pending = nullptr;
    // btn_txtspd1 does exist in this view, but it sits in the widget and not under grp_speed, so
    // the second step of the path finds nothing.
    config.focusComponent("menu_basic", "grp_speed/btn_txtspd1");
    EXPECT_EQ(deep->pending, nullptr) << "not a child of the group";
    config.focusComponent("menu_other", "btn_txtspd1");
    EXPECT_EQ(deep->pending, nullptr) << "no such frame";

    // A button that cannot take the cursor keeps the focus where it was.
    CapturingSink sink;
    FvFocus* focus = record("gallery", "btn_movie");
    // Without an element the button cannot take the cursor. Leaving for the movie screen would
    // otherwise pick it, and the refusal is logged with both the current and the wanted button.
    scene.service->findView("gallery")->findComponentByName("btn_movie")->unbindElement();
    scene.view<view::ViewBase>("gallery").onLeave(*scene.service, scene.service->findView("movie"));
    EXPECT_EQ(focus->pending, nullptr);
    EXPECT_TRUE(
        sink.contains("コンポーネント btn_library を指しているフォーカスをカーソル移動不可のコンポーネント "
                      "btn_movie に移動しようとしました。"));
}

TEST_F(GameViews, BackOutAndStoryRequests)
{
    // The trigger is a set of input bits, a request of 0 stands for none, and popped tells whether
    // the screen closes itself. Handled and popped differ for the story, which takes the input to
    // page but stays open.
    struct Case {
        const char* view;
        std::uint32_t trigger;
        bool handled;
        std::uint8_t request;
        bool popped;
    };
    const std::vector<Case> cases = {
        {"history", 0x10, true, 5, true}, // R_Up
        {"history", 0x80, false, 0, false},
        {"storymenu", 0x80, true, 5, true},        // R_Left
        {"storymenu", 0x10, false, 0, false},      // no input-allowed handler
        {"play", 0x2000, true, 5, true},           // action 13
        {"play", 0x1, true, 5, true},              // action 0
        {"play", 0x4 | 0x400000, false, 0, false}, // a stick is held with it
        {"play", 0x20, false, 0, false},
        {"story", 0x40, true, 1, false}, // the GUI's decide pages
        {"story", 0x4, true, 1, false},  // action 2 pages
        {"story", 0x2, false, 0, false},
    };
    PlayedSounds sounds;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " " + std::to_string(c.trigger));
        // Every case starts from tvnview, so after a screen closes itself the current view has to
        // be tvnview again.
        ASSERT_TRUE(scene.service->pushView(c.view));
        InputValue value;
        // Both masks get the bits, so a view sees them whether it looks at held input, which is
        // mask1 in the scrolling test below, or at triggers in mask2.
        value.mask1 = value.mask2 = c.trigger;
        // Cleared after the push, so only sounds caused by the input are counted.
        sounds.names.clear();
        EXPECT_EQ(scene.service->currentView()->onUserInput(*scene.service, value), c.handled);
        EXPECT_TRUE(postedOnly(c.request));
        EXPECT_EQ(scene.service->currentView()->getName(), c.popped ? "tvnview" : c.view);
        // Only the in-story menu plays its back sound.
        EXPECT_EQ(sounds.names.size(), std::string(c.view) == "storymenu" && c.popped ? 1u : 0u);
        // A screen that did not close itself is popped by hand, or the next push would start from
        // it instead of tvnview.
        if (!c.popped) {
            ASSERT_TRUE(scene.service->popView());
        }
        // The step of 1/60 s is longer than the sound player's 0.01 s guard, so a sound in this
        // case cannot silence the same one in the next.
        PlayedSounds::nextFrame();
    }

    // With decide and cancel swapped, decide pages and cancel (which hides
    // the message window) does not.
    scene.manager.setDecideCancelSwap(true);
    auto& story = scene.view<view::StoryView>("story");
    // The table above had 0x40 paging; swapped, 0x20 does so and 0x40 does nothing. 0x4 pages in
    // both settings because it comes from the action table and not from the GUI's decide button.
    for (const auto& [trigger, request] : {std::pair<std::uint32_t, std::uint8_t>{0x20, 1}, {0x40, 0}, {0x4, 1}}) {
        SCOPED_TRACE(trigger);
        InputValue value;
        value.mask2 = trigger;
        EXPECT_EQ(story.onUserInput(*scene.service, value), request != 0);
        EXPECT_TRUE(postedOnly(request));
    }
    scene.manager.setDecideCancelSwap(false);

    // With its handler the in-story menu lets the menu answer.
    auto& storymenu = scene.view<view::StorymenuView>("storymenu");
    // 0x10 is the trigger the table showed unhandled without a handler, so a true result can only
    // be the handler's answer.
    storymenu.setInputAllowedHandler([](const InputValue& value) { return value.mask2 == 0x10; });
    InputValue up;
    up.mask2 = 0x10;
    EXPECT_TRUE(storymenu.onUserInput(*scene.service, up));
    // Clearing brings back the unhandled result, which shows the view keeps no copy of the old
    // answer.
    storymenu.clearInputHandlers();
    EXPECT_FALSE(storymenu.onUserInput(*scene.service, up));

    // A pop fired by the timeline's own command map closes it too.
    auto& play = scene.view<view::PlayView>("play");
    // A pop by command posts the same request 5 as backing out by input; a mere focus change posts
    // nothing.
    play.onCommandDone(*scene.service, up, {&play, fw::view::CommandType::PopView});
    EXPECT_TRUE(postedOnly(5));
    play.onCommandDone(*scene.service, up, {&play, fw::view::CommandType::ChangeFocus});
    EXPECT_TRUE(postedOnly(0));
}

TEST_F(GameViews, FocusSoundsAndMarks)
{
    PlayedSounds sounds;
    fakeelements::FakeElement first;
    fakeelements::FakeElement second;
    // Two marks, one deep; "focus" is found at any depth.
    auto* mark = new tvn::gui::GuiNode;
    mark->setName(orlet::OlQID("focus"));
    auto* holder = new tvn::gui::GuiNode;
    auto* deepMark = new tvn::gui::GuiNode;
    deepMark->setName(orlet::OlQID("focus"));
    // The holder has no name of its own, so the second mark is reached only by a search that goes
    // on below nodes that do not match.
    holder->appendChild(deepMark, false);
    second.getNode()->appendChild(mark, false);
    second.getNode()->appendChild(holder, false);

    // The result tells whether a focus node was found, not whether its visibility changed. One
    // call has to hide both marks.
    EXPECT_TRUE(view::ViewBase::markFocus(&second, false));
    EXPECT_FALSE(mark->isVisible());
    EXPECT_FALSE(deepMark->isVisible());
    EXPECT_FALSE(view::ViewBase::markFocus(&first, true)) << "no focus node";
    EXPECT_FALSE(view::ViewBase::markFocus(nullptr, true));

    auto& dialog = scene.view<view::DialogView>("dialog_yes_no");
    dialog.muteNextFocusSound();
    // The arguments are the component and element losing the focus, then those gaining it. This
    // one change uses up the mute, while the marks are still switched on.
    dialog.onFocusChanged(*scene.service, nullptr, &first, nullptr, &second);
    EXPECT_TRUE(sounds.names.empty()) << "the first focus the window places is silent";
    EXPECT_TRUE(mark->isVisible());
    EXPECT_TRUE(deepMark->isVisible());
    PlayedSounds::nextFrame();
    // The first move that is heard: the mute is spent, and both elements exist and differ.
    dialog.onFocusChanged(*scene.service, nullptr, &second, nullptr, &first);
    EXPECT_FALSE(mark->isVisible()) << "the previous element loses its marks";
    dialog.onFocusChanged(*scene.service, nullptr, &first, nullptr, &first);
    dialog.onFocusChanged(*scene.service, nullptr, nullptr, nullptr, &first);
    ASSERT_EQ(sounds.names.size(), 1u) << "a move plays once; none to the same or from no element";

    // The special screen plays its own sound and knows no mute.
    auto& special = scene.view<view::SpecialView>("special");
    // Asked for here only to show that it has no effect: the next move is heard all the same,
    // where the dialog stayed silent.
    special.muteNextFocusSound();
    PlayedSounds::nextFrame();
    special.onFocusChanged(*scene.service, nullptr, &first, nullptr, &second);
    ASSERT_EQ(sounds.names.size(), 2u);
    EXPECT_NE(sounds.names[1], sounds.names[0]);
}

TEST_F(GameViews, FlowchartPanelFlag)
{
    auto& chart = scene.view<view::FlowchartView>("flowchart");
    bool polled = false;
    bool allowed = true;
    std::vector<std::int32_t> modes;
    // The handlers read the local variables by reference, so each case changes the menu's answers
    // by assigning to them, without setting the handlers again.
    chart.setPollHandler([&] { return polled; });
    chart.setInputAllowedHandler([&](const InputValue&) { return allowed; });
    chart.setModeNotifyHandler([&](std::int32_t mode) { modes.push_back(mode); });
    fakeelements::FakeElement element;

    // Here polled is the menu's answer on whether the panel is active before the input, and
    // inPanel is the view's flag after it. The modes list what the menu is told: 0 on the way into
    // the panel, 1 on the way back to the chart.
    struct Case {
        const char* name;
        bool polled;
        bool allowed;
        std::uint32_t trigger;
        bool handled;
        bool inPanel;
        std::vector<std::int32_t> modes;
    };
    // In the first case the panel is inactive and the menu allows 0x8, so the flag turns true and
    // 0 is sent, yet the input is reported as not handled. With the menu refusing, the same bit
    // changes nothing and sends nothing. Cancel is the only input here that the view keeps for
    // itself.
    const std::vector<Case> cases = {
        {"left into the panel", false, true, 0x8, false, true, {0}},
        {"left refused by the menu", false, false, 0x8, false, false, {}},
        {"cancel in the chart is taken", false, true, 0x40, true, false, {}},
        {"right back to the chart", true, true, 0x2, false, false, {1}},
        {"the panel's own input", true, true, 0x1, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        polled = c.polled;
        allowed = c.allowed;
        modes.clear();
        InputValue value;
        value.mask2 = c.trigger;
        // The element is not tied to a component, so the result rests on the poll, the menu's
        // permission and the trigger bits.
        EXPECT_EQ(chart.onTvnguiInput(*scene.service, nullptr, &element, value), c.handled);
        EXPECT_EQ(chart.inPanel(), c.inPanel);
        EXPECT_EQ(modes, c.modes);
    }

    // A focus move into the panel's layer notifies where it came from: 0
    // from a panel button, 1 from the chart; entering resets the flag.
    fw::view::View& view = *scene.service->findView("flowchart");
    // Both buttons sit in the storymenu_h layer, which is the panel's, so a move between them
    // stays inside the panel.
    Component* save = view.findComponentByName("btn_save");
    Component* load = view.findComponentByName("btn_load");
    modes.clear();
    // The last case left the flag true, so a false one after entering shows a real reset.
    chart.onEnter(*scene.service, scene.service->findView("storymenu"));
    EXPECT_FALSE(chart.inPanel());
    chart.onFocusChanged(*scene.service, save, save->getElement(), load, load->getElement());
    chart.onFocusChanged(*scene.service, nullptr, &element, load, load->getElement());
    EXPECT_EQ(modes, (std::vector<std::int32_t>{0, 1}));
    EXPECT_TRUE(chart.inPanel());
    // The flag is true at this point and the menu answers false, so the two disagree and the check
    // shows which one leaving follows.
    polled = false;
    chart.onLeave(*scene.service, nullptr);
    EXPECT_FALSE(chart.inPanel()) << "leaving takes the menu's answer";
}

// The story frees its menu without closing it when it ends; the story menu's
// view outlives it and must not keep handlers that reach the freed menu.
TEST_F(GameViews, StoryMenuLetGoTakesItsHandlers)
{
    PlayedSounds sounds;
    // The menu attaches to the frame's own storymenu view, which is a different object from the
    // scene's, so the view under test is fetched from the frame.
    frame.createView("storymenu");
    auto* storyView = dynamic_cast<view::StorymenuView*>(frame.findView("storymenu").get());
    ASSERT_NE(storyView, nullptr);
    fakeelements::FakeElement first;
    fakeelements::FakeElement second;
    auto menu = std::make_unique<mirel::app::menu::MenuStoryMain>();
    menu->onSetup();
    // Setting up the menu may play sounds of its own, so later counts are taken from here.
    const std::size_t setUpSounds = sounds.names.size();
    storyView->onFocusChanged(*scene.service, nullptr, &first, nullptr, &second);
    PlayedSounds::nextFrame();
    storyView->onFocusChanged(*scene.service, nullptr, &second, nullptr, &first);
    // Two moves add one sound: the first focus after setup is silent, as in the dialog.
    ASSERT_EQ(sounds.names.size(), setUpSounds + 1) << "the open menu hears the second move";
    InputValue value;
    value.mask2 = view::kInputLDown;
    menu->leaving = true;
    // Shows that the input handler is connected while the menu lives. Without this check the false
    // result after the menu is gone would prove nothing.
    ASSERT_TRUE(storyView->onUserInput(*scene.service, value)) << "a leaving menu takes the input";

    // Destroying the menu has to take its handlers off the view; the calls below would otherwise
    // reach freed memory.
    menu.reset();
    // Moves the clock past the repeat guard, so silence now means a missing handler and not a
    // sound repeated too soon.
    PlayedSounds::nextFrame();
    storyView->onFocusChanged(*scene.service, nullptr, &first, nullptr, &second);
    EXPECT_FALSE(storyView->onUserInput(*scene.service, value));
    EXPECT_EQ(sounds.names.size(), setUpSounds + 1) << "no handler is left to play";
}

// A scroll view that keeps the position it is moved to.
class MovingScrollview final : public fakeelements::FakeScrollview {
public:
    // Stores the position as given, without limiting it to any content size, so a scroll to -10
    // stays visible to the test.
    void setScrollPosition(float x, float y) override
    {
        x_ = x;
        y_ = y;
    }
    void getScrollPosition(float& x, float& y) const override
    {
        x = x_;
        y = y_;
    }

private:
    float x_ = 0.0f;
    float y_ = 0.0f;
};

TEST_F(GameViews, ListsScrollByTen)
{
    // These views stand alone and are not part of the scene's service, which is only passed along
    // as an argument.
    view::KeyGuideView keyGuide;
    view::WeaponView weapons;
    view::LibraryView library;
    struct Case {
        view::ViewBase* screen;
        const char* element;
        std::uint32_t held;
        float y; // where the scroll view's content ends up
    };
    // Bit 0x1 adds 10 and 0x4 takes 10 away; with both held 0x1 wins, giving 10 and not 0. Other
    // bits do nothing, and neither do scroll views that belong to another screen: slv_nx moves in
    // the key guide but not in the weapon list.
    const std::vector<Case> cases = {
        {&keyGuide, "slv_nx", 0x1, 10.0f},  {&keyGuide, "slv_st", 0x4, -10.0f}, {&keyGuide, "slv_st", 0x1 | 0x4, 10.0f},
        {&keyGuide, "slv_info", 0x1, 0.0f}, {&keyGuide, "slv_nx", 0x2, 0.0f},   {&weapons, "slv_weapon", 0x4, -10.0f},
        {&weapons, "slv_nx", 0x4, 0.0f},    {&library, "slv_info", 0x1, 10.0f},
    };
    CapturingSink sink;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + std::to_string(c.held));
        // A new scroll view for each case starts at 0, so the final position equals the step
        // taken.
        MovingScrollview scroll;
        scroll.getNode()->setName(orlet::OlQID(c.element));
        InputValue value;
        value.mask1 = c.held;
        // The view must claim the input exactly when it scrolled, so the expected result follows
        // from the expected position.
        const bool moved = c.y != 0.0f;
        EXPECT_EQ(c.screen->onTvnguiInput(*scene.service, nullptr, &scroll, value), moved);
        float x = 0.0f;
        float y = 0.0f;
        scroll.getScrollPosition(x, y);
        EXPECT_EQ(y, c.y);
    }
    EXPECT_TRUE(sink.contains("[KeyGuideView::onTvnguiInput] slv_nx"));
}

} // namespace
} // namespace dravel::test::gameviews
