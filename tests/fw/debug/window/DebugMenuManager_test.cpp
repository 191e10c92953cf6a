// The debug menu manager: which window a touch reaches, and when the touch
// goes on to the rest of the engine.
#include "dravel/fw/debug/DebugMenuManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DebugWindowScope.h"

namespace dravel::test {
namespace {

using fw::debug::DebugTouchEvent;
using fw::debug::DebugWindowBase;

// Records the touches it is asked about, answering `takes`.
class RecordingWindow : public DebugWindowBase {
public:
    RecordingWindow(std::string name, std::vector<std::string>& log, bool takes)
        : DebugWindowBase(0, 0, ""), name_(std::move(name)), log_(log), takes_(takes)
    {
    }
    bool onTouchBegan(const int* xs, const int* ys, int count) override { return note("began", xs, ys, count); }
    bool onTouchEnded(const int* xs, const int* ys, int count) override { return note("ended", xs, ys, count); }
    bool onTouchCancelled(const int* xs, const int* ys, int count) override { return note("cancelled", xs, ys, count); }
    bool onTouchMoved(const int* xs, const int* ys, int count) override { return note("moved", xs, ys, count); }

private:
    bool note(const char* what, const int* xs, const int* ys, int count)
    {
        log_.push_back(name_ + " " + what + " " + std::to_string(xs[0]) + "," + std::to_string(ys[0]) + " " +
                       std::to_string(count));
        return takes_;
    }

    std::string name_;
    std::vector<std::string>& log_;
    bool takes_;
};

// The windows a case lists belong to the fixture: TearDown takes them off
// the manager's list while they still live (a window of the case's own
// stack frame would be gone by then).
class DebugMenuManager : public ::testing::Test {
protected:
    void TearDown() override
    {
        while (DebugWindowBase* window = manager_.windows().head()) {
            manager_.windows().remove(window);
        }
    }

    RecordingWindow& makeWindow(std::string name, bool takes)
    {
        return *windows_.emplace_back(std::make_unique<RecordingWindow>(std::move(name), log_, takes));
    }

    DebugWindowScope scope_;
    std::vector<std::string> log_;
    std::vector<std::unique_ptr<RecordingWindow>> windows_;
    fw::debug::DebugMenuManager manager_;
    const int xs_[2] = {30, 90};
    const int ys_[2] = {40, 95};
};

TEST_F(DebugMenuManager, InnermostChildAsked)
{
    RecordingWindow& top = makeWindow("top", true);
    auto* middle = new RecordingWindow("middle", log_, true);
    top.setChild(middle);
    middle->setChild(new RecordingWindow("inner", log_, false));
    manager_.windows().pushBack(&top);

    // Two points come in; the window sees the first alone.
    EXPECT_FALSE(manager_.onTouchBegan(xs_, ys_, 2)) << "the innermost declined";
    EXPECT_FALSE(manager_.onTouchEnded(xs_, ys_, 1));
    EXPECT_FALSE(manager_.onTouchCancelled(xs_, ys_, 1));
    EXPECT_FALSE(manager_.onTouchMoved(xs_, ys_, 1));
    EXPECT_EQ(log_, (std::vector<std::string>{"inner began 30,40 1", "inner ended 30,40 1", "inner cancelled 30,40 1",
                                              "inner moved 30,40 1"}));
}

TEST_F(DebugMenuManager, FirstWindowThatTakesTheTouchEndsTheSearch)
{
    RecordingWindow& declines = makeWindow("declines", false);
    RecordingWindow& takes = makeWindow("takes", true);
    RecordingWindow& last = makeWindow("last", true);
    manager_.windows().pushBack(&declines);
    manager_.windows().pushBack(&takes);
    manager_.windows().pushBack(&last);
    EXPECT_TRUE(manager_.onTouchBegan(xs_, ys_, 1));
    EXPECT_EQ(log_, (std::vector<std::string>{"declines began 30,40 1", "takes began 30,40 1"}));

    log_.clear();
    EXPECT_FALSE(manager_.onTouchMoved(xs_, ys_, 0)) << "an event without points reaches no window";
    EXPECT_TRUE(log_.empty());
}

TEST_F(DebugMenuManager, WithoutWindowsEveryTouchGoesOn)
{
    EXPECT_FALSE(manager_.onTouchBegan(xs_, ys_, 1));
    EXPECT_FALSE(manager_.onTouchEnded(xs_, ys_, 1));
    EXPECT_FALSE(manager_.onTouchCancelled(xs_, ys_, 1));
    EXPECT_FALSE(manager_.onTouchMoved(xs_, ys_, 1));
    EXPECT_EQ(fw::debug::DebugMenuManager::getInstance(), &manager_);
}

} // namespace
} // namespace dravel::test
