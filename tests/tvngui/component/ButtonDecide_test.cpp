// The decide key on a button through the handler in event list 10: the
// three flag sets the host passes, the hold that long-presses once, and the
// gate of the node's second spare flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../touch/ScriptedTouchDriver.h"
#include "ButtonTestSupport.h"

namespace dravel::test::button {
namespace {

using Lines = std::vector<std::string>;

// Compares whole lines, so an expected string has to carry its parameter and position too; a click
// logged at any point other than (50,20) would count as 0.
long countOf(const Lines& lines, const std::string& line)
{
    return std::count(lines.begin(), lines.end(), line);
}

// One frame of the key: the four masks and whether the handler consumed it.
struct KeyFrame {
    bool on = false;
    bool trigger = false;
    bool repeat = false;
    bool release = false;
};

// Calls the button's own handler directly instead of going through the manager's event list. Each
// true member of the frame becomes the whole of `bit` and each false one becomes 0. `handled`
// starts false on every call, so a true result means that this very frame was consumed, not an
// earlier one.
bool feed(tvn::gui::ButtonComponentNode& button, std::uint32_t bit, const KeyFrame& frame)
{
    bool handled = false;
    button.getDecideHandler()->handleInput(&button, frame.on ? bit : 0, frame.trigger ? bit : 0, frame.repeat ? bit : 0,
                                           frame.release ? bit : 0, handled);
    return handled;
}

// 0x6000 holds 0x2000, which by itself clicks on release in the table of the next test, plus
// 0x4000. The test walks one button through two holds, one on each side of the long-press time.
TEST(ButtonDecide, LongPressFlags6000)
{
    ButtonScene scene;
    auto button = scene.makeButton(buttonXml("B", "<ActionParam>P</ActionParam>"));
    RecordingButtonListener listener(scene.log);
    button->addListener(&listener);
    button->enableInput(0x6000);
    const std::uint32_t bit = scene.manager->getDecideButtonBit();
    ScriptedTouchDriver driver(*button->getCollisionNode());

    // Held past the long-press time (the manager's 2 s): one long press,
    // and the release after it does not click.
    EXPECT_TRUE(feed(*button, bit, {.on = true, .trigger = true}));
    driver.holdKey(1.9f);
    EXPECT_FALSE(feed(*button, bit, {.on = true})) << "not yet";
    EXPECT_EQ(countOf(scene.log.lines(), "onButtonLongPressed(P)"), 0);
    // 1.9 s and 0.2 s add up to 2.1 s, just past the 2 s limit, so the next frame is the one that
    // is consumed. A further 0.5 s must not yield a second long press.
    driver.holdKey(0.2f);
    EXPECT_TRUE(feed(*button, bit, {.on = true}));
    driver.holdKey(0.5f);
    EXPECT_FALSE(feed(*button, bit, {.on = true})) << "once per hold";
    EXPECT_FALSE(feed(*button, bit, {.release = true}));
    const Lines held = scene.log.lines();
    EXPECT_EQ(countOf(held, "onButtonLongPressed(P)"), 1);
    EXPECT_EQ(countOf(held, "monitor 11(P)"), 1);
    EXPECT_EQ(countOf(held, "onButtonClicked(P)(50,20)"), 0);
    scene.log.clear();

    // Released before the long-press time: the release clicks.
    EXPECT_TRUE(feed(*button, bit, {.on = true, .trigger = true}));
    // This hold has to be counted from the new trigger. If the 2.6 s of the first hold were
    // carried over, 0.5 s more would already be a long press and the release would not click.
    driver.holdKey(0.5f);
    EXPECT_FALSE(feed(*button, bit, {.on = true}));
    EXPECT_TRUE(feed(*button, bit, {.release = true}));
    const Lines tapped = scene.log.lines();
    EXPECT_EQ(countOf(tapped, "onButtonClicked(P)(50,20)"), 1);
    EXPECT_EQ(countOf(tapped, "onButtonLongPressed(P)"), 0);
    EXPECT_FALSE(button->isKeyClicking()) << "set only while the key drives the hit area";
}

// Each row gets its own scene, so no hold or log line passes from one flag set to the next. The
// ignored frame goes first, while the click count is still 0, and the clicking frame must then
// raise it to exactly 1.
TEST(ButtonDecide, FlagsPickTheClickingFrame)
{
    struct Case {
        const char* name;
        std::uint32_t flags;
        KeyFrame clicks;
        KeyFrame ignored;
    };
    // The frame that clicks under flags 0 is the very one that 0x8000 ignores. The 0x2000 row sets
    // on, trigger and repeat together in its ignored frame, so nothing but the release can have
    // made the click.
    const Case cases[] = {
        {"press", 0, {.on = true, .trigger = true}, {.release = true}},
        {"auto-repeat", 0x8000, {.on = true, .repeat = true}, {.on = true, .trigger = true}},
        {"release", 0x2000, {.release = true}, {.on = true, .trigger = true, .repeat = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonScene scene;
        auto button = scene.makeButton(buttonXml("B", "<ActionParam>P</ActionParam>"));
        RecordingButtonListener listener(scene.log);
        button->addListener(&listener);
        button->enableInput(c.flags);
        const std::uint32_t bit = scene.manager->getDecideButtonBit();

        EXPECT_FALSE(feed(*button, bit, c.ignored));
        // The exclusive or flips two bits: 0x20 becomes 0x40 and 0x40 becomes 0x20. The test thus
        // follows whichever of the two the manager reports as the decide button, instead of fixing
        // one.
        EXPECT_FALSE(feed(*button, bit ^ 0x60, c.clicks)) << "the other face button";
        EXPECT_EQ(countOf(scene.log.lines(), "onButtonClicked(P)(50,20)"), 0);
        EXPECT_TRUE(feed(*button, bit, c.clicks));
        EXPECT_EQ(countOf(scene.log.lines(), "onButtonClicked(P)(50,20)"), 1);

        // The log is not cleared here, so the count staying at 1 shows that the same frame that
        // has just clicked adds nothing once the flag is off.
        button->setSpareFlag2(false);
        EXPECT_FALSE(feed(*button, bit, c.clicks)) << "the spare flag shuts the key out";
        EXPECT_EQ(countOf(scene.log.lines(), "onButtonClicked(P)(50,20)"), 1);
    }
}

// The manager is asked whether it has listeners at all, not which ones. The first check is
// therefore an ASSERT: with a listener already there, a later true would say nothing about this
// button.
TEST(ButtonDecide, EventListTenHoldsTheHandlerWhileEnabled)
{
    ButtonScene scene;
    auto button = scene.makeButton(buttonXml("B", ""));
    ASSERT_FALSE(scene.manager->hasEventListeners());
    button->enableInput(0x8000);
    EXPECT_TRUE(scene.manager->hasEventListeners());
    EXPECT_EQ(button->getDecideFlags(), 0x8000u);
    EXPECT_EQ(button->getDecideHandler()->getNode(), button.get());
    button->disableInput();
    EXPECT_FALSE(scene.manager->hasEventListeners());
}

} // namespace
} // namespace dravel::test::button
