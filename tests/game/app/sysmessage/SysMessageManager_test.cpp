/*
 * Checks the queue of short system notices, first with a manager that has no GUI and then with one
 * that drives a real layout read from in-memory files. Notices join at the back, and update moves
 * just the front one through its numbered states until it is dropped. The manager also acts as the
 * GUI's behaviour: it passes events on to the frame behaviour and learns from them whether its own
 * layout is loaded. In the layout cases a frame is the manager's update followed by the GUI's, and
 * the frame counts depend on that order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../../../tvngui/GutTestFiles.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../../../tvngui/timeline/TimeLineTestSupport.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSysMessage.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/IGuiTextNode.h"
#include "tvn/gui/NodeTimeLine.h"
#include "../../../../tvngui/src/node/GuiNodeFactory.h"

namespace {

using mirel::app::sysmessage::SysMessageManager;

// Front first, and including a notice that is already showing, since that one stays in the queue
// until it is dropped.
std::vector<std::string> queuedNames(const SysMessageManager& manager)
{
    std::vector<std::string> names;
    for (const auto& message : manager.messages()) {
        names.push_back(message.name);
    }
    return names;
}

// The second argument asks for uniqueness. Such a notice is dropped when its name is part of the
// name of one still waiting in state 0; ordinary notices may repeat freely, as the two autosave
// ones do.
TEST(SysMessageManager, UniqueNoticesWaitOnlyForQueuedOnes)
{
    SysMessageManager manager(nullptr);
    manager.addMessage("string_msg_autosave", false, 3.0f);
    manager.addMessage("string_msg_autosave", false, 3.0f);
    // A queued name that contains the new one blocks it too.
    manager.addMessage("string_msg_newtalvek_entry", false, 3.0f);
    manager.addMessage("string_msg_newtalvek", true, 3.0f);
    EXPECT_EQ(queuedNames(manager),
              (std::vector<std::string>{"string_msg_autosave", "string_msg_autosave", "string_msg_newtalvek_entry"}));

    // Once the containing notice has started showing it no longer blocks.
    manager.update(0.0f);
    // Without a GUI a notice takes four updates: start, time up, closed, dropped. 3.1 s is a
    // little more than the 3 s asked for, so one step uses up the whole time.
    manager.update(3.1f);
    manager.update(0.0f);
    manager.update(0.0f);
    ASSERT_EQ(manager.messages().size(), 2u);
    manager.update(0.0f);
    manager.update(3.1f);
    manager.update(0.0f);
    manager.update(0.0f);
    ASSERT_EQ(manager.messages().front().name, "string_msg_newtalvek_entry");
    // Takes the containing notice out of state 0. It is still in the queue, but it no longer
    // blocks the shorter name.
    manager.update(0.0f);
    ASSERT_NE(manager.messages().front().state, 0);
    manager.addMessage("string_msg_newtalvek", true, 3.0f);
    EXPECT_EQ(queuedNames(manager), (std::vector<std::string>{"string_msg_newtalvek_entry", "string_msg_newtalvek"}));

    manager.setAccepting(false);
    // Not accepting means dropped, not postponed: the queue still holds the same two notices.
    manager.addMessage("string_msg_qsave", false, 3.0f);
    EXPECT_EQ(manager.messages().size(), 2u);
}

TEST(SysMessageManager, DisplayTimeIsStoredInMilliseconds)
{
    const struct {
        float seconds;
        std::int64_t expectedMs;
    } cases[] = {{3.0f, 3000}, {0.8f, 800}, {0.5f, 500}, {0.0f, 3000}, {-2.0f, 3000}, {1.2345f, 1234}};
    for (const auto& c : cases) {
        SysMessageManager manager(nullptr);
        manager.addMessage("string_msg_sys_save", false, c.seconds);
        ASSERT_EQ(manager.messages().size(), 1u);
        EXPECT_EQ(manager.messages().front().remainingMs, c.expectedMs) << c.seconds;
    }
}

// 1 s in steps of 0.25 s: the first update takes no time, the next three take 750 ms and leave
// 250, and the fifth uses up the rest. Closing and dropping take one update each. Time left over
// is not passed on, so the second notice still has its full 1000 ms.
TEST(SysMessageManager, FrontNoticeRunsItsTimeThenTheNextStarts)
{
    SysMessageManager manager(nullptr);
    manager.addMessage("string_msg_qsave", false, 1.0f);
    manager.addMessage("string_msg_qload", false, 1.0f);

    manager.update(0.25f); // starts showing: no time taken yet
    for (int i = 0; i < 3; ++i) {
        manager.update(0.25f);
    }
    EXPECT_EQ(manager.messages().front().remainingMs, 250);
    EXPECT_EQ(manager.messages().front().state, 2);
    manager.update(0.25f); // time is up
    manager.update(0.25f); // closed
    EXPECT_EQ(manager.messages().size(), 2u);
    manager.update(0.25f); // finished and dropped
    ASSERT_EQ(manager.messages().size(), 1u);
    // Only the front advances: the next one is still untouched.
    EXPECT_EQ(manager.messages().front().name, "string_msg_qload");
    EXPECT_EQ(manager.messages().front().state, 0);
    EXPECT_EQ(manager.messages().front().remainingMs, 1000);
}

// Records the events that reach it.
class RecordingBehavior : public tvn::gui::IGuiBehavior {
public:
    void onLoadedMenu(tvn::gui::GuiMenu* /*menu*/) override { events.push_back("loaded"); }
    void onOpenedMenu(tvn::gui::GuiMenu* /*menu*/) override { events.push_back("opened"); }
    void onUnloadedMenu(const orlet::OlQID& name) override
    {
        events.push_back(std::string("unloaded ") + name.c_str());
    }
    // Answers true for 7 alone, so a test can tell a forwarded answer from a fixed one. The call
    // is not recorded, which is why the expected event list has no entry for it.
    bool onFilterInput(tvn::gui::GuiMenu* /*menu*/, std::uint32_t first, std::uint32_t /*second*/) override
    {
        return first == 7;
    }
    void onUnhandledBack() override { events.push_back("back"); }

    std::vector<std::string> events;
};

