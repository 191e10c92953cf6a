// The keyboard device: event queue limits, state bits of one frame, the
// repeat timing and the input reset.
#include "dravel/fw/input/KeyboardDevice.h"

#include <gtest/gtest.h>

#include <vector>

#include "FrameStep.h"

namespace dravel::fw::input {
namespace {

using dravel::test::kFrame;
// Lies inside the accepted range of key codes, 1 to 95.
constexpr uint8_t kKeyboardA = 32;

using K = KeyboardDevice;

// One engine frame: events, update, then the end of the frame.
struct KeyboardFrames {
    // The device under test, with a log of the frames in which the key's repeat fired. Tests that
    // step a frame by hand must set frame themselves to keep the numbering right.
    KeyboardDevice keyboard;
    std::vector<int> repeatFrames;
    int frame = 0;

    // Frames count from 1, because the counter goes up before the update. The state is read before
    // the frame ends.
    void run(int count)
    {
        for (int i = 0; i < count; ++i) {
            ++frame;
            keyboard.update(kFrame);
            if ((keyboard.state(kKeyboardA) & K::kRepeat) != 0) {
                repeatFrames.push_back(frame);
            }
            keyboard.endFrame();
        }
    }
};

TEST(KeyboardDevice, HeldKeyRepeatsInThePressFrameThenAfterHalfASecondThenEveryTenth)
{
    KeyboardFrames f;
    ASSERT_TRUE(f.keyboard.queueKey(kKeyboardA, true));
    // The press frame is run by hand so that the bits can be checked before and after endFrame.
    // That is why the frame number and the first repeat are entered manually.
    f.keyboard.update(kFrame);
    f.frame = 1;
    EXPECT_EQ(f.keyboard.state(kKeyboardA), K::kTracked | K::kHeld | K::kPressed | K::kRepeat);
    EXPECT_EQ(f.keyboard.frameState(kKeyboardA), f.keyboard.state(kKeyboardA));
    EXPECT_TRUE(f.keyboard.inputSeen());
    f.repeatFrames.push_back(1);
    f.keyboard.endFrame();
    // Ending the frame removes only the press bit. The repeat bit stays until the next update
    // works it out anew.
    EXPECT_EQ(f.keyboard.state(kKeyboardA), K::kTracked | K::kHeld | K::kRepeat);

    // 0.65 s at 60 frames per second: frames 1 to 40.
    f.run(39);
    // The repeats are at frame 1, at frame 31 and at 37 or 38. A fourth would come after frame 40.
    ASSERT_EQ(f.repeatFrames.size(), 3u);
    // Frame 31 is 0.5 s after the press; the next comes 0.1 s (six frames,
    // seven with float rounding) later.
    EXPECT_EQ(f.repeatFrames[1], 31);
    EXPECT_GE(f.repeatFrames[2], 37);
    EXPECT_LE(f.repeatFrames[2], 38);
    EXPECT_EQ(f.keyboard.state(kKeyboardA), K::kTracked | K::kHeld);
}

// A tap shorter than a frame must not get lost: both edges are reported, but the key is neither
// held nor repeating.
TEST(KeyboardDevice, PressAndReleaseInOneFrame)
{
    KeyboardDevice keyboard;
    ASSERT_TRUE(keyboard.queueKey(kKeyboardA, true));
    ASSERT_TRUE(keyboard.queueKey(kKeyboardA, false));
    keyboard.update(kFrame);
    EXPECT_EQ(keyboard.state(kKeyboardA), K::kPressed | K::kReleased);
    EXPECT_EQ(keyboard.frameState(kKeyboardA), K::kPressed | K::kReleased);
    EXPECT_TRUE(keyboard.inputSeen());
    keyboard.endFrame();
    EXPECT_EQ(keyboard.state(kKeyboardA), 0);
    EXPECT_FALSE(keyboard.inputSeen());
    // endFrame hands the flag on to inputSeenLast, where it remains until the next update.
    EXPECT_TRUE(keyboard.inputSeenLast());
    keyboard.update(kFrame);
    EXPECT_EQ(keyboard.state(kKeyboardA), 0);
    EXPECT_FALSE(keyboard.inputSeenLast());
}

// The queue keeps the order of events. Release then press leaves the key held with both edge bits
// set, whereas press then release leaves it up.
TEST(KeyboardDevice, ReleaseAndPressAgainInOneFrameRestartsTheRepeat)
{
    KeyboardFrames f;
    f.keyboard.queueKey(kKeyboardA, true);
    f.run(20);
    f.keyboard.queueKey(kKeyboardA, false);
    f.keyboard.queueKey(kKeyboardA, true);
    f.keyboard.update(kFrame);
    EXPECT_EQ(f.keyboard.state(kKeyboardA), K::kTracked | K::kHeld | K::kPressed | K::kReleased | K::kRepeat);
    f.keyboard.endFrame();
    f.frame = 21;
    // Earlier repeats are dropped so that the first entry is the next one after the restart.
    f.repeatFrames.clear();
    // Without the restart the first delay would run out at frame 31.
    f.run(35);
    ASSERT_FALSE(f.repeatFrames.empty());
    // The new press is in frame 21, and half a second is 30 frames, so the repeat is due at frame
    // 51.
    EXPECT_EQ(f.repeatFrames.front(), 51);
}

// Covers both reasons for queueKey to return false: a full queue and a code outside 1 to 95.
TEST(KeyboardDevice, QueueTakesThirtyOneEventsAndOnlyKeyCodes)
{
    KeyboardDevice keyboard;
    for (uint8_t code = 1; code <= 31; ++code) {
        ASSERT_TRUE(keyboard.queueKey(code, true)) << int(code);
    }
    EXPECT_FALSE(keyboard.queueKey(40, true));
    keyboard.update(kFrame);
    // The 31st event, the last one accepted, must still be processed.
    EXPECT_EQ(keyboard.state(31) & K::kHeld, K::kHeld);
    EXPECT_EQ(keyboard.state(40), 0) << "the 32nd event was dropped";
    // The update emptied the queue.
    EXPECT_TRUE(keyboard.queueKey(40, true));

    for (uint8_t code : {0, 96, 255}) {
        EXPECT_FALSE(keyboard.queueKey(code, true)) << int(code);
    }
    // Reading a code out of range gives 0, even for a negative one.
    EXPECT_EQ(keyboard.state(-1), 0);
    EXPECT_EQ(keyboard.state(96), 0);
}

// A release without a press sets no release bit, yet the event still counts as input for the
// frame.
TEST(KeyboardDevice, ReleaseOfAKeyNotHeldOnlyTracksIt)
{
    KeyboardDevice keyboard;
    keyboard.queueKey(kKeyboardA, false);
    keyboard.update(kFrame);
    EXPECT_EQ(keyboard.state(kKeyboardA), 0);
    EXPECT_TRUE(keyboard.inputSeen());
}

TEST(KeyboardDevice, ClearInputForgetsHeldKeysAndPendingEventsButKeepsTheTiming)
{
    KeyboardFrames f;
    f.keyboard.queueKey(kKeyboardA, true);
    f.run(10);
    // Still in the queue when the reset comes, since no update runs in between.
    f.keyboard.queueKey(kKeyboardA + 1, true);
    f.keyboard.clearInput();
    EXPECT_EQ(f.keyboard.state(kKeyboardA), 0);
    EXPECT_FALSE(f.keyboard.inputSeenLast());

    f.repeatFrames.clear();
    // Frames 11 to 15, with no events.
    f.run(5);
    EXPECT_EQ(f.keyboard.state(kKeyboardA), 0) << "not held until a new press";
    EXPECT_EQ(f.keyboard.state(kKeyboardA + 1), 0) << "the pending press was dropped";
    EXPECT_TRUE(f.repeatFrames.empty());

    // The stale release changes nothing; a new press starts over with the
    // 0.5 s delay.
    f.keyboard.queueKey(kKeyboardA, false);
    f.run(1);
    EXPECT_EQ(f.keyboard.state(kKeyboardA), 0);
    f.keyboard.queueKey(kKeyboardA, true);
    f.run(31);
    // The stale release used frame 16, so the new press falls in frame 17 and its delayed repeat
    // 30 frames later, in frame 47.
    EXPECT_EQ(f.repeatFrames, (std::vector<int>{17, 47}));
}

} // namespace
} // namespace dravel::fw::input
