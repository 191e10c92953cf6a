// The GUI system's frame: the host's input handed to every manager, the
// update pass that silences the managers after the one that took the input
// and lets only one show the focus cursor, and the late queue it runs last.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "GuiSystemTestSupport.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/input/GuiFocusManager.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/TouchRecord.h"

namespace tvn::gui::test {
namespace {

using Words = std::array<std::uint32_t, 5>;

Words handedMasks(const GuiTouchManager& touches)
{
    return {touches.getHeldMask(), touches.getTriggerMask(), touches.getReleaseMask(), touches.getRepeatMask(),
            touches.getFifthMask()};
}

void handOverInput(GuiSystem& system)
{
    system.setKeyOn(0x1);
    system.setKeyTrigger(0x2);
    system.setKeyRelease(0x4);
    system.setKeyRepeat(0x8);
    system.setKeyExtra(0x10);
    system.setStickA(30, -40);
    system.setStickB(-50, 60);
    system.setTouchCodeA(65);
}

TEST_F(GuiSystemTest, InputHandOverReachesEveryTouchManager)
{
    GuiManager* managers[] = {system_->createGuiManager(), system_->createGuiManager()};
    handOverInput(*system_);
    const TouchEvent touches[] = {{10, 20, 1, TouchType::Began}, {0, 0, 0, TouchType::Pointer}};
    system_->setTouch(touches, 2);
    system_->setTouchValue(-1.5f);
    system_->setTouchCodeB(66);
    system_->setTouchCodeC(0x3042);
    system_->setTouchCodeD(1);
    system_->setTouchCodeD(2);
    system_->setPointerMode(true);
    EXPECT_TRUE(system_->isPointerMode());
    for (GuiManager* manager : managers) {
        GuiTouchManager& t = *manager->getTouchManager();
        EXPECT_EQ(handedMasks(t), (Words{0x1, 0x2, 0x4, 0x8, 0x10}));
        EXPECT_EQ(t.getScrollX(), 30) << "the second stick scrolls";
        EXPECT_EQ(t.getScrollY(), -40);
        EXPECT_EQ(t.getAuxX(), -50);
        EXPECT_EQ(t.getAuxY(), 60);
        EXPECT_EQ(t.getWheel(), -1.5f);
        EXPECT_EQ(t.getKeyUp(), 66);
        EXPECT_EQ(t.getHeldKey(), -1) << "the key went up";
        // The touch is tracked from the next update on.
        t.update(0.016f);
        ASSERT_EQ(t.getTouchCount(), 1);
        EXPECT_EQ(t.getTouch(0)->x, 10);
        EXPECT_EQ(t.getTouch(0)->flags, 1);
    }
}

TEST(GuiSystem, InputTakenSilencesLaterManagers)
{
    // Whoever takes the input, the managers before it and the taker itself
    // keep theirs; every later one loses the keys, the four masks and the
    // sticks, but keeps the fifth mask. The held key and the raw fifth mask
    // outlast the managers' end of frame, so they show it afterwards.
    for (int taker = 0; taker < 3; ++taker) {
        SCOPED_TRACE(taker);
        GuiSystem& system = *GuiSystem::getInstance(0);
        system.setFontWorkerCount(0);
        std::vector<GuiManager*> managers;
        for (int i = 0; i < 3; ++i) {
            managers.push_back(system.createGuiManager());
        }
        // An input block makes the manager report the input as taken.
        managers[static_cast<std::size_t>(taker)]->setInputBlock(true);
        handOverInput(system);
        system.update(0.016f);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const GuiTouchManager& t = *managers[static_cast<std::size_t>(i)]->getTouchManager();
            const bool later = i > taker;
            EXPECT_EQ(t.getHeldKey(), later ? -1 : 65);
            EXPECT_EQ(t.getFifthMask(), 0x10u);
        }
        GuiSystem::destroyInstance();
    }
}

TEST_F(GuiSystemTest, TheFirstManagerWithAFocusTargetOwnsTheCursor)
{
    system_->setCursor(std::make_shared<FadeRecordingCursor>());
    std::vector<GuiFocusManager*> focus;
    std::vector<std::unique_ptr<tvn::gui::GuiWidget>> widgets;
    std::vector<std::unique_ptr<tvn::gui::CollisionNode>> nodes;
    for (int i = 0; i < 3; ++i) {
        tvn::gui::GuiManager* manager = system_->createGuiManager();
        focus.push_back(manager->getFocusManager());
        if (i == 0) {
            continue; // the first has nothing to focus
        }
        widgets.push_back(std::make_unique<tvn::gui::GuiWidget>(orlet::OlQID("layer"), "layer"));
        widgets.back()->setManager(manager);
        widgets.back()->setShown(true);
        nodes.push_back(std::make_unique<tvn::gui::CollisionNode>(widgets.back().get(), nullptr));
        focus.back()->addSystemCollision(nodes.back().get());
    }
    system_->update(0.016f);
    EXPECT_FALSE(focus[0]->isSuspended());
    EXPECT_FALSE(focus[1]->isSuspended());
    EXPECT_TRUE(focus[2]->isSuspended());
    EXPECT_EQ(focus[2]->getFlags().cursorActive, 1);
    nodes.clear();
}

TEST_F(GuiSystemTest, WithoutManagersUpdateOnlyRunsTheLateQueue)
{
    std::uint32_t key = 0;
    bool ran = false;
    std::thread worker([&] { key = system_->postTask(1, [&ran] { ran = true; }); });
    worker.join();
    EXPECT_GE(key, 0x40000001u);
    EXPECT_FALSE(system_->isTaskDone(1, key));
    system_->runPendingTasks(); // queue 0 only
    EXPECT_FALSE(ran);
    system_->update(0.016f);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(system_->isTaskDone(1, key));
    EXPECT_TRUE(system_->getActiveMenus().empty());
    EXPECT_FALSE(system_->isTransitionRunning());
}

} // namespace
} // namespace tvn::gui::test
