// What follows from the screen geometry: the resolution level with its
// hysteresis and override, the two-phase screen change (settle, orientation
// fade, cursor), and setup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../manager/GuiManagerTestSeam.h"
#include "../manager/ManagerTestSupport.h"
#include "NullGuiCursor.h"
#include "tvn/gui/GuiCursor.h"
#include "tvn/gui/GuiTransitionManager.h"

namespace {

using dravel::test::makeInitializedManager;
using dravel::test::makeMenu;
using dravel::test::ManagerPtr;
using dravel::test::MenuRef;
using dravel::test::runFrames;
using dravel::test::ScopedMemoryFiles;
using tvn::gui::GuiManager;
using tvn::gui::GuiManagerTestSeam;
using Array = GuiManagerTestSeam::Array;

// Frame counts in the tests below follow from this step: 0.1 s is six frames, 0.2 s is twelve.
constexpr float kFrameStep = 1.0f / 60.0f;

// Keeps what the manager hands the cursor about the screen.
class ScreenCursor : public dravel::test::NullGuiCursor {
public:
    // One string per call in the order received, so a single comparison checks the values and the
    // order of size before scale.
    std::vector<std::string> calls;
    bool isVisible() const override { return false; }
    void onResolution(std::int32_t width, std::int32_t height) override
    {
        calls.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
    }
    // std::to_string prints a float with six decimals ("scale 1.000000"), so an expected text has
    // to be built with the same function.
    void setScale(float scale) override { calls.push_back("scale " + std::to_string(scale)); }
};

// A single manager runs through the steps, so the order of the rows is part of the test. 1408x1056
// (1408 / 1280 = 1.1) appears twice: after 1.3 it keeps level 2, after 0.9 it keeps level 1. Both
// ends of the band do decide: 1.25 takes level 4 down to 2, and 1.0 then takes 2 down to 1.
TEST(GuiResolution, LevelKeepsItsValueBetweenOneAndOneQuarter)
{
    GuiManager manager;
    struct Step {
        std::int32_t width;
        std::int32_t height;
        std::int32_t level;
    };
    // Scales 1.0, 1.3, 1.1 (kept), 0.9, 1.1 (kept), 2.0, 1.25, and a tall
    // screen measured against the portrait design.
    const Step steps[] = {{1280, 960, 1},  {1664, 1248, 2}, {1408, 1056, 2}, {1152, 864, 1}, {1408, 1056, 1},
                          {2560, 1920, 4}, {1600, 1200, 2}, {960, 1280, 1},  {1920, 2560, 4}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        manager.setScreenSize(s.width, s.height, 0, 0);
        EXPECT_EQ(manager.updateResolutionLevel(false), s.level);
        EXPECT_EQ(manager.getResolutionLevel(), s.level);
    }

    // At scale 1.0 the measured level is 1, so a result of 2 can only come from the override, and
    // it has to survive a later update as well. Setting 0 drops the override and returns the
    // measured level again.
    manager.setScreenSize(1280, 960, 0, 0);
    EXPECT_EQ(manager.setResolutionLevel(2), 2) << "the override wins";
    EXPECT_EQ(manager.updateResolutionLevel(false), 2);
    EXPECT_EQ(manager.setResolutionLevel(0), 1) << "below 1 is no override";
}

TEST(GuiResolution, TextureLevelReloadsOnlyOnChange)
{
    ManagerPtr manager = makeInitializedManager();
    GuiManagerTestSeam seam(*manager);
    // The reload is asked for, but the level is 0 already, so nothing is queued. The next two
    // calls separate the other conditions: 0 to 1 without the flag stays quiet, 1 to 2 with it
    // queues a reload.
    manager->setTextureLevelWithReload(0, true);
    EXPECT_FALSE(seam.textures().isReloadPending());
    manager->setTextureLevelWithReload(1, false);
    EXPECT_FALSE(seam.textures().isReloadPending());
    EXPECT_EQ(manager->getTextureLevel(), 1);
    manager->setTextureLevelWithReload(2, true);
    EXPECT_TRUE(seam.textures().isReloadPending());
    manager->setTextureLevel(0);
    EXPECT_EQ(manager->getTextureLevel(), 0);
}

TEST(GuiResolution, ResizeSettlesAndReloadsOnALevelChange)
{
    ManagerPtr manager = makeInitializedManager();
    GuiManagerTestSeam seam(*manager);
    auto cursor = std::make_shared<ScreenCursor>();
    manager->setCursor(cursor);
    // Whatever setCursor may have reported already is dropped, so that the list holds the effects
    // of the resize alone.
    cursor->calls.clear();

    manager->setScreenSize(1280, 960, 0, 0);
    EXPECT_TRUE(cursor->calls.empty()) << "nothing happens before the update";
    // setScreenSize just records the change; the first frame takes it up, tells the cursor and
    // starts the settle, during which drawing is suppressed.
    runFrames(*manager, 1, kFrameStep);
    EXPECT_FALSE(seam.pendingScreenChange());
    EXPECT_TRUE(seam.settle());
    EXPECT_TRUE(manager->isDrawSuppressed(true));
    EXPECT_EQ(cursor->calls, (std::vector<std::string>{"size 1280x960", "scale " + std::to_string(1.0f)}));
    EXPECT_FALSE(seam.textures().isReloadPending()) << "level 1 was the level already";

    // Seven frames are about 0.117 s, one frame more than the 0.1 s needs, so float rounding in
    // the summed steps cannot decide the result.
    runFrames(*manager, 7, kFrameStep);
    EXPECT_FALSE(seam.settle()) << "the settle ends after 0.1 s";

    // 2560 / 1280 gives scale 2.0 and moves the level from 1 to 4. The reload is queued in the
    // frame that applies the size and carried out in the one after, hence two separate single
    // frames.
    manager->setScreenSize(2560, 1920, 0, 0);
    runFrames(*manager, 1, kFrameStep);
    EXPECT_EQ(manager->getResolutionLevel(), 4);
    EXPECT_TRUE(seam.textures().isReloadPending());
    runFrames(*manager, 1, kFrameStep);
    EXPECT_FALSE(seam.textures().isReloadPending()) << "the next frame reloads";

    // The same size again changes nothing.
    cursor->calls.clear();
    manager->setScreenSize(2560, 1920, 0, 0);
    runFrames(*manager, 1, kFrameStep);
    EXPECT_TRUE(cursor->calls.empty());
}

TEST(GuiResolution, OrientationChangeFadesOnceInsteadOfSettling)
{
    // The fade takes the label table's 0.2 s unless the instant setting (and
    // not the fixed set-up mode) makes it 0; eight frames tell them apart.
    struct Case {
        const char* name;
        bool instant;
        bool fixedSetup;
        bool fadingAfterEightFrames;
    };
    const Case cases[] = {
        {"default fade", false, false, true},
        {"instant", true, false, false},
        {"fixed set-up ignores instant", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedMemoryFiles files;
        ManagerPtr manager = makeInitializedManager();
        GuiManagerTestSeam seam(*manager);
        manager->setRootPath("/gui", "");
        manager->setInstantOrientationChange(c.instant);
        // The seam hands out a reference to the manager's own flag, so the assignment switches the
        // mode directly.
        seam.fixedSetupMode() = c.fixedSetup;
        files.access.files["/gui/layers/wide.gut"] = dravel::test::kPlainLayer;
        files.access.files["/gui/layers/tall.gut"] = dravel::test::kPlainLayer;
        MenuRef menu = makeMenu("both");
        menu->setManager(manager.get());
        // The last argument matches the orientation numbers: 1 for landscape, 0 for portrait. With
        // a section for each, the menu has something to show on both sides of the change.
        menu->createSection("wide", "", 1);
        menu->createSection("tall", "", 0);
        menu->prepare(false);
        seam.adopt(menu.get());
        seam.push(Array::Active, menu.get());
        tvn::gui::GuiTransitionManager& transitions = *manager->getTransitionManager();

        // The manager starts out as landscape, so this first size changes no orientation and must
        // queue no fade.
        manager->setScreenSize(1920, 1080, 0, 0);
        runFrames(*manager, 1, kFrameStep);
        EXPECT_EQ(transitions.getQueueCount(), 0u);

        manager->setScreenSize(1080, 1920, 0, 0);
        // A resize during a transition waits for its end.
        ASSERT_TRUE(transitions.addResetTransition(1, 0.05f));
        // The reset transition lasts 0.05 s, three frames, so after one frame it is still running
        // and the new size has to stay pending.
        runFrames(*manager, 1, kFrameStep);
        EXPECT_TRUE(seam.pendingScreenChange());
        // The loop stops in the frame that applies the change, which makes the eight frames below
        // count from the start of the fade. The limit of 20 turns a change that is never applied
        // into a failed check instead of an endless loop.
        for (int frame = 0; frame < 20 && seam.pendingScreenChange(); ++frame) {
            runFrames(*manager, 1, kFrameStep);
        }
        EXPECT_FALSE(seam.pendingScreenChange());
        EXPECT_EQ(transitions.getQueueCount(), 1u) << "one orientation fade";
        EXPECT_FALSE(seam.settle()) << "an orientation change fades instead";
        EXPECT_EQ(manager->getOrientation(), 0);

        // Eight frames are about 0.133 s: a 0.2 s fade is still under way, while one of length 0
        // is gone. Queue and list are added up because a transition may be in either.
        runFrames(*manager, 8, kFrameStep);
        EXPECT_EQ(transitions.getQueueCount() + transitions.getListCount() > 0, c.fadingAfterEightFrames);
    }
}

TEST(GuiResolution, SetupFallsBackToTheDefaultSize)
{
    ScopedMemoryFiles files;
    ManagerPtr manager = makeInitializedManager();
    GuiManagerTestSeam seam(*manager);
    manager->setDefaultScreenSize(1920, 1080);
    // A level other than 0 beforehand makes the reset by setup visible.
    manager->setTextureLevel(3);

    // One negative side discards the pair as a whole: the result is 1920x1080, not 1920x720.
    EXPECT_EQ(manager->setup("/gui", -1, 720), 2);
    EXPECT_EQ(manager->getWidgetScreenValues().screenSize, (std::array<std::int32_t, 2>{1920, 1080}));
    EXPECT_EQ(manager->getOrientation(), 1);
    EXPECT_EQ(manager->getTextureLevel(), 0);
    EXPECT_EQ(manager->getRootPath(), "/gui");
    EXPECT_FALSE(seam.pendingScreenChange()) << "setup applies the size itself";
}

} // namespace
