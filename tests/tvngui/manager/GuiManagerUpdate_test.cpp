// The manager's per-frame update: its order, the activation bookkeeping of
// opened and closed menus, the back key, the priority order, the settle
// timer and the input block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "CapturingSink.h"
#include "GuiManagerTestSeam.h"
#include "ManagerTestSupport.h"
#include "PeakAllocationProbe.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/input/GuiCollisionList.h"
#include "../../../tvngui/src/input/GuiFocusManager.h"
#include "tvn/gui/GuiSystem.h"
#include "../../../tvngui/src/texture/GuiTextureManager.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "tvn/gui/WidgetNode.h"
#include "tvn/gui/GuiLabelTable.h"

namespace {

using dravel::test::CapturingSink;
using dravel::test::makeInitializedManager;
using dravel::test::makeMenu;
using dravel::test::makeMenuWithLayer;
using dravel::test::ManagerPtr;
using dravel::test::MenuRef;
using dravel::test::RecordingCursor;
using dravel::test::RecordingGuiBehavior;
using dravel::test::runFrames;
using dravel::test::ScopedFrameSteps;
using dravel::test::ScopedMemoryFiles;
using tvn::gui::GuiManager;
using tvn::gui::GuiManagerTestSeam;
using tvn::gui::GuiMenu;
using tvn::gui::GuiTouchManager;
using Array = GuiManagerTestSeam::Array;

constexpr float kStep = 1.0f / 60.0f;

// A manager over an in-memory root "/gui" with a recording behaviour.
struct Frame {
    ScopedMemoryFiles files;
    ManagerPtr manager = makeInitializedManager();
    GuiManagerTestSeam seam{*manager};
    RecordingGuiBehavior behavior;

    Frame()
    {
        manager->setRootPath("/gui", "");
        manager->setBehavior(&behavior);
    }