// The layout is recognised by its menu name: loading "title" is forwarded but does not count as
// loaded, while "sysmessage" sets the state and its unload clears it again.
TEST(SysMessageManager, ForwardsEventsToTheFrameBehaviourAndTracksItsLayout)
{
    SysMessageManager manager(nullptr);
    tvn::gui::GuiMenu message(orlet::OlQID("sysmessage"));
    tvn::gui::GuiMenu title(orlet::OlQID("title"));
    EXPECT_FALSE(manager.onFilterInput(&title, 7, 0)); // no frame behaviour: every action runs

    RecordingBehavior frame;
    manager.setJointBehavior(&frame);
    manager.onLoadedMenu(&title);
    EXPECT_FALSE(manager.isLayoutLoaded());
    manager.onLoadedMenu(&message);
    EXPECT_TRUE(manager.isLayoutLoaded());
    manager.onOpenedMenu(&title);
    EXPECT_TRUE(manager.onFilterInput(&title, 7, 0));
    EXPECT_FALSE(manager.onFilterInput(&title, 8, 0));
    manager.onUnhandledBack();
    manager.onUnloadedMenu(orlet::OlQID("sysmessage"));
    EXPECT_FALSE(manager.isLayoutLoaded());
    EXPECT_EQ(frame.events, (std::vector<std::string>{"loaded", "loaded", "opened", "back", "unloaded sysmessage"}));

    manager.setJointBehavior(nullptr);
    // With no frame behaviour the event ends in the manager, so the recorder stays at five events.
    manager.onUnhandledBack();
    EXPECT_EQ(frame.events.size(), 5u);
}

// create both loads the layout and registers the manager as the GUI's behaviour; destroying the
// manager undoes both. A change to one side needs its match on the other.
TEST(SysMessageManager, OwnsItsResidentLayoutAndTheGlobalBehaviour)
{
    tvn::gui::GuiNodeFactory::createInstance();
    dravel::test::ScopedMemoryFiles files;
    // The manager's "sysmessage.xml" is looked up in the frame folder under the root path, and the
    // layer it names in the layers folder with ".gut" added. Both must be in place before create.
    files.access.files["/gui/frame/sysmessage.xml"] =
        "<MenuFile><menu><hLayer><layer>sysmessage_h</layer></hLayer></menu></MenuFile>";
    files.access.files["/gui/layers/sysmessage_h.gut"] = dravel::test::kPlainLayer;
    dravel::test::ManagerPtr gui = dravel::test::makeInitializedManager();
    gui->setRootPath("/gui", "");

    auto manager = SysMessageManager::create(gui.get());
    ASSERT_NE(gui->findMenu(orlet::OlQID("sysmessage")), nullptr);
    // The load was reported to the manager: it is the GUI's behaviour.
    EXPECT_TRUE(manager->isLayoutLoaded());

    // Drops the only reference, so the manager is destroyed here while the GUI lives on.
    manager.reset();
    EXPECT_EQ(gui->findMenu(orlet::OlQID("sysmessage")), nullptr);
    // The GUI no longer reports to the released manager.
    gui->loadResidentMenu("sysmessage.xml");
    EXPECT_NE(gui->findMenu(orlet::OlQID("sysmessage")), nullptr);
}

} // namespace

