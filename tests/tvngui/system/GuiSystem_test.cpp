// The GUI system's life (singleton, what it installs and tears down), the
// settings it keeps for managers made later against those it only passes
// on, its listeners and the web view it forwards to.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../GutTestFiles.h"
#include "../manager/GuiManagerTestSeam.h"
#include "../../../tvngui/src/system/GuiSystem_local.h"
#include "GuiSystemTestSupport.h"
#include "../../../tvngui/src/input/GuiCollisionList.h"
#include "../../../tvngui/src/file/GuiFileAccess.h"
#include "../webview/RecordingWebViewWindow.h"
#include "tvn/gui/WebViewHost.h"

namespace tvn::gui::test {
namespace {

// Uses no fixture, because it must start with no system in place and make and destroy the instance
// itself.
TEST(GuiSystemLife, LivesFromGetInstanceUntilDestroyInstance)
{
    ASSERT_EQ(GuiSystem::instance(), nullptr);
    GuiSystem* system = GuiSystem::getInstance(0);
    // With an instance already in place, the argument makes no second system: 4 here gives the
    // same pointer as 0 did above.
    EXPECT_EQ(GuiSystem::getInstance(4), system);
    EXPECT_EQ(IGuiSystem::getSingleton(), system);
    EXPECT_EQ(detail::frameworkSystem(), system);
    EXPECT_NE(WebViewHost::getInstance(), nullptr);

    // Handed over by address, so it has to live until the system is destroyed below.
    dravel::test::MemoryFileAccess files;
    system->setFileAccess(&files);
    system->setFontWorkerCount(0);
    system->createGuiManager();
    // A mark for the end of the test: the next instance must read 0 here, not 41.
    system->setUserValue1(41);
    bool ran = false;
    // The post has to come from another thread, because on the GUI thread it would run at once and
    // leave nothing queued. Joining first makes sure the task is in the queue before it is
    // checked.
    std::thread worker([&] { system->postTask(0, [&] { ran = true; }); });
    worker.join();
    ASSERT_TRUE(system->hasPendingTasks(0));

    // Opened just before the destroy, so that the entries come from this teardown alone.
    dravel::test::ScopedTeardownLog teardown;
    GuiSystem::destroyInstance();
    // The manager was terminated, queued tasks were dropped unrun, and
    // nothing the system installed outlives it.
    EXPECT_NE(std::find(teardown.entries.begin(), teardown.entries.end(), "GuiFocusManager"), teardown.entries.end());
    EXPECT_FALSE(ran);
    EXPECT_EQ(GuiSystem::instance(), nullptr);
    EXPECT_EQ(IGuiSystem::getSingleton(), nullptr);
    EXPECT_EQ(detail::frameworkSystem(), nullptr);
    EXPECT_EQ(WebViewHost::getInstance(), nullptr);
    // Only the addresses are compared: get returns a reference even with no system alive, and it
    // must no longer be the local access.
    EXPECT_NE(&GuiFileAccess::get(), &files);

    GuiSystem* again = GuiSystem::getInstance(0);
    EXPECT_EQ(again->getUserValue1(), 0);
    GuiSystem::destroyInstance();
    GuiSystem::destroyInstance(); // nothing left to destroy
}

TEST_F(GuiSystemTest, DestroyGuiManagerTerminatesItAndClearsThePointer)
{
    GuiManager* first = system_->createGuiManager();
    GuiManager* second = system_->createGuiManager();
    {
        // The inner scope closes the log before TearDown destroys the second manager. A count of
        // exactly 1 therefore means that the first was terminated and the second left alone.
        dravel::test::ScopedTeardownLog teardown;
        system_->destroyGuiManager(first);
        EXPECT_EQ(std::count(teardown.entries.begin(), teardown.entries.end(), "GuiFocusManager"), 1);
    }
    // The call takes the pointer by reference and sets the caller's variable to null.
    EXPECT_EQ(first, nullptr);
    // Only the remaining manager is reached now (a stale entry would be a
    // use after free).
    system_->setPadType(4);
    EXPECT_EQ(second->getPadType(), 4);
}

// A setting given to the system either reaches every manager and is kept
// for those made later, or reaches only the managers there are.
TEST(GuiSystemSettings, StoredSettingsReachLaterManagersOthersOnlyCurrentOnes)
{
    const auto cursor = std::make_shared<FadeRecordingCursor>();
    // Taken from a manager made apart from the system. The two swap cases only ask whether the bit
    // differs from this one, so they don't depend on which bit it is.
    const std::uint32_t plainDecideBit = dravel::test::makeInitializedManager()->getDecideButtonBit();
    // One row of the table: apply gives the system the setting, reached asks one manager whether
    // it has it, and stored is the answer expected from a manager made afterwards. For a row with
    // stored false, reached must be false on a fresh manager, or the row can't pass.
    struct Case {
        const char* name;
        bool stored;
        std::function<void(GuiSystem&)> apply;
        std::function<bool(GuiManager&)> reached;
    };
    const Case cases[] = {
        {"colour matrix mode", true, [](GuiSystem& s) { s.setColorMatrixMode(2); },
         [](GuiManager& m) { return m.getColorMatrixMode() == 2; }},
        {"button swap", true, [](GuiSystem& s) { s.setButtonSwap(true); },
         [&](GuiManager& m) { return m.getDecideButtonBit() != plainDecideBit; }},
        {"cursor", true, [&](GuiSystem& s) { s.setCursor(cursor); },
         [&](GuiManager& m) { return m.getCursor() == cursor; }},
        {"mouse cursor inactive", true,
         [&](GuiSystem& s) {
             // The check also requires a cursor, so that a manager without one can't pass as
             // merely inactive.
             s.setCursor(cursor);
             s.setMouseCursorActive(false);
         },
         [](GuiManager& m) { return m.getCursor() != nullptr && !m.isCursorActive(); }},
        {"debug draw", true, [](GuiSystem& s) { s.setDebugDrawEnabled(true); },
         [](GuiManager& m) { return m.isDebugDrawEnabled(); }},
        {"debug option 2", true, [](GuiSystem& s) { s.setDebugOption2(true); },
         [](GuiManager& m) { return m.getDebugOption2(); }},
        {"switch preset 1", true, [](GuiSystem& s) { s.setSwitchPreset(1); },
         [](GuiManager& m) { return m.getPadFocusNavigation() && m.isKeyShortcutsEnabled(); }},
        {"blackout suppressed", true, [](GuiSystem& s) { s.setBlackoutSuppressed(true); },
         [](GuiManager& m) {
             // A settling manager holds its drawing back unless suppression is on.
             GuiManagerTestSeam(m).settle() = true;
             // The check changes the manager it asks. That is harmless here, as each manager is
             // asked once and then goes with its system.
             return !m.isDrawSuppressed(true);
         }},
        {"pad type", false, [](GuiSystem& s) { s.setPadType(3); }, [](GuiManager& m) { return m.getPadType() == 3; }},
        {"decide/cancel swap", false, [](GuiSystem& s) { s.setDecideCancelSwap(true); },
         [&](GuiManager& m) { return m.getDecideButtonBit() != plainDecideBit; }},
        {"blackout hold", false, [](GuiSystem& s) { s.setBlackoutHold(true); },
         [](GuiManager& m) { return m.isDrawSuppressed(false); }},
        {"touch accept", false, [](GuiSystem& s) { s.setSystemCollisionOrder(false); },
         [](GuiManager& m) { return m.getSystemCollisions()->getAcceptSign() == -1; }},
        {"preview mode", false, [](GuiSystem& s) { s.setPreviewMode(true); },
         [](GuiManager& m) { return m.isPreviewMode() && GuiManagerTestSeam(m).layerLoading(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own system, otherwise a stored setting would carry over into the
        // cases after it.
        GuiSystem& system = *GuiSystem::getInstance(0);
        system.setFontWorkerCount(0);
        GuiManager* first = system.createGuiManager();
        GuiManager* second = system.createGuiManager();
        // The order matters: two managers exist before the setting is given and the third is made
        // after it. With pad type 3, the first two must report 3 and the later one must not.
        c.apply(system);
        EXPECT_TRUE(c.reached(*first));
        EXPECT_TRUE(c.reached(*second));
        GuiManager* later = system.createGuiManager();
        EXPECT_EQ(c.reached(*later), c.stored);
        // The checks above are EXPECTs, so a failed one still gets here. Returning early would
        // leave the instance alive for the next test, and the life test asserts that there is
        // none.
        GuiSystem::destroyInstance();
    }
}

TEST_F(GuiSystemTest, ActiveManagerIsTheOneNamedOrEveryOneForNull)
{
    GuiManager* first = system_->createGuiManager();
    GuiManager* second = system_->createGuiManager();
    // Naming one manager first switches the other off, which gives the null call below something
    // to undo.
    system_->setActiveManager(second);
    EXPECT_FALSE(first->isActive());
    EXPECT_TRUE(second->isActive());
    system_->setActiveManager(nullptr);
    EXPECT_TRUE(first->isActive());
    EXPECT_TRUE(second->isActive());
}

TEST_F(GuiSystemTest, StartBlackoutHoldsEveryManagersDrawing)
{
    GuiManager* managers[] = {system_->createGuiManager(), system_->createGuiManager()};
    system_->startBlackout();
    for (GuiManager* manager : managers) {
        EXPECT_TRUE(GuiManagerTestSeam(*manager).settle());
        // With blackout suppression on, the same question gets the answer false from a settling
        // manager, as the settings table checks; here it is off.
        EXPECT_TRUE(manager->isDrawSuppressed(true));
    }
}

TEST_F(GuiSystemTest, ListenersHearEventsInOrderAndLeaveByIndex)
{
    std::vector<std::string> heard;
    const auto listener = [&heard](std::string name) {
        // The name is captured by value because the parameter ends when the outer lambda returns.
        return [&heard, name](const GuiSystemEvent& event) { heard.push_back(name + std::to_string(event.kind)); };
    };
    EXPECT_EQ(system_->addListener(listener("a")), 0);
    EXPECT_EQ(system_->addListener(listener("b")), 1);
    EXPECT_EQ(system_->addListener(listener("c")), 2);
    system_->notifyListeners({0, nullptr});
    EXPECT_EQ(heard, (std::vector<std::string>{"a0", "b0", "c0"}));

    // Removing shifts the later indexes down: "c" is now at 1.
    system_->removeListener(0);
    // The list goes from a, b, c to b, c and then to b. Were the indexes fixed, this call would
    // remove "b" and leave "c".
    system_->removeListener(1);
    // Indexes outside the list, past the end or negative, remove nothing.
    system_->removeListener(5);
    system_->removeListener(-1);
    heard.clear();
    // A different kind from the first round, so "b1" can only come from this call.
    system_->notifyListeners({1, nullptr});
    EXPECT_EQ(heard, (std::vector<std::string>{"b1"}));
}

// The system hands the page, its headers and scripts to its web-view host,
// pumps the host's window every update and ends an open page when it goes.
TEST(GuiSystemWebView, ForwardsToTheHostWindow)
{
    // Declared ahead of the system because the callback writes here even while the system is being
    // destroyed.
    std::vector<std::pair<int, std::string>> events;
    const auto callback = [&events](int event, const std::string& text) { events.emplace_back(event, text); };
    RecordedWindows record;
    // In place before the page is opened, so that the host's window is the recording one; the
    // record is declared first and so outlives it.
    ScopedRecordingWindows windows(record);
    GuiSystem* system = GuiSystem::getInstance(0);
    system->setFontWorkerCount(0);

    system->openWebView("https://one.example/", callback, true, true, true, "title", "body", 1, {{"k", "v"}});
    EXPECT_EQ(record.urls, std::vector<std::string>{"https://one.example/"});
    EXPECT_EQ(record.headers, (IWebViewWindow::Headers{{"k", "v"}}));
    system->runWebViewScript("go()");
    EXPECT_EQ(record.scripts, std::vector<std::string>{"go()"});
    system->update(0.0f);
    // One update gives one pump; opening the page and running the script added none.
    EXPECT_EQ(record.pumps, 1);
    EXPECT_EQ(system->getWebViewResult(), "");
    EXPECT_FALSE(system->hasWebViewBridge());

    // Plays the window's part by reporting a title through the handler it was given; the callback
    // receives it as event 2.
    record.events->onEvent(WebViewEventHandler::kDispatchTitleChange, "One");
    system->closeWebView();
    // The second close finds no open page and must not send another event 4.
    system->closeWebView();
    EXPECT_EQ(events, (std::vector<std::pair<int, std::string>>{{2, "One"}, {4, ""}}));

    // A page still open when the system goes hears its close too.
    events.clear();
    // Left open on purpose: the only event expected is the 4 that destroyInstance causes.
    system->openWebView("https://three.example/", callback, false, false, false, {}, {}, 0, {});
    GuiSystem::destroyInstance();
    EXPECT_EQ(events, (std::vector<std::pair<int, std::string>>{{4, ""}}));
}

} // namespace
} // namespace tvn::gui::test
