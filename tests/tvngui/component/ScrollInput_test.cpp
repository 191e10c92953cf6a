// A scroll view's wheel, R3 and direction keys: the wheel under the
// pointer, sticks and keys by the direction set, the confirm and cancel
// marks its listeners see first, and the input list it joins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../manager/GuiManagerTestSeam.h"
#include "ScrollSceneSupport.h"
#include "../../../tvngui/src/component/ScrollviewComponentNode.h"

namespace dravel::test::scroll {
namespace {

using tvn::gui::ScrollviewComponentNode;

// Input bits in the layout encoding.
constexpr std::uint32_t kLDown = 0x4;
constexpr std::uint32_t kStickLDown = 0x800000;
constexpr std::uint32_t kStickRLeft = 0x1000000;
constexpr std::uint32_t kStickRRight = 0x2000000;
constexpr std::uint32_t kStickRUp = 0x4000000;
constexpr std::uint32_t kStickRDown = 0x8000000;
constexpr std::uint32_t kR3 = 0x2000;
// The manager's default confirm (R_Down) and cancel (R_Right) bits.
constexpr std::uint32_t kConfirm = 0x40;
constexpr std::uint32_t kCancel = 0x20;

// The view's one child placed so that the content ends at (w, h), then the
// view fitted to it, as a menu does after changing the content.
void fitScrollContentTo(ScrollScene& scene, float w, float h)
{
    tvn::gui::GuiNode* item = scene.view().getFirstChild();
    item->setPosition(w - item->getSize()[0], h - item->getSize()[1]);
    scene.scroll->fitContentSize(true);
}

TEST(ScrollInput, WheelAndSticks)
{
    ScrollScene scene;
    ASSERT_NE(scene.scroll, nullptr);
    scene.scroll->setScrollPosition(0.0f, -500.0f);

    // The wheel: two steps of 10 a unit, only with the pointer over and the
    // wheel switched on.
    scene.hoverIn();
    scene.wheel(-1.0f);
    EXPECT_EQ(scene.viewY(), -500.0f) << "wheel off";
    scene.scroll->setWheelEnabled(true);
    scene.hoverOut();
    scene.wheel(-1.0f);
    EXPECT_EQ(scene.viewY(), -500.0f) << "pointer away";
    scene.hoverIn();
    scene.wheel(-1.0f);
    EXPECT_EQ(scene.viewY(), -520.0f);
    EXPECT_TRUE(scene.scroll->isOperating()) << "the wheel moved it this frame";
    scene.wheel(1.0f);
    EXPECT_EQ(scene.viewY(), -500.0f);
    scene.frame();
    EXPECT_FALSE(scene.scroll->isOperating());

    // Sticks: four steps, down first; the right stick by default.
    scene.scroll->setInputFocus(true);
    EXPECT_TRUE(scene.key(kStickRDown));
    EXPECT_EQ(scene.viewY(), -540.0f);
    EXPECT_TRUE(scene.key(kStickRUp));
    EXPECT_EQ(scene.viewY(), -500.0f);

    // With the left direction set the direction keys and the left stick do
    // it, and the right stick nothing.
    scene.scroll->enableInput(ScrollviewComponentNode::kLeftDirectionBit);
    EXPECT_TRUE(scene.key(kLDown));
    EXPECT_EQ(scene.viewY(), -540.0f);
    EXPECT_TRUE(scene.key(kStickLDown));
    EXPECT_EQ(scene.viewY(), -580.0f);
    EXPECT_FALSE(scene.key(kStickRDown));
    EXPECT_EQ(scene.viewY(), -580.0f);

    // R3 back to the top, only with an input device and the pointer over.
    scene.scroll->setResetButtonEnabled(true);
    // The held mask lasts one frame.
    const auto holdR3 = [&scene] { scene.touches().setHeldMask(*scene.manager, kR3); };
    holdR3();
    scene.frame();
    EXPECT_EQ(scene.viewY(), -580.0f) << "no input device";
    scene.manager->setInputDeviceType(1);
    scene.hoverOut();
    holdR3();
    scene.frame();
    EXPECT_EQ(scene.viewY(), -580.0f);
    scene.hoverIn();
    holdR3();
    scene.frame();
    EXPECT_EQ(scene.viewY(), 0.0f);
    EXPECT_EQ(scene.viewX(), 0.0f);
}

// What stops the update step's wheel: each case breaks one condition of a
// scroll view that otherwise moves by 20 for one wheel unit.
TEST(ScrollInput, WheelNeedsAnEnabledNodeWithInputAndNoHeldAutoScroll)
{
    struct Case {
        const char* name;
        std::function<void(ScrollScene&)> setup;
        float moved;
    };
    const Case cases[] = {
        {"all set", [](ScrollScene&) {}, 20.0f},
        {"node disabled", [](ScrollScene& s) { s.scroll->setEnabled(false); }, 0.0f},
        {"input disabled", [](ScrollScene& s) { s.scroll->setInputDisabled(true); }, 0.0f},
        {"auto-scroll held", [](ScrollScene& s) { s.scroll->scrollToBottom(true); }, 0.0f},
        {"nothing scrolls", [](ScrollScene& s) { fitScrollContentTo(s, 300.0f, 300.0f); }, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollScene scene;
        scene.scroll->setScrollPosition(0.0f, -500.0f);
        scene.scroll->setWheelEnabled(true);
        scene.hoverIn();
        c.setup(scene);
        const float before = scene.viewY();
        // The update pass alone: a held auto-scroll would move the view in
        // the pre-update.
        scene.touches().setWheel(1.0f);
        scene.scroll->updateRecursive(ScrollScene::kStep, true);
        EXPECT_EQ(scene.viewY() - before, c.moved);
    }
}

TEST(ScrollInput, DirectionKeysReadTheScrollingAxis)
{
    struct Case {
        const char* name;
        float viewWidth, viewHeight;
        bool focus;
        bool inputDisabled;
        std::uint32_t word;
        float dx, dy;
    };
    const Case cases[] = {
        {"both axes: vertical first, down", 900, 2000, true, false, kStickRDown, 0, -40},
        {"both axes: right is not read", 900, 2000, true, false, kStickRRight, 0, 0},
        {"horizontal: right", 900, 300, true, false, kStickRRight, -40, 0},
        {"horizontal: left", 900, 300, true, false, kStickRLeft, 40, 0},
        {"horizontal: down is not read", 900, 300, true, false, kStickRDown, 0, 0},
        {"down wins over up", 900, 2000, true, false, kStickRDown | kStickRUp, 0, -40},
        {"nothing scrolls", 300, 300, true, false, kStickRDown, 0, 0},
        {"no focus", 900, 2000, false, false, kStickRDown, 0, 0},
        {"input disabled", 900, 2000, true, true, kStickRDown, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollScene scene;
        fitScrollContentTo(scene, c.viewWidth, c.viewHeight);
        scene.scroll->setScrollPosition(-300.0f, -200.0f);
        const float x = scene.viewX();
        const float y = scene.viewY();
        scene.scroll->setInputFocus(c.focus);
        scene.scroll->setInputDisabled(c.inputDisabled);
        const bool handled = scene.key(c.word);
        EXPECT_EQ(handled, c.dx != 0.0f || c.dy != 0.0f);
        EXPECT_EQ(scene.viewX() - x, c.dx);
        EXPECT_EQ(scene.viewY() - y, c.dy);
    }
}

// The listeners' onInput lines.
std::vector<std::string> inputLines(const ScrollRecorder& recorder)
{
    std::vector<std::string> out;
    std::copy_if(recorder.lines.begin(), recorder.lines.end(), std::back_inserter(out),
                 [](const std::string& line) { return line.rfind("input ", 0) == 0; });
    return out;
}

// The listeners see every event with a first word, marked for the confirm
// and cancel buttons, before any scrolling; a positive count handles it, any
// non-zero count ends it.
TEST(ScrollInput, ListenersSeeMarkedWordsFirst)
{
    const auto words = [](std::uint32_t w) {
        const std::string t = std::to_string(w);
        return "input " + t + "," + t + "," + t;
    };
    struct Case {
        const char* name;
        std::int32_t count;
        std::uint32_t word;
        std::uint32_t marked;
        bool handled;
        float dy;
    };
    const Case cases[] = {
        {"confirm, taken", 1, kConfirm | kStickRDown, kConfirm | kStickRDown | ScrollviewComponentNode::kConfirmMark,
         true, 0},
        {"cancel, passed on", 0, kCancel | kStickRDown, kCancel | kStickRDown | ScrollviewComponentNode::kCancelMark,
         true, -40},
        {"negative count ends unhandled", -1, kStickRDown, kStickRDown, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollScene scene;
        scene.scroll->setScrollPosition(0.0f, -500.0f);
        scene.scroll->setInputFocus(true);
        scene.recorder.clear();
        scene.recorder.handle = c.count;
        EXPECT_EQ(scene.key(c.word), c.handled);
        EXPECT_EQ(inputLines(scene.recorder), std::vector<std::string>{words(c.marked)});
        EXPECT_EQ(scene.viewY(), -500.0f + c.dy);
    }

    // Without a first word the listeners hear nothing; the keys still act.
    ScrollScene scene;
    scene.scroll->setScrollPosition(0.0f, -500.0f);
    scene.scroll->setInputFocus(true);
    scene.recorder.clear();
    bool handled = false;
    scene.scroll->getInputHandler()->handleInput(scene.scroll.get(), 0, 0, kStickRDown, 0, handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(inputLines(scene.recorder).empty());
    EXPECT_EQ(scene.viewY(), -540.0f);
}

TEST(ScrollInput, EnableInputJoinsListZeroOrOne)
{
    ScrollScene scene;
    tvn::gui::GuiManagerTestSeam seam(*scene.manager);
    tvn::gui::IGuiEventListener* handler = scene.scroll->getInputHandler();
    const auto inList = [&](std::size_t index) {
        const auto& list = seam.listeners(index);
        return std::count(list.begin(), list.end(), handler);
    };

    scene.scroll->enableInput(ScrollviewComponentNode::kLeftDirectionBit);
    EXPECT_EQ(inList(0), 1);
    EXPECT_EQ(inList(1), 0);
    EXPECT_TRUE(scene.scroll->isLeftDirectionSet());
    scene.scroll->enableInput(ScrollviewComponentNode::kInputListBit);
    EXPECT_EQ(inList(0), 0) << "moved to the other list";
    EXPECT_EQ(inList(1), 1);
    EXPECT_FALSE(scene.scroll->isLeftDirectionSet());
    scene.scroll->disableInput();
    EXPECT_EQ(inList(1), 0);

    scene.scroll->enableInput(ScrollviewComponentNode::kInputListBit);
    scene.scroll.reset();
    EXPECT_EQ(inList(1), 0) << "a destroyed scroll view leaves its list";
}

} // namespace
} // namespace dravel::test::scroll