namespace dravel::test::sysmessage {
namespace {

using mirel::app::menu::MenuApi;
using mirel::app::menu::MenuSysMessage;
using mirel::app::sysmessage::SysMessageManager;

// One game frame equals one frame of the 10 fps timeline, so the three frames from "in_start" to
// "in_end" take about three game frames.
constexpr float kFrame = 0.1f;

// The notice widget, hidden until a notice shows it, with its text and the
// two animations: "in_start" frames 0-3, "out_start" frames 10-13, at 10 fps.
std::string noticeLayer()
{
    const std::string labels =
        xmlList(kLabelType, {xmlLabel(0, "Play", "in_start"), xmlLabel(3, "Stop", "in_end"),
                             xmlLabel(10, "Play", "out_start"), xmlLabel(13, "Stop", "out_end")});
    // The cases find the widget and its text node by these names. It starts hidden, so finding it
    // visible later proves that the notice showed it.
    return "<Layer><Widgets><WidgetNode><Name>sysmessage</Name><Tag>sysmessage</Tag>"
           "<Size><W>400</W><H>60</H></Size><IsVisible>false</IsVisible><Children>"
           "<TextNode><Name>txt_sys</Name><Children/></TextNode></Children>" +
           xmlTimeLine({labels}, "10") + "</WidgetNode></Widgets></Layer>";
}

// The manager over a GUI whose root holds the notice layout.
class SysMessage : public ::testing::Test {
protected:
    // Leaves the manager to each case, because one of them needs it to exist before its layout is
    // loaded.
    void SetUp() override
    {
        files_.access.files["/gui/frame/sysmessage.xml"] =
            "<MenuFile><menu><hLayer><layer>sysmessage_h</layer></hLayer></menu></MenuFile>";
        files_.access.files["/gui/layers/sysmessage_h.gut"] = noticeLayer();
        gui_ = makeInitializedManager();
        gui_->setRootPath("/gui", "");
    }
    // The manager goes first, since its destruction unloads the layout and unregisters it from a
    // GUI that must still be there.
    void TearDown() override
    {
        manager_.reset();
        gui_.reset();
    }

