// The transition manager: the queue runs one transition at a time, the
// running list side by side; fixed room; cancelling and dropping requests,
// also from inside a behaviour event.
#include <gtest/gtest.h>

#include "../../support/CapturingSink.h"
#include "TransitionTestSupport.h"
#include "tvn/gui/GuiTransitionRequest.h"

namespace {

using dravel::test::CapturingSink;
using dravel::test::transition::kFrame;
using dravel::test::transition::TransitionBench;
using tvn::gui::GuiMenu;
using tvn::gui::GuiTransitionManager;
using tvn::gui::GuiTransitionSet;
using Strings = std::vector<std::string>;

using dravel::test::transition::kClose;
using dravel::test::transition::kOpen;
constexpr std::int32_t kAlpha = GuiTransitionSet::kAlpha;

// Events per update until the manager is idle.
std::vector<Strings> framesToEnd(TransitionBench& bench)
{
    std::vector<Strings> frames;
    while (bench.transitions().isBusy() && frames.size() < 50) {
        bench.step();
        frames.push_back(bench.takeEvents());
    }
    return frames;
}

TEST(TransitionManager, QueueRunsInTurnListRunsTogether)
{
    TransitionBench bench;
    GuiMenu* a = bench.load("a");
    GuiMenu* b = bench.load("b");
    EXPECT_FALSE(bench.transitions().isBusy());

    ASSERT_TRUE(bench.transitions().requestTransition(a, kOpen, kAlpha, 0.0f, false, false));
    ASSERT_TRUE(bench.transitions().requestTransition(b, kOpen, kAlpha, 0.0f, false, false));
    EXPECT_TRUE(bench.transitions().isBusy());
    EXPECT_EQ(framesToEnd(bench),
              (std::vector<Strings>{{"onOpenMenu a 0", "onOpenedMenu a"}, {"onOpenMenu b 1", "onOpenedMenu b"}}));

    ASSERT_TRUE(bench.transitions().requestTransition(a, kClose, kAlpha, 0.0f, false, true));
    ASSERT_TRUE(bench.transitions().requestTransition(b, kClose, kAlpha, 0.0f, false, true));
    EXPECT_EQ(bench.transitions().getRunningCount(), 2u);
    EXPECT_EQ(framesToEnd(bench),
              (std::vector<Strings>{{"onCloseMenu a", "onClosedMenu a 0", "onCloseMenu b", "onClosedMenu b 1"}}));
    EXPECT_EQ(bench.transitions().getRunningCount(), 0u);
}

TEST(TransitionManager, FullQueueAndListRefuse)
{
    TransitionBench bench;
    GuiMenu* menu = bench.load("title");
    struct Case {
        bool running;
        std::size_t room;
        const char* log;
    };
    for (const Case& c : {Case{false, GuiTransitionManager::kQueueCapacity, "transition queue full"},
                          Case{true, GuiTransitionManager::kRunningCapacity, "transition list full"}}) {
        SCOPED_TRACE(c.running);
        for (std::size_t i = 0; i < c.room; ++i) {
            ASSERT_TRUE(bench.transitions().requestTransition(menu, kOpen, kAlpha, 0.5f, false, c.running));
        }
        CapturingSink sink;
        EXPECT_FALSE(bench.transitions().requestTransition(menu, kOpen, kAlpha, 0.5f, false, c.running));
        EXPECT_TRUE(sink.contains(c.log));
        EXPECT_TRUE(sink.contains("title"));
    }
    EXPECT_FALSE(bench.transitions().startOrientationTransition(kAlpha, 0.5f)) << "the queue is full";
    EXPECT_EQ(bench.transitions().getQueueCount(), GuiTransitionManager::kQueueCapacity);
    EXPECT_EQ(bench.transitions().getRunningCount(), GuiTransitionManager::kRunningCapacity);

    CapturingSink sink;
    EXPECT_FALSE(bench.transitions().requestTransition(nullptr, kOpen, kAlpha, 0.0f, false, false));
    EXPECT_TRUE(sink.contains("without a menu"));

    bench.transitions().clear();
    EXPECT_FALSE(bench.transitions().isBusy());
    EXPECT_EQ(menu->getRefCount(), 1) << "the cleared requests let the menu go";
}

TEST(TransitionManager, CancelAndDropChooseByMenu)
{
    TransitionBench bench;
    GuiMenu* a = bench.load("a");
    GuiMenu* resident = bench.load("resident");
    resident->setResident(true);
    for (bool running : {false, true}) {
        for (GuiMenu* menu : {a, resident, a}) {
            ASSERT_TRUE(bench.transitions().requestTransition(menu, kOpen, kAlpha, 0.5f, false, running));
        }
    }
    bench.step(); // the front of the queue and the whole list are started
    ASSERT_TRUE(bench.transitions().startOrientationTransition(kAlpha, 0.5f));

    bench.transitions().cancelMenuRequests(orlet::OlQID("resident"));
    EXPECT_EQ(bench.transitions().getQueueCount(), 3u);
    EXPECT_EQ(bench.transitions().getRunningCount(), 2u);

    // The orientation switch has no single menu: it stays.
    bench.transitions().dropNonResidentRequests();
    EXPECT_EQ(bench.transitions().getQueueCount(), 1u);
    EXPECT_EQ(bench.transitions().getRunningCount(), 0u);

    CapturingSink sink;
    bench.transitions().dumpCounts();
    ASSERT_EQ(sink.texts().size(), 2u);
    EXPECT_TRUE(sink.contains("transition queue count 1"));
    EXPECT_TRUE(sink.contains("transition list count 0"));
}

// A behaviour that unloads a menu as soon as it has closed: the request that
// sent the event is cancelled under its own step.
class UnloadOnClosed : public dravel::test::RecordingGuiBehavior {
public:
    tvn::gui::GuiManager* manager = nullptr;
    void onClosedMenu(GuiMenu* menu, std::int32_t index) override
    {
        RecordingGuiBehavior::onClosedMenu(menu, index);
        manager->unloadMenu(menu->getName());
    }
};

TEST(TransitionManager, MenuUnloadedFromItsOwnClosedEvent)
{
    TransitionBench bench;
    UnloadOnClosed behavior;
    behavior.recordFrames = false;
    behavior.manager = bench.manager.get();
    bench.manager->setBehavior(&behavior);
    GuiMenu* a = bench.load("a");
    GuiMenu* b = bench.load("b");
    behavior.events->clear();
    ASSERT_TRUE(bench.transitions().requestTransition(a, kClose, kAlpha, 0.0f, false, true));
    ASSERT_TRUE(bench.transitions().requestTransition(b, kClose, kAlpha, 0.05f, false, true));
    ASSERT_TRUE(bench.transitions().requestTransition(a, kOpen, kAlpha, 0.05f, false, true));

    bench.step();
    EXPECT_EQ(*behavior.events, (Strings{"onCloseMenu a", "onClosedMenu a 0", "onUnloadedMenu a", "onCloseMenu b"}))
        << "a's later request went with it; b's close goes on";
    EXPECT_EQ(bench.manager->findMenu(orlet::OlQID("a")), nullptr);
    EXPECT_EQ(bench.transitions().getRunningCount(), 1u);
    bench.step(6);
    EXPECT_EQ(behavior.events->back(), "onUnloadedMenu b");
    EXPECT_FALSE(bench.transitions().isBusy());
    bench.manager->setBehavior(&bench.behavior);
}

} // namespace
