#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../../../tvngui/GutTestFiles.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiMenu.h"
#include "../../../../tvngui/src/node/GuiNodeFactory.h"

namespace {

using mirel::app::sysmessage::SysMessageManager;

std::vector<std::string> queuedNames(const SysMessageManager& manager)
{
    std::vector<std::string> names;
    for (const auto& message : manager.messages()) {
        names.push_back(message.name);
    }
    return names;
}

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
    manager.update(3.1f);
    manager.update(0.0f);
    manager.update(0.0f);
    ASSERT_EQ(manager.messages().size(), 2u);
    manager.update(0.0f);
    manager.update(3.1f);
    manager.update(0.0f);
    manager.update(0.0f);
    ASSERT_EQ(manager.messages().front().name, "string_msg_newtalvek_entry");
    manager.update(0.0f);
    ASSERT_NE(manager.messages().front().state, 0);
    manager.addMessage("string_msg_newtalvek", true, 3.0f);
    EXPECT_EQ(queuedNames(manager), (std::vector<std::string>{"string_msg_newtalvek_entry", "string_msg_newtalvek"}));

    manager.setAccepting(false);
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
    bool onFilterInput(tvn::gui::GuiMenu* /*menu*/, std::uint32_t first, std::uint32_t /*second*/) override
    {
        return first == 7;
    }
    void onUnhandledBack() override { events.push_back("back"); }

    std::vector<std::string> events;
};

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
    manager.onUnhandledBack();
    EXPECT_EQ(frame.events.size(), 5u);
}

TEST(SysMessageManager, OwnsItsResidentLayoutAndTheGlobalBehaviour)
{
    tvn::gui::GuiNodeFactory::createInstance();
    dravel::test::ScopedMemoryFiles files;
    files.access.files["/gui/frame/sysmessage.xml"] =
        "<MenuFile><menu><hLayer><layer>sysmessage_h</layer></hLayer></menu></MenuFile>";
    files.access.files["/gui/layers/sysmessage_h.gut"] = dravel::test::kPlainLayer;
    dravel::test::ManagerPtr gui = dravel::test::makeInitializedManager();
    gui->setRootPath("/gui", "");

    auto manager = SysMessageManager::create(gui.get());
    ASSERT_NE(gui->findMenu(orlet::OlQID("sysmessage")), nullptr);
    // The load was reported to the manager: it is the GUI's behaviour.
    EXPECT_TRUE(manager->isLayoutLoaded());

    manager.reset();
    EXPECT_EQ(gui->findMenu(orlet::OlQID("sysmessage")), nullptr);
    // The GUI no longer reports to the released manager.
    gui->loadResidentMenu("sysmessage.xml");
    EXPECT_NE(gui->findMenu(orlet::OlQID("sysmessage")), nullptr);
}

} // namespace