    // One game frame: the notice step, then the GUI's update.
    void frame()
    {
        manager_->update(kFrame);
        gui_->update(kFrame);
    }
    tvn::gui::GuiMenu* layout() const { return gui_->findMenu(orlet::OlQID("sysmessage")); }
    tvn::gui::GuiNode* widget() const { return manager_->messageMenu().findChild("sysmessage"); }
    // Asks isPlaying first, so an animation that has ended reads as empty whatever label the
    // timeline still reports. The layout has to be loaded before this is called.
    std::string playing() const
    {
        const tvn::gui::NodeTimeLine* timeline = widget()->getTimeLine();
        return timeline->isPlaying() ? timeline->getCurrentLabel().c_str() : "";
    }
    // -1 stands for an empty queue, because 0 is already the state of a notice that waits.
    int frontState() const { return manager_->messages().empty() ? -1 : manager_->messages().front().state; }

    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr gui_;
    std::shared_ptr<SysMessageManager> manager_;
};

TEST_F(SysMessage, NoticeShowsItsTextAndClosesInTheFrameItsOutAnimationEnds)
{
    manager_ = SysMessageManager::create(gui_.get());
    ASSERT_TRUE(manager_->isLayoutLoaded());
    manager_->addMessage("string_msg_qsave", false, 1.0f);
    manager_->addMessage("string_msg_qload", false, 1.0f);

    frame();
    // No UISTRING row of that name: the name itself is the text.
    EXPECT_EQ(MenuApi::findTextNode(widget(), "txt_sys")->getText(), "string_msg_qsave");
    EXPECT_TRUE(widget()->isVisible());
    EXPECT_EQ(playing(), "in_start");
    ASSERT_TRUE(layout()->isOpen());

    // The end of "in_start" changes nothing: the notice shows its time.
    int shownFrames = 0;
    // At 0.1 s a frame, 1 s takes ten frames, and the starting frame above took none of it.
    // "in_start" is over long before that, so the open check also covers the frames after it. The
    // limit of 30 ends the loop if the state gets stuck.
    while (frontState() == 1 || frontState() == 2) {
        frame();
        ASSERT_LT(++shownFrames, 30);
        EXPECT_TRUE(layout()->isOpen());
    }
    EXPECT_GE(shownFrames, 10);
    ASSERT_EQ(frontState(), 3);
    // State 3 means the time is up but nothing has moved yet; the next step starts "out_start" and
    // enters state 4.
    frame();
    EXPECT_EQ(frontState(), 4);
    EXPECT_EQ(playing(), "out_start");

    int closingFrames = 0;
    while (playing() == "out_start") {
        // Checked before each frame, so the layout is known to be open until the frame in which
        // the animation ends. The check after the loop then pins the closing to that same frame.
        EXPECT_TRUE(layout()->isOpen());
        frame();
        ASSERT_LT(++closingFrames, 10);
    }
    EXPECT_FALSE(layout()->isOpen()) << "closed in the frame its out animation ended";
    EXPECT_TRUE(manager_->messageMenu().hasFlag(MenuSysMessage::kClosedSeen));

    // The manager runs before the GUI in a frame, so it reacts to the closing one frame later:
    // state 5 now, and the drop in the frame after.
    frame();
    EXPECT_EQ(frontState(), 5);
    frame(); // finished and popped
    ASSERT_EQ(manager_->messages().size(), 1u);
    EXPECT_EQ(frontState(), 0) << "the next notice starts a frame later";
    frame();
    EXPECT_EQ(MenuApi::findTextNode(widget(), "txt_sys")->getText(), "string_msg_qload");
    EXPECT_TRUE(layout()->isOpen());
}

// Uniqueness looks at waiting notices only. Once the first is showing, one more of the same name
// gets in, and that one, still in state 0, blocks the next.
TEST_F(SysMessage, UniqueDroppedUntilShown)
{
    manager_ = SysMessageManager::create(gui_.get());
    manager_->addMessage("string_msg_newtalvek", true, 3.0f);
    manager_->addMessage("string_msg_newtalvek", true, 3.0f);
    manager_->addMessage("string_msg_newtal", true, 3.0f); // contained in the queued name
    ASSERT_EQ(manager_->messages().size(), 1u);

    frame();
    ASSERT_NE(frontState(), 0);
    ASSERT_TRUE(layout()->isOpen());
    manager_->addMessage("string_msg_newtalvek", true, 3.0f);
    manager_->addMessage("string_msg_newtalvek", true, 3.0f);
    EXPECT_EQ(manager_->messages().size(), 2u) << "one again once the first is showing, not two";
}

TEST_F(SysMessage, NoticeQueuedBeforeTheLayoutLoadsFinishesAfterItsTime)
{
    // Built directly instead of through create, so the layout is not loaded. The manager is
    // registered by hand, because otherwise the later load would not be reported to it.
    manager_ = std::make_shared<SysMessageManager>(gui_.get());
    gui_->setBehavior(manager_.get());
    manager_->addMessage("string_msg_autosave", false, 0.5f);
    frame();
    EXPECT_EQ(frontState(), 2) << "counts down unseen";

    // The layout arrives while it counts down; nothing of it was shown.
    gui_->loadResidentMenu("sysmessage.xml");
    ASSERT_TRUE(manager_->isLayoutLoaded());
    // The 0.5 s need five more frames, and closing and dropping two, so ten are enough. The layout
    // was never opened for this notice, so a manager that waited for it to close would keep the
    // notice in the queue.
    for (int i = 0; i < 10 && !manager_->messages().empty(); ++i) {
        frame();
    }
    EXPECT_TRUE(manager_->messages().empty());
    EXPECT_FALSE(layout()->isOpen());
}

} // namespace
} // namespace dravel::test::sysmessage
