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
#include "tvn/gui/GuiFocusManager.h"
#include "tvn/gui/GuiTouchManager.h"

namespace tvn::gui::test {
namespace {

using Words = std::array<std::uint32_t, 5>;

Words keyWords(const GuiTouchManager& touches)
{
    return {touches.getKeyOn(), touches.getKeyTrigger(), touches.getKeyRelease(), touches.getKeyRepeat(),
            touches.getKeyExtra()};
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
}

TEST_F(GuiSystemTest, InputHandOverReachesEveryTouchManager)
{
    GuiManager* managers[] = {system_->createGuiManager(), system_->createGuiManager()};
    handOverInput(*system_);
    const GuiTouch touches[] = {{1, 10.0f, 20.0f}, {2, 30.0f, 40.0f}};
    system_->setTouch(touches, 2);
    system_->setTouchValue(-1.5f);
    system_->setTouchCodeB(66);
    system_->setTouchCodeA(65); // a new first code makes the second stale
    system_->setTouchCodeC(0x3042);
    system_->setTouchCodeD(1);
    system_->setTouchCodeD(2);
    system_->setPointerMode(true);
    for (GuiManager* manager : managers) {
        const GuiTouchManager& t = *manager->getTouchManager();
        EXPECT_EQ(keyWords(t), (Words{0x1, 0x2, 0x4, 0x8, 0x10}));
        EXPECT_EQ(t.getStickA(), (std::array<std::int32_t, 2>{30, -40}));
        EXPECT_EQ(t.getStickB(), (std::array<std::int32_t, 2>{-50, 60}));
        ASSERT_EQ(t.getTouchCount(), 2);
        EXPECT_EQ(t.getTouch(1)->x, 30.0f);
        EXPECT_EQ(t.getInputValue(), -1.5f);
        EXPECT_EQ(t.getCodeA(), 65);
        EXPECT_EQ(t.getCodeB(), -1);
        EXPECT_EQ(t.getCodeC(), 0x3042);
        EXPECT_EQ(t.getCodeD(), 2);
        EXPECT_EQ(t.getPreviousCodeD(), 1);
        EXPECT_TRUE(t.getPointerMode());
        EXPECT_TRUE(t.isHoverUpdateRequested());
    }
}

TEST(GuiSystem, InputTakenSilencesLaterManagers)
{
    // Whoever takes the input, the managers before it and the taker itself
    // keep theirs; every later one loses hover, the four masked words and
    // the sticks, but keeps the extra word.
    const Words kept{0x1, 0x2, 0x4, 0x8, 0x10};
    const Words silenced{0, 0, 0, 0, 0x10};
    for (int taker = 0; taker < 3; ++taker) {
        SCOPED_TRACE(taker);
        GuiSystem& system = *GuiSystem::getInstance(0);
        system.setFontWorkerCount(0);
        std::vector<GuiManager*> managers;
        for (int i = 0; i < 3; ++i) {
            managers.push_back(system.createGuiManager());
            managers.back()->getTouchManager()->setHoverCode(7);
        }
        // An input block makes the manager report the input as taken.
        managers[static_cast<std::size_t>(taker)]->setInputBlock(true);
        handOverInput(system);
        system.update(0.016f);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const GuiTouchManager& t = *managers[static_cast<std::size_t>(i)]->getTouchManager();
            const bool later = i > taker;
            EXPECT_EQ(keyWords(t), later ? silenced : kept);
            EXPECT_EQ(t.getHoverCode(), later ? -1 : 7);
            EXPECT_EQ(t.getStickA(),
                      (later ? std::array<std::int32_t, 2>{0, 0} : std::array<std::int32_t, 2>{30, -40}));
            EXPECT_EQ(t.getStickB(),
                      (later ? std::array<std::int32_t, 2>{0, 0} : std::array<std::int32_t, 2>{-50, 60}));
        }
        GuiSystem::destroyInstance();
    }
}

TEST_F(GuiSystemTest, OnlyTheFirstManagerThatCanShowsTheFocusCursor)
{
    system_->setCursor(std::make_shared<FadeRecordingCursor>());
    std::vector<GuiFocusManager*> focus;
    for (int i = 0; i < 3; ++i) {
        focus.push_back(system_->createGuiManager()->getFocusManager());
    }
    // The first manager does not want the focus cursor; the second keeps its
    // position, which the third is told.
    focus[0]->setFocusCursorFlag(false);
    focus[1]->setKeepsCursorPosition(true);
    system_->update(0.016f);
    EXPECT_FALSE(focus[0]->isCursorShown());
    EXPECT_TRUE(focus[1]->isCursorShown());
    EXPECT_FALSE(focus[2]->isCursorShown());
    EXPECT_FALSE(focus[1]->wasCursorKeptBefore());
    EXPECT_TRUE(focus[2]->wasCursorKeptBefore());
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
