// The engine input object: its life cycle, the per-frame update and end of
// frame, the input reset and the pad-hold change with its listeners.
#include "dravel/fw/input/Input.h"
#include "dravel/fw/io/hid/IInputSysCallback.h"

#include "CapturingSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dravel::fw::input {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint8_t kKeyA = 32;

struct InputTest : ::testing::Test {
    InputTest()
    {
        input = Input::createInstance();
        input->initialize();
    }
    ~InputTest() override { Input::destroyInstance(); }

    Input* input = nullptr;
};

TEST(InputInstance, CreatedOnceActiveAfterInitialize)
{
    ASSERT_EQ(Input::getInstance(), nullptr);
    Input* first = Input::createInstance();
    EXPECT_EQ(Input::createInstance(), first);
    EXPECT_EQ(Input::getInstance(), first);
    EXPECT_FALSE(first->isActive());
    EXPECT_TRUE(first->initialize());
    EXPECT_TRUE(first->isActive());
    Input::destroyInstance();
    EXPECT_EQ(Input::getInstance(), nullptr);
}

TEST_F(InputTest, WithoutKeyActionsTheDevicesAreLeftAlone)
{
    input->keyboard().queueKey(kKeyA, true);
    input->mouse().onButton(MouseDevice::kLeft, true);
    EXPECT_FALSE(input->update(kFrame));
    EXPECT_EQ(input->keyboard().state(kKeyA), 0) << "the event stays queued";
    input->clearState();
    input->endFrame();
    EXPECT_EQ(input->mouse().held(), MouseDevice::kLeft);

    input->setKeyActionCount(1);
    EXPECT_TRUE(input->update(kFrame));
    EXPECT_NE(input->keyboard().state(kKeyA) & KeyboardDevice::kHeld, 0);
}

TEST_F(InputTest, UpdateReportsInputAndEndFrameClearsTheOneFrameBits)
{
    input->setKeyActionCount(1);
    EXPECT_FALSE(input->update(kFrame)) << "nothing happened";
    input->endFrame();

    input->keyboard().queueKey(kKeyA, true);
    input->mouse().onButton(MouseDevice::kRight, true);
    input->mouse().setWheel(1);
    EXPECT_TRUE(input->update(kFrame));
    input->endFrame();
    EXPECT_EQ(input->keyboard().state(kKeyA) & KeyboardDevice::kPressed, 0);
    EXPECT_EQ(input->mouse().wheel(), 0);
    EXPECT_EQ(input->mouse().held(), MouseDevice::kRight);

    // Held buttons keep counting as mouse input.
    input->mouse().onButton(MouseDevice::kRight, false);
    input->keyboard().queueKey(kKeyA, false);
    EXPECT_TRUE(input->update(kFrame));
    input->endFrame();
    EXPECT_FALSE(input->update(kFrame));
    input->endFrame();

    input->mouse().setPosition(5, 6);
    EXPECT_TRUE(input->update(kFrame)) << "a cursor move";
    input->endFrame();
    EXPECT_FALSE(input->update(kFrame));
}

TEST_F(InputTest, ClearStateWhileHeld)
{
    input->setKeyActionCount(1);
    input->keyboard().queueKey(kKeyA, true);
    input->mouse().onButton(MouseDevice::kLeft, true);
    input->mouse().setPosition(40, 50);
    input->pad().held = 0x3;
    input->pad().axes[0] = 0.5f;
    input->update(kFrame);
    input->endFrame();

    input->clearState();
    EXPECT_EQ(input->keyboard().state(kKeyA), 0);
    EXPECT_EQ(input->mouse().held(), 0);
    EXPECT_EQ(input->mouse().x(), 0);
    EXPECT_EQ(input->pad().held, 0u);
    EXPECT_EQ(input->pad().axes[0], 0.0f);

    for (int i = 0; i < 40; ++i) {
        input->update(kFrame);
        EXPECT_EQ(input->keyboard().state(kKeyA), 0) << "frame " << i;
        EXPECT_EQ(input->mouse().outHeld() | input->mouse().outRepeat(), 0) << "frame " << i;
        input->endFrame();
    }
    input->keyboard().queueKey(kKeyA, true);
    input->update(kFrame);
    EXPECT_EQ(input->keyboard().state(kKeyA) & (KeyboardDevice::kPressed | KeyboardDevice::kRepeat),
              KeyboardDevice::kPressed | KeyboardDevice::kRepeat);
}

