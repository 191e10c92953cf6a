// The pad bits the manager answers for directions, paging and the four face
// buttons.
#include <gtest/gtest.h>

#include <cstdint>

#include "../manager/GuiManagerTestSeam.h"
#include "tvn/gui/GuiManager.h"

namespace tvn::gui {
namespace {

using dravel::test::makeInitializedManager;
using dravel::test::ManagerPtr;

// The pad word's bits as the layout tables name them.
constexpr std::uint32_t kPadUp = 0x1, kPadRight = 0x2, kPadDown = 0x4, kPadLeft = 0x8;
constexpr std::uint32_t kPadL1 = 0x100, kPadR1 = 0x200, kPadL2 = 0x400, kPadR2 = 0x800;
constexpr std::uint32_t kPadLsLeft = 0x100000, kPadLsRight = 0x200000, kPadLsUp = 0x400000, kPadLsDown = 0x800000;
constexpr std::uint32_t kPadRsLeft = 0x1000000, kPadRsRight = 0x2000000, kPadRsUp = 0x4000000, kPadRsDown = 0x8000000;

TEST(InputMasks, PagingTable)
{
    ManagerPtr manager = makeInitializedManager();
    const struct {
        std::uint32_t flags;
        std::uint32_t next;
        std::uint32_t prev;
    } cases[] = {
        {0x24, kPadR2, kPadL2}, // the second shoulder pair wins over the first
        {0x2F, kPadR2, kPadL2},
        {0x04, kPadR1, kPadL1},
        {0x0F, kPadR1, kPadL1}, // shoulders ignore the axis and the stick/d-pad choice
        {0x02, kPadLsDown, kPadLsUp},
        {0x0A, kPadLsRight, kPadLsLeft},
        {0x03, kPadLsDown, kPadLsUp}, // stick only wins over d-pad only
        {0x01, kPadDown, kPadUp},
        {0x09, kPadRight, kPadLeft},
        {0x00, kPadDown | kPadLsDown, kPadUp | kPadLsUp},
        {0x08, kPadRight | kPadLsRight, kPadLeft | kPadLsLeft},
        {0x10, kPadDown | kPadLsDown, kPadUp | kPadLsUp}, // an unknown bit changes nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manager->getNextInputMask(c.flags), c.next) << std::hex << c.flags;
        EXPECT_EQ(manager->getPrevInputMask(c.flags), c.prev) << std::hex << c.flags;
    }
}

TEST(InputMasks, DirectionTable)
{
    ManagerPtr manager = makeInitializedManager();
    const struct {
        bool stickOnly;
        bool dpadOnly;
        bool rightStick;
        std::uint32_t up;
    } cases[] = {
        {false, false, false, kPadUp | kPadLsUp},
        {false, false, true, kPadUp | kPadLsUp | kPadRsUp},
        {true, false, false, kPadLsUp},
        {true, false, true, kPadLsUp | kPadRsUp},
        {false, true, false, kPadUp},
        {false, true, true, kPadUp},   // the d-pad answer never takes the right stick
        {true, true, false, kPadLsUp}, // stick only wins
        {true, true, true, kPadLsUp | kPadRsUp},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manager->getUpInputMask(c.stickOnly, c.dpadOnly, c.rightStick), c.up)
            << c.stickOnly << c.dpadOnly << c.rightStick;
    }
    // Each direction has bits of its own.
    EXPECT_EQ(manager->getDownInputMask(false, false, true), kPadDown | kPadLsDown | kPadRsDown);
    EXPECT_EQ(manager->getLeftInputMask(false, false, true), kPadLeft | kPadLsLeft | kPadRsLeft);
    EXPECT_EQ(manager->getRightInputMask(false, false, true), kPadRight | kPadLsRight | kPadRsRight);
    EXPECT_EQ(manager->getDownInputMask(true, false, false), kPadLsDown);
    EXPECT_EQ(manager->getLeftInputMask(false, true, false), kPadLeft);
    EXPECT_EQ(manager->getRightInputMask(true, false, false), kPadLsRight);
}

TEST(FaceButtons, SwapsMoveTheirOwnPairOnly)
{
    ManagerPtr manager = makeInitializedManager();
    const auto bits = [&manager] {
        return std::array<std::uint32_t, 4>{manager->getDecideButtonBit(), manager->getCancelButtonBit(),
                                            manager->getThirdButtonBit(), manager->getFourthButtonBit()};
    };
    using Bits = std::array<std::uint32_t, 4>;
    EXPECT_EQ(bits(), (Bits{64, 32, 16, 128}));

    manager->setButtonSwap(true);
    EXPECT_EQ(bits(), (Bits{32, 64, 128, 16}));

    manager->setButtonSwap(false);
    manager->setDecideCancelSwap(true);
    EXPECT_EQ(bits(), (Bits{32, 64, 16, 128}));

    // The decide/cancel setter leaves a third/fourth swap set before alone.
    manager->setButtonSwap(true);
    manager->setDecideCancelSwap(false);
    EXPECT_EQ(bits(), (Bits{64, 32, 128, 16}));
}

} // namespace
} // namespace tvn::gui
