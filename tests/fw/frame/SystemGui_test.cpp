// The engine sub-frames' system GUI on the root frame's GUI manager: its
// set-up for the data directory at the viewport's size, and the layouts a
// frame loads by name and unloads last first.
#include "dravel/fw/frame/FrameBase.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../../tvngui/GutTestFiles.h"
#include "../../tvngui/manager/GuiManagerTestSeam.h"
#include "../../tvngui/manager/ManagerTestSupport.h"
#include "TempDir.h"
#include "TestRootFrame.h"
#include "dravel/fw/view/System.h"
#include "tvn/gui/GuiMenu.h"

namespace dravel::fw::frame {
namespace {

// Puts a sub-frame's system GUI calls to a real GUI manager that reads its files from memory. The
// frame finds the manager through its parent, the root frame, so each test chooses when the root's
// guiRoot_ points at it. Set-up gives the manager its root path and screen size, layouts are then
// loaded by name from below that path, and the frame keeps the loaded menus until it unloads them.
// Every pointer the fixture hands out is borrowed, so the order of its members matters.
class SystemGuiFrame : public FrameBase {
public:
    int onInitialize() override { return 1; }
    int onUpdate(float) override { return 1; }
    int onTerminate() override { return 1; }
};

// The GUI system's node factory makes the menus; a test makes it only when
// no one else has.
struct NodeFactoryScope {
    // Runs before the body creates the factory, so it records whether one existed beforehand.
    NodeFactoryScope() : owned(tvn::gui::GuiNodeFactory::getInstance() == nullptr)
    {
        tvn::gui::GuiNodeFactory::createInstance();
    }
    ~NodeFactoryScope()
    {
        if (owned) {
            tvn::gui::GuiNodeFactory::releaseInstance();
        }
    }
    // A copy would carry the same `owned` flag and release the factory a second time.
    NodeFactoryScope(const NodeFactoryScope&) = delete;
    NodeFactoryScope& operator=(const NodeFactoryScope&) = delete;
    bool owned;
};

// A root frame whose GUI manager reads its files from memory, with a
// sub-frame below it.
class SystemGui : public ::testing::Test {
protected:
    SystemGui()
    {
        // The manager gets a bare pointer; behavior_ is declared before manager_ and so is
        // destroyed after it.
        manager_->setBehavior(&behavior_);
        frame_.parent_ = root_.get();
    }
    // Members are destroyed after this body, so the root frame no longer points at the manager
    // when its own destruction starts.
    ~SystemGui() override { root_->guiRoot_ = nullptr; }

    std::string guiRoot() const { return root_->dataDirectory() + "/.dravel/gui"; }
    void addLayout(const std::string& name)
    {
        // A layout takes two files: for "first", the menu file frame/first.xml names the layer
        // "first_h", which is read from layers/first_h.gut.
        files_.access.files[guiRoot() + "/frame/" + name + ".xml"] =
            "<MenuFile><menu><hLayer><layer>" + name + "_h</layer></hLayer></menu></MenuFile>";
        files_.access.files[guiRoot() + "/layers/" + name + "_h.gut"] = test::kPlainLayer;
    }
    std::vector<std::string> listed() const
    {
        std::vector<std::string> names;
        for (const auto& menu : frame_.loadedMenus_) {
            names.emplace_back(menu->getName().c_str());
        }
        return names;
    }