TEST_F(InputTest, DeviceKindFollowsThePad)
{
    EXPECT_EQ(input->deviceKind(), Input::kDeviceKindMouseKeyboard);
    input->pad().active = true;
    EXPECT_EQ(input->deviceKind(), Input::kDeviceKindPad);
}

// Records the calls it gets; answers hold-change requests with `verdict`
// when set.
struct Listener : io::hid::IInputSysCallback {
    Listener(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}

    void onInputNotify(int) override {}
    void onPadHoldChangeRequest(int current, int requested, bool* accept) override
    {
        log.push_back(name + " ask " + std::to_string(current) + ">" + std::to_string(requested) +
                      (*accept ? " yes" : " no"));
        if (verdict >= 0) {
            *accept = verdict != 0;
        }
    }
    void onValidHoldsChanged() override {}
    void onPadHoldChanged(int hold) override { log.push_back(name + " changed " + std::to_string(hold)); }

    std::vector<std::string>& log;
    std::string name;
    int verdict = -1;
};

TEST_F(InputTest, PadHoldChangeAsksEveryListenerInOrder)
{
    std::vector<std::string> log;
    Listener first(log, "first");
    Listener second(log, "second");
    input->addListener(&first);
    input->addListener(&second);
    input->validHoldMask = 0x15;

    EXPECT_TRUE(input->changeCurrentPadHold(0));
    EXPECT_TRUE(log.empty()) << "hold 0 is already current";

    EXPECT_TRUE(input->changeCurrentPadHold(2));
    EXPECT_EQ(log, (std::vector<std::string>{"first ask 0>2 yes", "second ask 0>2 yes", "first changed 2",
                                             "second changed 2"}));
    EXPECT_EQ(input->currentHold, 2);

    // The first refuses, the second leaves the answer alone: refused.
    log.clear();
    first.verdict = 0;
    {
        dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
        dravel::test::CapturingSink sink;
        EXPECT_FALSE(input->changeCurrentPadHold(0));
        EXPECT_TRUE(
            sink.contains("Input::changeCurrentPadHold: コールバックによって拒否されました。無視します。hold=0"));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"first ask 2>0 yes", "second ask 2>0 no"}));
    EXPECT_EQ(input->currentHold, 2);

    // A later listener may overturn an earlier refusal.
    log.clear();
    second.verdict = 1;
    EXPECT_TRUE(input->changeCurrentPadHold(0));
    EXPECT_EQ(input->currentHold, 0);

    // An invalid hold asks nobody.
    log.clear();
    for (int hold : {1, 3, 5, -1}) {
        dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
        dravel::test::CapturingSink sink;
        EXPECT_FALSE(input->changeCurrentPadHold(hold)) << hold;
        EXPECT_TRUE(
            sink.contains("Input::changeCurrentPadHold: 有効な持ち方として設定されていません。無視します。hold=" +
                          std::to_string(hold)));
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(input->currentHold, 0);
}

TEST_F(InputTest, RemoveListenerDropsTheFirstMatchOnly)
{
    std::vector<std::string> log;
    Listener a(log, "a");
    Listener b(log, "b");
    input->addListener(&a);
    input->addListener(&b);
    input->addListener(&a);
    input->removeListener(&a);
    input->removeListener(&b);
    input->removeListener(&b); // absent: nothing
    input->validHoldMask = 0x3;
    EXPECT_TRUE(input->changeCurrentPadHold(1));
    EXPECT_EQ(log, (std::vector<std::string>{"a ask 0>1 yes", "a changed 1"}));
}

} // namespace
} // namespace dravel::fw::input
