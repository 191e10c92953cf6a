/*
 * Starts a real game application over a test root frame and counts the entries in the root's
 * listener maps before and after it leaves. The root has to be the main-frame instance before the
 * start, since the application registers with it there. Twelve maps gain one entry each at the
 * start and are empty again after the leave step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TempDir.h"
#include "TestRootFrame.h"
#include "game/app/Application.h"

namespace dravel {
namespace {

using fw::frame::MainFrameLocal;

// The application listens to the root frame's HID events while it runs and
// leaves nothing behind when it goes.
TEST(ApplicationListeners, AddedAtStartAndRemovedAtLeave)
{
    test::TempDir dir;
    auto root = test::makeRootFrame(dir.file(""), dir.file(""));
    fw::frame::setMainFrameInstance(root.get());
    auto& maps = root->inputListeners_;
    {
        game::Application app;
        app.onStart();
        for (const std::size_t size :
             {maps.touchBegin.size(), maps.touchEnd.size(), maps.touchCancel.size(), maps.touchMove.size(),
              maps.cursorMove.size(), maps.scroll.size(), maps.cursorEnter.size(), maps.cursorLeave.size(),
              maps.keyDown.size(), maps.keyUp.size(), maps.character.size(), maps.configReloaded.size()}) {
            EXPECT_EQ(size, 1u);
        }
        EXPECT_TRUE(maps.middleDown.empty());
        bool reloadRunsWhilePaused = false;
        // The flag starts false, so an empty band fails the check as well. A set flag means a
        // reload is heard even while the game is paused.
        maps.configReloaded.forEach(fw::frame::ListenerBand::BeforeFrames, [&](const auto& entry) {
            reloadRunsWhilePaused = entry.whilePaused;
            return true;
        });
        EXPECT_TRUE(reloadRunsWhilePaused);

        app.pollLeave();
        for (const bool empty :
             {maps.touchBegin.empty(), maps.touchEnd.empty(), maps.touchCancel.empty(), maps.touchMove.empty(),
              maps.cursorMove.empty(), maps.scroll.empty(), maps.cursorEnter.empty(), maps.cursorLeave.empty(),
              maps.keyDown.empty(), maps.keyUp.empty(), maps.character.empty(), maps.configReloaded.empty()}) {
            EXPECT_TRUE(empty);
        }
    }
    fw::frame::setMainFrameInstance(nullptr);
}

} // namespace
} // namespace dravel
