// The root frame's GUI set-up through the real GUI system: the settings the
// system keeps for its managers and the engine manager's own.
#include <gtest/gtest.h>

#include <filesystem>

#include "../util/pack/PackTestSupport.h"
#include "TempDir.h"
#include "TestRootFrame.h"
#include "dravel/fw/util/Language.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiSystem.h"
#include "tvn/gui/WidgetTransform.h"

namespace dravel::fw::frame {
namespace {

// Each test runs against the one process-wide GUI system, so the destructor tears it down and the
// next test starts without an instance.
class GuiSetup : public ::testing::Test {
protected:
    ~GuiSetup() override
    {
        // The destructor body runs before frame_ is destroyed, so the frame's pointer and ready
        // flag are cleared in time and its own teardown sees no GUI.
        tvn::gui::GuiSystem::destroyInstance();
        frame_->guiRoot_ = nullptr;
        frame_->guiReady_ = false;
    }

    // Declared before frame_, whose initializer takes its paths from here, and therefore also
    // destroyed after it.
    test::TempDir dir_;
    test::RootFramePtr frame_ = test::makeRootFrame(dir_.file("exe"), dir_.file("home"));
};

TEST_F(GuiSetup, EngineManagerGetsTheStoredSettingsAndItsOwn)
{
    // The language is global. It goes back to 0 right after the set-up, so the 2 read below must
    // be the GUI system's own stored copy.
    fw::setLanguage(2);
    frame_->setupGui();
    fw::setLanguage(0);

    tvn::gui::GuiSystem* gui = tvn::gui::GuiSystem::instance();
    ASSERT_NE(gui, nullptr);
    ASSERT_NE(frame_->guiRoot_, nullptr);
    EXPECT_TRUE(frame_->guiReady_);
    EXPECT_EQ(gui->getLanguageIndex(), 2);
    const tvn::gui::GuiManager& manager = *frame_->guiRoot_;
    // No input object: mouse and keyboard.
    EXPECT_EQ(manager.getInputDeviceType(), 7);
    EXPECT_TRUE(manager.getPadFocusNavigation());
    EXPECT_TRUE(manager.isKeyShortcutsEnabled());
    EXPECT_EQ(manager.getPadChipSheet(), nullptr) << "no dependency pack, no pad image";
    const tvn::gui::WidgetScreenValues screen = manager.getWidgetScreenValues();
    EXPECT_EQ(screen.aspectLimitWide, 720);
    EXPECT_EQ(screen.aspectLimitTall, 960);

    // A second set-up changes nothing.
    tvn::gui::GuiManager* const first = frame_->guiRoot_;
    frame_->setupGui();
    EXPECT_EQ(tvn::gui::GuiSystem::instance(), gui);
    EXPECT_EQ(frame_->guiRoot_, first);

    // Destroying the manager through the frame's own pointer must also leave that pointer null.
    gui->destroyGuiManager(frame_->guiRoot_);
    EXPECT_EQ(frame_->guiRoot_, nullptr);
}

TEST_F(GuiSetup, DependencyPackPadImageBecomesThePadChipImage)
{
    // The pack has to be in the boot folder before setupGui() runs, because the pad image is taken
    // from it during the set-up.
    frame_->bootDatDir_ = dir_.file("boot");
    std::filesystem::create_directories(frame_->bootDatDir_);
    test::makePack(dir_, "dep", {{"gamepad.png", "pad chip bytes"}}, "boot/pldep.dat");
    frame_->setupGui();
    ASSERT_NE(frame_->guiRoot_, nullptr);
    EXPECT_NE(frame_->guiRoot_->getPadChipSheet(), nullptr);
}

} // namespace
} // namespace dravel::fw::frame