    // A loaded menu (one landscape layer of its name) in the menu list.
    GuiMenu* load(const char* name)
    {
        MenuRef menu = makeMenuWithLayer(*manager, files.access, name);
        seam.adopt(menu.get());
        return menu.get();
    }
    std::vector<std::string> names(Array array) const
    {
        std::vector<std::string> out;
        for (GuiMenu* menu : seam.entries(array)) {
            out.emplace_back(menu->getName().c_str());
        }
        return out;
    }
};

using Names = std::vector<std::string>;

TEST(GuiManager, OpenAndCloseSameFrameStaysActive)
{
    Frame f;
    GuiMenu* menu = f.load("m");

    // Closing an active menu takes it out at the next update.
    menu->onOpenStart();
    f.manager->update(kStep);
    ASSERT_TRUE(menu->isActive());
    menu->onClosed();
    f.manager->update(kStep);
    EXPECT_FALSE(menu->isActive());
    EXPECT_TRUE(f.names(Array::Active).empty());

    // Opened and closed within one frame: the closed menu leaves first, then
    // the opened one joins, so the frame ends with it active.
    f.behavior.recordFrames = false;
    f.behavior.ownEvents.clear();
    menu->onOpenStart();
    menu->onClosed();
    EXPECT_EQ(f.names(Array::ActiveQueue), Names{"m"});
    EXPECT_EQ(f.names(Array::DeactiveQueue), Names{"m"});
    f.manager->update(kStep);
    EXPECT_TRUE(menu->isActive());
    EXPECT_EQ(f.names(Array::Active), Names{"m"});
    EXPECT_TRUE(f.names(Array::ActiveQueue).empty());
    EXPECT_TRUE(f.names(Array::DeactiveQueue).empty());
    EXPECT_EQ(f.behavior.ownEvents, (Names{"onOpenMenu m 0", "onClosedMenu m 0"}));
}

TEST(GuiManager, HeldMenuStaysActive)
{
    Frame f;
    GuiMenu* menu = f.load("m");
    menu->onOpenStart();
    f.manager->update(kStep);

    menu->setHeld();
    menu->onClosed();
    for (int frame = 0; frame < 3; ++frame) {
        f.behavior.ownEvents.clear();
        f.manager->update(kStep);
        EXPECT_TRUE(menu->isActive());
        EXPECT_EQ(f.names(Array::Active), Names{"m"});
        EXPECT_EQ(f.names(Array::DeactiveQueue), Names{"m"}) << "looked at again next frame";
        EXPECT_TRUE(f.names(Array::Keep).empty());
        EXPECT_EQ(std::count(f.behavior.ownEvents.begin(), f.behavior.ownEvents.end(), "onUpdateMenuBegin m"), 1)
            << "still updated";
    }

    menu->clearHeld();
    f.manager->update(kStep);
    EXPECT_FALSE(menu->isActive());
    EXPECT_TRUE(f.names(Array::Active).empty());
    EXPECT_TRUE(f.names(Array::DeactiveQueue).empty());
}

// Each fixed array holds 20 menus; the 21st is refused with an error naming
// it and nothing already in the array changes.
TEST(GuiManager, TwentyFirstMenuRefused)
{
    Frame f;
    f.behavior.recordFrames = false;
    std::vector<MenuRef> menus;
    Names first20;
    for (int i = 0; i < 21; ++i) {
        const std::string name = "menu" + std::to_string(i);
        menus.push_back(makeMenu(name.c_str()));
        menus.back()->setManager(f.manager.get());
        f.seam.adopt(menus.back().get());
        if (i < 20) {
            first20.push_back(name);
        }
    }
    CapturingSink log;

    for (const MenuRef& menu : menus) {
        menu->onOpenStart();
    }
    EXPECT_EQ(f.names(Array::ActiveQueue), first20);
    EXPECT_TRUE(log.contains("menu20 refused"));
    EXPECT_EQ(std::count(f.behavior.ownEvents.begin(), f.behavior.ownEvents.end(), "onOpenMenu menu20 20"), 0)
        << "the behaviour hears only of queued menus";

    f.manager->update(kStep);
    EXPECT_EQ(f.names(Array::Active), first20);

    // The active list is full too: an extra opening is refused at the update.
    log.clear();
    menus[20]->onOpenStart();
    f.manager->update(kStep);
    EXPECT_EQ(f.names(Array::Active), first20);
    EXPECT_FALSE(menus[20]->isActive());
    EXPECT_TRUE(log.contains("menu20 refused"));

    // And the deactive queue.
    log.clear();
    for (const MenuRef& menu : menus) {
        menu->onClosed();
    }
    EXPECT_EQ(f.names(Array::DeactiveQueue), first20);
    EXPECT_TRUE(log.contains("menu20 refused"));
    f.manager->update(kStep);
    EXPECT_TRUE(f.names(Array::Active).empty());
}

// Update, then the draw of every active menu's section, as the manager's
// draw will do it: once warm, a frame allocates nothing.
TEST(GuiManager, WarmFrameAllocatesNothing)
{
    Frame f;
    f.manager->setBehavior(nullptr);
    for (int i = 0; i < 10; ++i) {
        f.load(("menu" + std::to_string(i)).c_str())->onOpenStart();
    }
    GuiTouchManager& touches = *f.manager->getTouchManager();
    const tvn::gui::TouchEvent touch[2] = {{10, 20, 0, tvn::gui::TouchType::Began},
                                           {30, 40, 0, tvn::gui::TouchType::Began}};
    auto frame = [&] {
        touches.setTouch(touch, 2);
        touches.setKeyUp(GuiTouchManager::kBackKey);
        f.manager->update(kStep);
        f.seam.forEachActive([](GuiMenu* menu) { menu->drawSection(0); });
    };
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    ASSERT_EQ(f.seam.entries(Array::Active).size(), 10u);

    // Any block the frame takes, even one it gives back, shows.
    const dravel::test::PeakAllocationProbe allocations;
    ASSERT_TRUE(allocations.isAtPeak());
    frame();
    EXPECT_EQ(allocations.peakGrowth(), 0);
}

// Steps 1 to 18 in order: textures, input, focus, transitions, the cursor,
// touches, the menus' updates, then the activation of menus opened this
// frame, then the end of the frame. The stand-ins, the dispatch collision
// list and the font manager name their steps; the behaviour's events and
// the cursor's calls interleave.
TEST(GuiManager, UpdateRunsItsStepsInOrder)
{
    Frame f;
    ScopedFrameSteps steps;
    f.behavior.events = &steps.entries;
    auto cursor = std::make_shared<RecordingCursor>();
    cursor->calls = &steps.entries;
    f.manager->setCursor(cursor);
    GuiMenu* a = f.load("a");
    GuiMenu* b = f.load("b");
    a->onOpenStart();
    f.manager->update(kStep);

    steps.entries.clear();
    b->onOpenStart(); // joins at the end of this frame, so it is not updated in it
    f.manager->getTouchManager()->setKeyUp(GuiTouchManager::kBackKey);
    f.manager->update(0.5f);
    EXPECT_EQ(steps.entries, (Names{
                                 "onOpenMenu b 0",
                                 "collision.rebuildActive",
                                 "collision.dispatchKeys",
                                 "collision.dispatchShortcuts",
                                 "collision.dispatchBackKey",
                                 "onUnhandledBack",
                                 "focus.update",
                                 "cursor.update 0.5",
                                 "collision.dispatchTouches",
                                 "collision.resetSequence",
                                 "onUpdateMenuBegin a",
                                 "onUpdateMenuEnd a 0.5",
                                 "focus.updateCursor",
                                 "font.update",
                             }));
    EXPECT_EQ(f.names(Array::Active), (Names{"a", "b"}));
    EXPECT_FLOAT_EQ(a->getLastStep(), 0.5f);
    EXPECT_FLOAT_EQ(f.manager->getTotalTime(), kStep + 0.5f);

    // While a transition runs, input and touches are left alone; the
    // transition steps between the focus and the cursor.
    steps.entries.clear();
    ASSERT_TRUE(f.manager->getTransitionManager()->pushClose(b->getName(), 1, 1.0f));
    f.manager->update(0.25f);
    const Names busy(steps.entries.begin(), steps.entries.begin() + 7);
    EXPECT_EQ(busy, (Names{"collision.rebuildActive", "focus.update", "onCloseMenu b", "cursor.update 0.25",
                           "collision.resetSequence", "onUpdateMenuBegin a", "onUpdateMenuEnd a 0.25"}));
    EXPECT_EQ(std::count(steps.entries.begin(), steps.entries.end(), "collision.dispatchTouches"), 0);

    // A suspended focus cursor stands still.
    f.seam.focus().syncWithSystem(true, false);
    f.manager->update(kStep);
    EXPECT_EQ(std::count_if(steps.entries.begin(), steps.entries.end(),
                            [](const std::string& s) { return s.rfind("cursor.", 0) == 0; }),
              1);
}

// A requested reload waits for a frame in which the GUI system's queue 0 has
// no task (creation tasks decoded for the old level go first); a manager
// without a GUI system has none queued.
TEST(GuiManager, TextureReloadWaitsUntilNoTaskIsQueued)
{
    Frame f;
    tvn::gui::GuiTextureManager& textures = f.seam.textures();
    textures.requestReload();
    f.manager->update(kStep);
    EXPECT_FALSE(textures.isReloadPending());

    struct SystemGuard {
        tvn::gui::GuiSystem* system = tvn::gui::GuiSystem::getInstance(0);
        ~SystemGuard() { tvn::gui::GuiSystem::destroyInstance(); }
    } guard;
    textures.requestReload();
    // Posted from another thread, the task waits in its queue.
    const auto postFromWorker = [&guard](int queue) {
        std::uint32_t key = 0;
        std::thread worker([&] { key = guard.system->postTask(queue, [] {}); });
        worker.join();
        return key;
    };
    const std::uint32_t onQueue0 = postFromWorker(0);
    f.manager->update(kStep);
    EXPECT_TRUE(textures.isReloadPending());
    guard.system->cancelTask(0, onQueue0);

    const std::uint32_t onQueue1 = postFromWorker(1);
    f.manager->update(kStep);
    EXPECT_FALSE(textures.isReloadPending()) << "only queue 0 holds it back";
    guard.system->cancelTask(1, onQueue1);
}

// A pending screen change waits while a transition is queued or running and
// is applied at the first update without one.
TEST(GuiManager, ScreenChangeWaitsForTheTransitions)
{
    Frame f;
    f.behavior.recordFrames = false;
    GuiMenu* menu = f.load("m");
    ASSERT_TRUE(f.manager->getTransitionManager()->pushOpen(menu->getName(), 1, 0.1f));
    f.seam.pendingScreenChange() = true;
    for (int frame = 0; frame < 60 && f.manager->getTransitionManager()->isBusy(); ++frame) {
        f.manager->update(kStep);
        EXPECT_TRUE(f.seam.pendingScreenChange());
    }
    ASSERT_FALSE(f.manager->getTransitionManager()->isBusy());

    f.manager->update(kStep);
    EXPECT_FALSE(f.seam.pendingScreenChange());
}

// Clicks on a collision node, counted.
struct CollisionClickCounter : tvn::gui::IGuiCollisionBehavior {
    int clicks = 0;
    void onClicked(tvn::gui::CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/) override { ++clicks; }
};

// A widget node with one collision node registered in the manager's dispatch
// list, under a button with a listener when `inButton`.
struct CollisionPassScene {
    tvn::gui::GuiCollisionList& list;
    tvn::gui::WidgetNode root;
    tvn::gui::IGuiButtonBehavior buttonListener;
    CollisionClickCounter counter;
    tvn::gui::CollisionNode* node = nullptr;

