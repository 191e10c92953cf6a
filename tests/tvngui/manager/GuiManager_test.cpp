// The manager's menu lists, monitors, resets and the order it ends in.
#include <gtest/gtest.h>

#include "GuiManagerTestSeam.h"
#include "ManagerTestSupport.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/IGuiBehavior.h"

namespace {

using dravel::test::makeInitializedManager;
using dravel::test::makeMenu;
using dravel::test::makeMenuWithLayer;
using dravel::test::ManagerPtr;
using dravel::test::MenuRef;
using dravel::test::RecordingMonitorLog;
using dravel::test::ScopedMemoryFiles;
using dravel::test::WidgetRef;
using tvn::gui::GuiManager;
using tvn::gui::GuiManagerTestSeam;
using tvn::gui::GuiMenu;
using tvn::gui::GuiWidget;
using Array = GuiManagerTestSeam::Array;

// An empty atlas description under "/gui/atlas/", loaded with its resident
// flag set as a menu would set it.
void loadAtlas(GuiManager& manager, ScopedMemoryFiles& files, const std::string& name, bool resident)
{
    // The key sits under the "/gui" root, so a test that uses this helper calls
    // setRootPath("/gui", "") first.
    files.access.files["/gui/atlas/" + name] = "<TextureAtlas/>";
    tvn::gui::GuiAtlasInfo* atlas = manager.loadAtlasInfo(nullptr, name.c_str(), "unused.png", false);
    // A failed ASSERT returns from this helper alone; the calling test runs on and fails again at
    // its own atlas checks.
    ASSERT_NE(atlas, nullptr) << name;
    atlas->setResident(resident);
}

// One tracked touch, so that a reset of the touch manager shows.
void trackTouchForReset(tvn::gui::GuiTouchManager& touches)
{
    const tvn::gui::TouchEvent began{5, 5, 0, tvn::gui::TouchType::Began};
    touches.setTouch(&began, 1);
    // The touch is handed over first and counted after one update, so the check below proves there
    // is something for a later reset to drop.
    touches.update(0.016f);
    ASSERT_EQ(touches.getTouchCount(), 1);
}

// Counts the unload calls a behaviour receives. UnloadNonResidentKeepsResident expects the count
// to stay 0 while the monitor hears of three menus, so the two kinds of listener are told apart.
class CountingBehavior : public tvn::gui::IGuiBehavior {
public:
    int unloaded = 0;
    void onUnloadedMenu(const orlet::OlQID& /*name*/) override { ++unloaded; }
};

// Adding a monitor tells it at once that it is attached and then names each menu already loaded,
// in list order, so a late monitor sees the same menus as an early one.
TEST(GuiManager, MonitorReplaysLoadedMenus)
{
    ManagerPtr manager = makeInitializedManager();
    GuiManagerTestSeam seam(*manager);
    MenuRef title = makeMenu("title");
    MenuRef config = makeMenu("config");
    seam.adopt(title.get());
    seam.adopt(config.get());

    // The manager holds monitors weakly, so this shared pointer is what keeps the monitor alive
    // through the test.
    auto monitor = std::make_shared<RecordingMonitorLog>();
    manager->addMonitor(monitor);
    EXPECT_EQ(monitor->ownEvents,
              (std::vector<std::string>{"onAttached", "onMenuLoaded title", "onMenuLoaded config"}));

    // Held once, but told again.
    monitor->ownEvents.clear();
    manager->addMonitor(monitor);
    EXPECT_EQ(monitor->ownEvents,
              (std::vector<std::string>{"onAttached", "onMenuLoaded title", "onMenuLoaded config"}));
    EXPECT_EQ(seam.monitorCount(), 1u);

    // A monitor that is gone is never called, and the next walk drops it.
    auto gone = std::make_shared<RecordingMonitorLog>();
    manager->addMonitor(gone);
    EXPECT_EQ(seam.monitorCount(), 2u);
    gone.reset();
    // An empty pointer adds no entry. The count of 2 is the live monitor plus the expired one,
    // which stays listed until a walk over the monitors.
    manager->addMonitor(std::weak_ptr<tvn::gui::IGuiMonitor>());
    EXPECT_EQ(seam.monitorCount(), 2u) << "adding does not prune";

    monitor->ownEvents.clear();
    // The unload calls walk the monitor list, and that walk removes the expired entry, taking the
    // count from 2 to 1.
    manager->reset();
    EXPECT_EQ(monitor->ownEvents, (std::vector<std::string>{"onMenuUnloaded title", "onMenuUnloaded config"}));
    EXPECT_EQ(seam.monitorCount(), 1u);
    EXPECT_EQ(title->getRefCount(), 1) << "the manager's reference is dropped";
}

// One resident menu among three others, with layers, per-frame entries,
// transitions and textures: only the resident menu and what it keeps remain.
TEST(GuiManager, UnloadNonResidentKeepsResident)
{
    // Declared before the manager and therefore destroyed after it, so the in-memory files last as
    // long as the manager does.
    ScopedMemoryFiles files;
    ManagerPtr manager = makeInitializedManager();
    manager->setRootPath("/gui", "");
    GuiManagerTestSeam seam(*manager);
    CountingBehavior behavior;
    manager->setBehavior(&behavior);
    MenuRef a = makeMenuWithLayer(*manager, files.access, "a");
    MenuRef system = makeMenuWithLayer(*manager, files.access, "system", true);
    MenuRef b = makeMenuWithLayer(*manager, files.access, "b");
    MenuRef c = makeMenuWithLayer(*manager, files.access, "c");
    // These references keep both layers alive across the unload, so the pointers can still be
    // compared and the counts read afterwards.
    const WidgetRef systemLayer(system->getCurrentWidget());
    const WidgetRef aLayer(a->getCurrentWidget());
    for (GuiMenu* menu : {a.get(), system.get(), b.get(), c.get()}) {
        seam.adopt(menu);
    }
    // The resident menu stands between two others, so the purge has to filter the array rather
    // than cut off one end. ActiveQueue and Keep hold non-resident menus alone and must end empty;
    // DeactiveQueue holds just the resident one and must not change.
    seam.push(Array::Active, a.get());
    seam.push(Array::Active, system.get());
    seam.push(Array::Active, b.get());
    seam.push(Array::ActiveQueue, c.get());
    seam.push(Array::DeactiveQueue, system.get());
    seam.push(Array::Keep, b.get());
    // Two opens go to the transition queue and one to the list. After the unload the queue count
    // is 1, for "system", and the list count is 0, since its one entry belonged to "b".
    EXPECT_TRUE(manager->getTransitionManager()->pushOpen(a->getName(), 1, 0.2f));
    EXPECT_TRUE(manager->getTransitionManager()->pushOpen(system->getName(), 1, 0.2f));
    EXPECT_TRUE(manager->getTransitionManager()->addOpen(b->getName(), 1, 0.2f));
    loadAtlas(*manager, files, "system_atlas", true);
    loadAtlas(*manager, files, "menu_atlas", false);
    seam.crossFadeHold() = true;
    auto monitor = std::make_shared<RecordingMonitorLog>();
    manager->addMonitor(monitor);
    // Drops the replay of the four loaded menus, so the later comparison sees nothing but what the
    // unload itself reports.
    monitor->ownEvents.clear();
    // Kept for its address alone: the unload replaces this object, so the pointer must not be
    // followed afterwards.
    const auto* componentFilesBefore = seam.componentFiles();
    trackTouchForReset(*manager->getTouchManager());

    manager->unloadNonResident();

    EXPECT_EQ(seam.menus(), std::vector<GuiMenu*>{system.get()});
    EXPECT_EQ(seam.layers(), std::vector<GuiWidget*>{systemLayer.get()});
    EXPECT_EQ(seam.entries(Array::Active), std::vector<GuiMenu*>{system.get()});
    EXPECT_EQ(seam.entries(Array::DeactiveQueue), std::vector<GuiMenu*>{system.get()});
    EXPECT_TRUE(seam.entries(Array::ActiveQueue).empty());
    EXPECT_TRUE(seam.entries(Array::Keep).empty());
    EXPECT_EQ(seam.residentMenuNames(), std::vector<orlet::OlQID>{orlet::OlQID("system")});
    EXPECT_EQ(seam.residentLayerNames(), std::vector<orlet::OlQID>{orlet::OlQID("system")});
    // Unloaded menus are reported in list order, and the resident one is skipped without any call.
    EXPECT_EQ(monitor->ownEvents,
              (std::vector<std::string>{"onMenuUnloaded a", "onMenuUnloaded b", "onMenuUnloaded c"}));
    EXPECT_EQ(behavior.unloaded, 0) << "the behaviour is not told";
    // The one reference left is the test's own MenuRef.
    EXPECT_EQ(a->getRefCount(), 1);
    EXPECT_EQ(aLayer->getRefCount(), 2) << "the list's reference is dropped; the section and the test keep theirs";

    EXPECT_EQ(manager->getTransitionManager()->getQueueCount(), 1u);
    EXPECT_EQ(manager->getTransitionManager()->getListCount(), 0u);
    EXPECT_NE(seam.textures().findAtlas("system_atlas"), nullptr) << "the non-resident purge keeps it";
    EXPECT_EQ(seam.textures().findAtlas("menu_atlas"), nullptr);
    EXPECT_NE(seam.componentFiles(), componentFilesBefore) << "a fresh component-file manager";
    EXPECT_EQ(manager->getTouchManager()->getTouchCount(), 0) << "the touches are dropped";
    EXPECT_TRUE(seam.crossFadeHold()) << "only reset clears it";
}

// With no resident menu the lists empty completely, yet this is still weaker than a reset:
// resident atlases, the settle flag and the pad chip sheet all survive, whereas
// ResetLeavesNothingBehind expects each of them gone.
TEST(GuiManager, UnloadNonResidentWithoutResidentMenuUnloadsEverything)
{
    ScopedMemoryFiles files;
    ManagerPtr manager = makeInitializedManager();
    manager->setRootPath("/gui", "");
    GuiManagerTestSeam seam(*manager);
    MenuRef menu = makeMenuWithLayer(*manager, files.access, "title");
    seam.adopt(menu.get());
    seam.push(Array::Active, menu.get());
    // The resident flag belongs to the atlas itself, so "shared" stays although no menu is left,
    // while "title" goes.
    loadAtlas(*manager, files, "shared", true);
    loadAtlas(*manager, files, "title", false);
    seam.settle() = true;
    seam.setPadChipSheet(new tvn::gui::ImageAsset(manager.get()));

    manager->unloadNonResident();

    EXPECT_TRUE(seam.menus().empty());
    EXPECT_TRUE(seam.layers().empty());
    EXPECT_TRUE(seam.entries(Array::Active).empty());
    EXPECT_NE(seam.textures().findAtlas("shared"), nullptr) << "a resident atlas outlives its menu";
    EXPECT_EQ(seam.textures().findAtlas("title"), nullptr);
    EXPECT_TRUE(seam.settle());
    EXPECT_NE(seam.padChipSheet(), nullptr);
}

// A resident menu that shows no layer still survives.
TEST(GuiManager, UnloadNonResidentKeepsResidentMenuWithoutLayer)
{
    ManagerPtr manager = makeInitializedManager();
    GuiManagerTestSeam seam(*manager);
    // This menu has no layer, so its survival has to come from the menu's own resident flag and
    // not from a layer found in the list.
    MenuRef resident = makeMenu("overlay", true);
    MenuRef other = makeMenu("title");
    seam.adopt(resident.get());
    seam.adopt(other.get());

    manager->unloadNonResident();

    EXPECT_EQ(seam.menus(), std::vector<GuiMenu*>{resident.get()});
}

// Everything set up here would survive unloadNonResident or is added after it, so an empty result
// can be credited to reset, which spares nothing for being resident.
TEST(GuiManager, ResetLeavesNothingBehind)
{
    ScopedMemoryFiles files;
    ManagerPtr manager = makeInitializedManager();
    manager->setRootPath("/gui", "");
    GuiManagerTestSeam seam(*manager);
    MenuRef menu = makeMenuWithLayer(*manager, files.access, "system", true);
    seam.adopt(menu.get());
    manager->unloadNonResident(); // fills the resident names
    // Filled after the unload above, so that its filtering has no part in the arrays being empty
    // at the end.
    for (Array array : {Array::Active, Array::ActiveQueue, Array::DeactiveQueue, Array::Keep}) {
        seam.push(array, menu.get());
    }
    seam.setPadChipSheet(new tvn::gui::ImageAsset(manager.get()));
    seam.crossFadeHold() = true;
    seam.settle() = true;
    EXPECT_TRUE(manager->getTransitionManager()->addOpen(menu->getName(), 1, 0.2f));
    tvn::gui::CollisionNode hit;
    seam.systemCollisions().add(&hit);
    manager->getUserCollisions()->add(&hit);
    loadAtlas(*manager, files, "system", true);
    // Read after unloadNonResident, which also replaces the component-file manager. An address
    // taken before that call would differ at the end even if reset replaced nothing.
    const auto* componentFilesBefore = seam.componentFiles();
    trackTouchForReset(*manager->getTouchManager());

    manager->reset();

    EXPECT_TRUE(seam.menus().empty());
    EXPECT_TRUE(seam.layers().empty());
    for (Array array : {Array::Active, Array::ActiveQueue, Array::DeactiveQueue, Array::Keep}) {
        EXPECT_TRUE(seam.entries(array).empty());
    }
    EXPECT_TRUE(seam.residentMenuNames().empty());
    EXPECT_TRUE(seam.residentLayerNames().empty());
    EXPECT_EQ(seam.padChipSheet(), nullptr);
    EXPECT_FALSE(seam.crossFadeHold());
    EXPECT_FALSE(seam.settle());
    EXPECT_EQ(manager->getTransitionManager()->getListCount(), 0u);
    EXPECT_TRUE(seam.systemCollisions().getRegisteredNodes().empty());
    EXPECT_TRUE(manager->getUserCollisions()->getRegisteredNodes().empty());
    EXPECT_EQ(seam.textures().getAtlasCount(), 0u) << "reset keeps no resident atlas";
    EXPECT_NE(seam.componentFiles(), componentFilesBefore);
    EXPECT_EQ(manager->getTouchManager()->getTouchCount(), 0) << "the touches are dropped";
    // Back to the test's own reference, so no list or array in the manager still counts one on the
    // menu.
    EXPECT_EQ(menu->getRefCount(), 1);
}

// terminate: reset, the second-stage objects, then the destructor's order:
// the factory (then the property tables, which name nothing), then the
// remaining sub-objects in the reverse of their creation table.
TEST(GuiManager, TerminateReleasesInOrder)
{
    // The log has to exist before the manager goes and outlive it, as the entries are written
    // during the teardown.
    dravel::test::ScopedTeardownLog log;
    ManagerPtr manager = makeInitializedManager();
    // This is the smart pointer's reset, which destroys the manager, and not GuiManager::reset,
    // which would be called through the arrow.
    manager.reset();

    // GeneralComponentManager appears three times because each of the two resets destroys the
    // current one and puts a fresh one in its place, and the last is destroyed with the remaining
    // sub-objects. The system collision list is created before the user one, so it is released
    // after it.
    const std::vector<std::string> expected = {
        "GeneralComponentManager", // terminate's reset replaces it
        "GuiScreenLog",
        "GuiFontManager",
        "GuiMenuLoader",
        "GeneralComponentManager", // the destructor's reset
        "ComponentNodeFactory",
        "CustomAnimation",
        "GuiFocusManager",
        "GuiCollisionList(user)",
        "GuiCollisionList(system)",
        "GuiTransitionManager",
        "GeneralComponentManager",
    };
    // Whole lists are compared, so an extra release, a lost one or a swapped pair fails the test.
    EXPECT_EQ(log.entries, expected);
}

// A unit colour isolates one matrix column, so a transposed matrix would show up as the
// coefficients of a row instead.
TEST(GuiManager, ColourModeMatricesTransformColumnsAsTheRowsSay)
{
    ManagerPtr manager = makeInitializedManager();
    GuiManagerTestSeam seam(*manager);
    // Pure red picks the first column: the r coefficient of each channel.
    tvn::gui::Vector4 red;
    tvn::gui::Matrix4::transformVector4(seam.modeMatrix(1), red, {1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(red, (tvn::gui::Vector4{0.152286f, 0.114503f, -0.038820f, 1.0f}));
    tvn::gui::Vector4 blue;
    // Blue picks the third column. The alpha of 0.5 comes through unchanged and adds nothing to
    // the colour channels, and the negative red of -0.178779 shows that the transform does not
    // clamp.
    tvn::gui::Matrix4::transformVector4(seam.modeMatrix(3), blue, {0.0f, 0.0f, 1.0f, 0.5f});
    EXPECT_EQ(blue, (tvn::gui::Vector4{-0.178779f, 0.147602f, 0.303900f, 0.5f}));
}

} // namespace