    // Comes first so that the node factory outlives the manager and the menus made with it.
    NodeFactoryScope factory_;
    test::ScopedMemoryFiles files_;
    test::RecordingGuiBehavior behavior_;
    test::ManagerPtr manager_ = test::makeInitializedManager();
    test::TempDir dir_;
    test::RootFramePtr root_ = test::makeRootFrame(dir_.file("exe"), dir_.file("home"));
    SystemGuiFrame frame_;
};

TEST_F(SystemGui, SetUpForTheDataDirectoryAtTheViewportSize)
{
    root_->guiRoot_ = manager_.get();
    // The engine's limits clamp a 2560 x 1080 window to a 1920 wide viewport.
    manager_->setAspectLimits(720, 960, 720, 960);
    manager_->setScreenSize(2560, 1080, 0, 0);
    // A non-zero number shows that set-up moves it: the 7 ends up in the frame's savedGuiValue_
    // and the manager is left with 0.
    manager_->setStoredInt(7);

    frame_.setupSystemGui();
    EXPECT_TRUE(manager_->isHashLongNames());
    EXPECT_EQ(frame_.savedGuiValue_, 7);
    EXPECT_EQ(manager_->getStoredInt(), 0);
    EXPECT_EQ(manager_->getRootPath(), guiRoot());
    EXPECT_EQ(manager_->getScreenRect(), (std::array<std::int32_t, 4>{0, 0, 1920, 1080}));
}

TEST_F(SystemGui, ViewServiceViewportGivesTheSize)
{
    root_->guiRoot_ = manager_.get();
    manager_->setScreenSize(2560, 1080, 0, 0);
    // A second manager with another screen size stands behind the view service, so 800 x 600 can
    // only come from the service and not from manager_'s own 2560 x 1080.
    test::ManagerPtr shown = test::makeInitializedManager();
    shown->setScreenSize(800, 600, 0, 0);
    view::System* views = view::System::create();
    std::shared_ptr<view::Service> service = views->createService("dravel", shown.get());
    root_->viewService_ = service.get();

    frame_.setupSystemGui();
    EXPECT_EQ(manager_->getScreenRect(), (std::array<std::int32_t, 4>{0, 0, 800, 600}));
    // Taken down in reverse order: the root drops its borrowed pointer, then the service goes,
    // then the view system that made it.
    root_->viewService_ = nullptr;
    service.reset();
    view::System::destroy();
}

TEST_F(SystemGui, LoadsNamedLayoutsAndUnloadsThemLastFirst)
{
    root_->guiRoot_ = manager_.get();
    frame_.setupSystemGui();
    addLayout("first");
    addLayout("second");
    // "missing" has no files and stands in the middle, which shows that a failed load does not
    // keep "second" from loading.
    const char* const names[] = {"first", "missing", "second"};
    frame_.loadMenus(names, 3);
    EXPECT_EQ(listed(), (std::vector<std::string>{"first", "second"})) << "the failed load is not listed";
    ASSERT_NE(manager_->findMenu(orlet::OlQID("second")), nullptr);

    // Drops the events that loading recorded, so that the comparison below sees those of the
    // unload alone.
    behavior_.ownEvents.clear();
    frame_.unloadMenus();
    EXPECT_EQ(behavior_.ownEvents, (std::vector<std::string>{"onUnloadedMenu second", "onUnloadedMenu first"}));
    EXPECT_TRUE(frame_.loadedMenus_.empty());
    EXPECT_EQ(manager_->findMenu(orlet::OlQID("first")), nullptr);
}

TEST_F(SystemGui, NothingHappensWithoutAGuiManager)
{
    addLayout("first");
    const char* const names[] = {"first"};
    manager_->setStoredInt(7);
    // Differs from the manager's 7, so a set-up that wrongly ran would show here.
    frame_.savedGuiValue_ = 3;
    frame_.setupSystemGui();
    frame_.loadMenus(names, 1);
    EXPECT_EQ(frame_.savedGuiValue_, 3);
    EXPECT_TRUE(frame_.loadedMenus_.empty());

    // Nor for a frame outside a root frame's chain.
    root_->guiRoot_ = manager_.get();
    // Its parent_ is never set, so it cannot reach the manager even though the root now has one.
    SystemGuiFrame loose;
    loose.setupSystemGui();
    loose.loadMenus(names, 1);
    EXPECT_EQ(manager_->getStoredInt(), 7);
    EXPECT_TRUE(loose.loadedMenus_.empty());
}

} // namespace
} // namespace dravel::fw::frame