    CollisionPassScene(tvn::gui::GuiCollisionList& collisions, bool inButton) : list(collisions)
    {
        tvn::gui::GuiNode* parent = &root;
        if (inButton) {
            auto* button = new tvn::gui::ButtonComponentNode(nullptr, &root);
            root.appendChild(button, false);
            button->addListener(&buttonListener);
            parent = button;
        }
        node = new tvn::gui::CollisionNode(nullptr, parent);
        parent->appendChild(node, false);
        node->setSize(100.0f, 40.0f);
        node->addListener(&counter);
        list.add(node);
    }
    ~CollisionPassScene() { list.forgetNode(node); }
};

// The Escape key: the back-key pass runs only when Escape came up, key
// shortcuts are off, the focus manager is not busy and no transition runs;
// without a back-key node the key goes to the behaviour, and a back node of
// a button with listeners takes the frame's input.
TEST(GuiManager, BackKeyPressesTheBackButton)
{
    struct Case {
        const char* what;
        std::int32_t key;
        bool keyShortcuts;
        bool deciding;
        bool transitioning;
        bool behavior;
        // 0 no back-key node, 1 a plain one, 2 one under a button.
        std::int32_t backNode;
        bool clicked;
        bool unhandled;
        bool taken;
    };
    const Case cases[] = {
        {"no back node", 256, false, false, false, true, 0, false, true, false},
        {"a plain back node", 256, false, false, false, true, 1, true, false, false},
        {"a back node of a button with listeners", 256, false, false, false, true, 2, true, false, true},
        {"no back node, no behaviour", 256, false, false, false, false, 0, false, false, false},
        {"another key", 13, false, false, false, true, 1, false, false, false},
        {"key shortcuts on", 256, true, false, false, true, 1, false, false, false},
        {"deciding", 256, false, true, false, true, 1, false, false, false},
        {"a transition running", 256, false, false, true, true, 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame f;
        f.behavior.recordFrames = false;
        f.manager->setBehavior(c.behavior ? &f.behavior : nullptr);
        f.manager->setKeyShortcuts(c.keyShortcuts);
        // A decide entry makes the focus manager busy.
        tvn::gui::CollisionNode decideNode(nullptr, nullptr);
        if (c.deciding) {
            if (!f.manager->getCursor()) {
                f.manager->setCursor(std::make_shared<dravel::test::RecordingCursor>());
            }
            f.seam.focus().addDecideElement(decideNode.getNodeInterface());
            ASSERT_TRUE(f.seam.focus().isBusy());
        }
        if (c.transitioning) {
            GuiMenu* menu = f.load("m");
            ASSERT_TRUE(f.manager->getTransitionManager()->pushOpen(menu->getName(), 1, 1.0f));
            f.manager->update(kStep);
        }
        CollisionPassScene scene(f.seam.systemCollisions(), c.backNode == 2);
        scene.node->setBackKey(c.backNode > 0);
        f.behavior.ownEvents.clear();
        f.manager->getTouchManager()->setKeyUp(c.key);

        f.manager->update(kStep);

        EXPECT_EQ(scene.counter.clicks, c.clicked ? 1 : 0);
        EXPECT_EQ(f.behavior.ownEvents == Names{"onUnhandledBack"}, c.unhandled);
        EXPECT_EQ(f.manager->isInputTaken(), c.taken);
        EXPECT_EQ(f.manager->getTouchManager()->getKeyUp(), -1) << "forgotten at the end of the frame";
    }
}

// A shortcut that clicks takes the input: the focus stands still and the
// back key is not looked at. Holding the button for the default long-press
// time long-presses the node once.
TEST(GuiManager, ShortcutClickHoldsTheFocus)
{
    struct LongPresses : CollisionClickCounter {
        int longPresses = 0;
        void onLongPressed(tvn::gui::CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/) override
        {
            ++longPresses;
        }
    };
    Frame f;
    ScopedFrameSteps steps;
    CollisionPassScene scene(f.seam.systemCollisions(), false);
    LongPresses presses;
    scene.node->addListener(&presses);
    scene.node->setInputMask(0x1);
    GuiTouchManager& touches = *f.manager->getTouchManager();

    touches.setTriggerMask(*f.manager, 0x1);
    touches.setHeldMask(*f.manager, 0x1);
    touches.setKeyUp(GuiTouchManager::kBackKey);
    f.manager->update(kStep);
    EXPECT_EQ(presses.clicks, 0) << "shortcuts are off";
    EXPECT_EQ(std::count(steps.entries.begin(), steps.entries.end(), "focus.update"), 1);
    EXPECT_EQ(std::count(steps.entries.begin(), steps.entries.end(), "collision.dispatchBackKey"), 1);

    f.manager->setKeyShortcuts(true);
    steps.entries.clear();
    touches.setTriggerMask(*f.manager, 0x1);
    touches.setHeldMask(*f.manager, 0x1);
    touches.setKeyUp(GuiTouchManager::kBackKey);
    f.manager->update(kStep);
    EXPECT_EQ(presses.clicks, 1);
    EXPECT_TRUE(f.manager->isInputTaken());
    EXPECT_EQ(std::count(steps.entries.begin(), steps.entries.end(), "focus.update"), 0);
    EXPECT_EQ(std::count(steps.entries.begin(), steps.entries.end(), "collision.dispatchBackKey"), 0);

    // Held on: one long press at the default time, then nothing more.
    const int frames = static_cast<int>(f.manager->getLabelTable().getLongPressTime() / kStep) + 30;
    for (int i = 0; i < frames; ++i) {
        touches.setHeldMask(*f.manager, 0x1);
        f.manager->update(kStep);
    }
    EXPECT_EQ(presses.longPresses, 1);
    EXPECT_EQ(presses.clicks, 1);
}

// Locking the touch manager is refused while a node of the system list
// holds the focus; unlocking always works.
TEST(GuiManager, TouchLockRefusedWhileANodeIsFocused)
{
    Frame f;
    GuiTouchManager& touches = *f.manager->getTouchManager();
    CollisionPassScene scene(f.seam.systemCollisions(), false);
    f.manager->setTouchLocked(true);
    EXPECT_TRUE(touches.isTouchLocked());
    f.manager->setTouchLocked(false);
    EXPECT_FALSE(touches.isTouchLocked());

    scene.list.setFocused(scene.node);
    f.manager->setTouchLocked(true);
    EXPECT_FALSE(touches.isTouchLocked()) << "refused while focused";
    touches.setTouchLocked(true);
    f.manager->setTouchLocked(false);
    EXPECT_FALSE(touches.isTouchLocked()) << "unlocking always works";
    scene.list.clearFocus();
}

// Activated menus sort by priority; equal priorities keep their order; a
// priority change of an active menu re-sorts the list and logs it.
TEST(GuiManager, ActiveMenusSortByPriorityStably)
{
    Frame f;
    f.behavior.recordFrames = false;
    GuiMenu* a = f.load("a");
    GuiMenu* b = f.load("b");
    GuiMenu* c = f.load("c");
    GuiMenu* d = f.load("d");
    a->setPriority(5);
    c->setPriority(5);
    d->setPriority(65535);
    for (GuiMenu* menu : {d, a, b, c}) {
        menu->onOpenStart();
    }
    f.manager->update(kStep);
    EXPECT_EQ(f.names(Array::Active), (Names{"b", "a", "c", "d"}));

    CapturingSink log;
    c->setPriority(0);
    EXPECT_EQ(f.names(Array::Active), (Names{"b", "c", "a", "d"}));
    const std::string rule = std::string(36, '-') + "\n";
    EXPECT_EQ(log.texts(), (Names{rule, "name : b, priority: 0\n", "name : c, priority: 0\n", "name : a, priority: 5\n",
                                  "name : d, priority: 65535\n", rule}));
}

TEST(GuiManager, SettleHoldsDrawingForATenthOfASecond)
{
    Frame f;
    EXPECT_FALSE(f.manager->isDrawSuppressed(false));
    f.manager->setSettle(true);
    EXPECT_TRUE(f.manager->isDrawSuppressed(false));
    runFrames(*f.manager, 2, 0.05f);
    EXPECT_TRUE(f.manager->isDrawSuppressed(false)) << "0.1 s is not yet over it";
    f.manager->update(0.01f);
    EXPECT_FALSE(f.manager->isDrawSuppressed(false));

    // The host's hold counts unless asked without it; suppression switched
    // off overrides every hold.
    f.manager->setBlackoutHold(true);
    EXPECT_TRUE(f.manager->isDrawSuppressed(false));
    EXPECT_FALSE(f.manager->isDrawSuppressed(true));
    f.manager->setCrossFadeHold(true);
    EXPECT_TRUE(f.manager->isDrawSuppressed(true));
    f.manager->setBlackoutSuppressed(true);
    EXPECT_FALSE(f.manager->isDrawSuppressed(false));
}

TEST(GuiManager, InputBlockTakesTheInputAtTheEndOfTheFrame)
{
    Frame f;
    f.manager->setInputBlock(true);
    f.manager->update(kStep);
    EXPECT_TRUE(f.manager->isInputTaken());
    f.manager->setInputBlock(false);
    f.manager->update(kStep);
    EXPECT_FALSE(f.manager->isInputTaken());
}

// A behaviour that unloads menus from an update event: the menu being
// updated lives until its update returns, and the loop stops at the list's
// new end.
TEST(GuiManager, MenuUnloadedDuringItsUpdateIsSafe)
{
    class Unloading : public tvn::gui::IGuiBehavior {
    public:
        GuiManager* manager = nullptr;
        int updates = 0;
        void onUpdateMenuBegin(GuiMenu* /*menu*/) override
        {
            ++updates;
            manager->unloadMenu(orlet::OlQID("a"));
            manager->unloadMenu(orlet::OlQID("b"));
        }
    };
    Frame f;
    Unloading behavior;
    behavior.manager = f.manager.get();
    for (const char* name : {"a", "b"}) {
        f.load(name)->onOpenStart();
    }
    f.manager->update(kStep);
    f.manager->setBehavior(&behavior);

    f.manager->update(kStep);

    EXPECT_EQ(behavior.updates, 1);
    EXPECT_TRUE(f.seam.menus().empty());
    EXPECT_TRUE(f.names(Array::Active).empty());
}

} // namespace
