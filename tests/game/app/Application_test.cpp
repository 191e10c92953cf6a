// The game application object: its start-up and shutdown step machines,
// updates and resizes before and after the game frame is ready, and the
// shutdown time-out.
#include "game/app/Application.h"
#include "game/app/frame/MainFrame.h"

#include "TestRootFrame.h"

#include <gtest/gtest.h>

namespace dravel::game {
namespace {

// A game frame that starts and ends at once, so the application's own steps
// are what the tests count.
class InstantFrame : public mirel::app::frame::MainFrame {
public:
    using MainFrame::MainFrame;
    int onInitialize() override { return 1; }
    int onTerminate() override { return 1; }
};

struct InstantApplication : Application {
    mirel::app::frame::MainFrame* createGameFrame(int width, int height) override
    {
        return new InstantFrame(width, height);
    }
};

int initialise(Application& app)
{
    int calls = 0;
    while (app.onInitialize() == 0 && calls < 10) {
        ++calls;
    }
    return calls + 1;
}

TEST(Application, NothingReachesTheGameFrameBeforeStartUpCompletes)
{
    InstantApplication app;
    EXPECT_EQ(app.onUpdate(0.016f), 0);
    app.onDraw();
    EXPECT_EQ(app.onResolutionChanged(640, 360), 1);
    EXPECT_EQ(app.gameFrame(), nullptr);

    EXPECT_EQ(app.onInitialize(), 0); // the frame is made
    ASSERT_NE(app.gameFrame(), nullptr);
    EXPECT_FALSE(app.isGameReady());
    EXPECT_EQ(app.onUpdate(0.016f), 0);
    EXPECT_EQ(app.gameFrame()->updateCount(), 0u);
    // A resize before the frame is ready is stored and handed over at the end.
    EXPECT_EQ(app.onResolutionChanged(800, 450), 1);
    EXPECT_EQ(app.onInitialize(), 0);
    EXPECT_EQ(app.onInitialize(), 1);
    EXPECT_TRUE(app.isGameReady());
    EXPECT_EQ(app.gameFrame()->width(), 800);
    EXPECT_EQ(app.gameFrame()->height(), 450);

    app.onUpdate(0.016f);
    EXPECT_EQ(app.gameFrame()->updateCount(), 1u);
    EXPECT_EQ(app.onResolutionChanging(1, 1), 1);
}

TEST(Application, TerminationEndsTheGameFrameAndReturnsOneOnTheFifthCall)
{
    InstantApplication app;
    initialise(app);
    ASSERT_TRUE(app.isGameReady());
    const int expected[] = {0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(app.onTerminate(), expected[i]) << "call " << i + 1;
    }
    EXPECT_EQ(app.gameFrame(), nullptr);
    EXPECT_FALSE(app.isGameReady());
    // The machine is back at its start, so a later run could start again.
    EXPECT_EQ(app.onInitialize(), 0);
    EXPECT_NE(app.gameFrame(), nullptr);
}

// A game frame that never ends its update.
class StubbornFrame : public InstantFrame {
public:
    using InstantFrame::InstantFrame;
    int onUpdate(float) override { return 0; }
};

TEST(Application, TerminationGivesUpWaitingAfterTheTimeOut)
{
    struct StubbornApplication : Application {
        mirel::app::frame::MainFrame* createGameFrame(int width, int height) override
        {
            return new StubbornFrame(width, height);
        }
    } app;
    initialise(app);
    app.setTerminateTimeout(std::chrono::milliseconds(30));
    EXPECT_EQ(app.onTerminate(), 0);
    EXPECT_EQ(app.onTerminate(), 0);
    EXPECT_NE(app.gameFrame(), nullptr) << "still waiting for the frame's update to end";
    const auto start = std::chrono::steady_clock::now();
    int result = 0;
    while (result == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        result = app.onTerminate();
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(app.gameFrame(), nullptr);
}

} // namespace
} // namespace dravel::game
