// The pad device: maps by pad type, raw layout and stored assignment,
// trigger shaping, dead zone, raw layout 4, notifications and the queries.
// Sequences over many updates are traces in tests/fixtures/pad/.
#include "dravel/fw/input/GamePad.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "dravel/fw/db/Database.h"
#include "FrameStep.h"

namespace dravel::fw::input {
namespace {

using dravel::test::kFrame;

// The stored assignment lives in the process-wide save database.
struct SaveDatabase {
    SaveDatabase() : db(db::Database::create()) {}
    // The destructor takes the process-wide instance down with the test, since
    // WithoutADatabaseNothingIsStoredOrRead asserts that getInstance() is null and may run later
    // in the same process.
    ~SaveDatabase() { db::Database::destroy(); }
    void setGroup(int group, int64_t value)
    {
        db->setInteger("sys_game_pad_button_index_" + std::to_string(group), value);
    }
    // The default of -7 tells a key that was never written from a stored 0.
    int64_t group(int group) const { return db->getInteger("sys_game_pad_button_index_" + std::to_string(group), -7); }
    db::Database* db;
};

struct RawInput {
    int n = GamePad::kButtonCount;
    int m = 4;
    std::array<uint8_t, GamePad::kButtonCount> buttons{};
    std::array<float, GamePad::kAxisCount> axes{};

    RawInput& press(int raw)
    {
        buttons.at(raw) = 1;
        return *this;
    }
    RawInput& axis(int raw, float value)
    {
        axes.at(raw) = value;
        return *this;
    }
};

void step(GamePad& pad, const RawInput& in, const io::hid::PadKeyLayout* layout = nullptr)
{
    pad.update(kFrame, in.n, in.buttons.data(), in.m, in.axes.data(), layout);
}

// A pad of raw layout 3 after its first update, which derives the maps from
// its counts (type 3).
void arrive(GamePad& pad, int n, int m)
{
    RawInput idle;
    idle.n = n;
    idle.m = m;
    step(pad, idle);
}

std::vector<int> buttonMaps(const GamePad& pad)
{
    std::vector<int> maps;
    for (int i = 0; i < GamePad::kButtonCount; ++i) maps.push_back(pad.buttonMap(i));
    return maps;
}

TEST(GamePadMaps, DerivedFromTheCountsWhenNothingIsStored)
{
    SaveDatabase database;
    GamePad fresh;
    EXPECT_EQ(fresh.padType(), 3);
    EXPECT_EQ(buttonMaps(fresh), std::vector<int>(28, 255)) << "no counts yet";

    struct Case {
        int n;
        int m;
        int dpadFirst;
        int identityUpTo;
    };
    // The derived map is the identity for the n raw buttons, with entries 14 to 17 sent to the
    // four raw buttons from n - 14 on: 20 buttons give 20 - 14 = 6, so the d-pad reads raw 6 to 9.
    // With 10 buttons there is no such block, and nothing is mapped.
    for (const Case c : {Case{28, 4, 14, 28}, Case{20, 4, 6, 20}, Case{14, 6, 0, 14}, Case{10, 4, -1, 0}}) {
        GamePad pad;
        arrive(pad, c.n, c.m);
        std::vector<int> expected(28, 255);
        for (int i = 0; i < c.identityUpTo; ++i) expected[i] = i;
        // This loop has to run after the identity loop because it overwrites part of it: with 20
        // buttons, entries 14 to 17 change to 6 to 9.
        for (int i = 0; c.dpadFirst >= 0 && i < 4; ++i) expected[14 + i] = c.dpadFirst + i;
        EXPECT_EQ(buttonMaps(pad), expected) << c.n << " buttons";
        EXPECT_EQ(pad.rawLayout(), GamePad::kRawLayoutUnlisted);
        EXPECT_EQ(pad.axisMap(5), 5);
        EXPECT_FALSE(pad.isUserMapped());
    }
}

TEST(GamePadMaps, StoredBytesReplaceOnlyTheirEntriesAndNeverTheDpad)
{
    SaveDatabase database;
    // Only the low byte, for entry 0, holds an assignment; a byte of FF leaves its entry as
    // derived. The cast is needed because the literal is above the int64_t maximum, and it keeps
    // the bytes while the stored number turns negative.
    database.setGroup(0, int64_t(0xFFFFFFFFFFFFFF05u));
    // Group 1: entry 10 to raw 3, entry 14 (d-pad) to raw 1.
    database.setGroup(1, int64_t(0xFF01FFFFFF03FFFFu));
    GamePad pad;
    arrive(pad, 28, 4);
    std::vector<int> expected(28);
    for (int i = 0; i < 28; ++i) expected[i] = i;
    expected[0] = 5;
    expected[10] = 3;
    EXPECT_EQ(buttonMaps(pad), expected);
    EXPECT_TRUE(pad.isUserMapped());

    // Logical 0 now reads raw 5; raw 0 is no longer any mapped button.
    step(pad, RawInput{}.press(5));
    // Entry 5 still reads raw 5 as well, so one raw button sets two logical bits: 0x80 for logical
    // 0 and 0x200 for logical 5.
    EXPECT_EQ(pad.onMask(), 0x80u | 0x200u);
    step(pad, RawInput{}.press(0));
    EXPECT_EQ(pad.onMask(), 0u);
}

TEST(GamePadMaps, XInputPadsIgnoreTheStoredAssignment)
{
    SaveDatabase database;
    // A stored 0 is not an empty group: its bytes would send their entries to raw 0. Had the pad
    // read these two groups, entries 0-7 and 24-27 would all be 0 instead of the identity.
    database.setGroup(0, 0);
    database.setGroup(3, 0);
    GamePad pad;
    pad.setRawLayout(GamePad::kRawLayoutXInput);
    arrive(pad, 28, 6);
    std::vector<int> identity(28);
    for (int i = 0; i < 28; ++i) identity[i] = i;
    EXPECT_EQ(buttonMaps(pad), identity);
}

TEST(GamePadMaps, FixedTypesAndTheStoredType)
{
    SaveDatabase database;
    GamePad pad;
    // A fixed type fills the maps at once, without an update or button counts. Logical buttons may
    // share a raw one, as entries 12, 13 and 24-27 do with raw 12 here.
    pad.setPadType(1);
    EXPECT_EQ(buttonMaps(pad), (std::vector<int>{2,  0,  1,  3,  4,   5,   10,  11,  6,   7,   8,  9,  12, 12,
                                                 14, 15, 16, 17, 255, 255, 255, 255, 255, 255, 12, 12, 12, 12}));
    EXPECT_EQ(pad.axisMap(2), 4);
    EXPECT_EQ(pad.axisMap(5), 2);

    database.db->setInteger("sys_game_pad_name", 2);
    pad.setPadType(GamePad::kStoredPadType);
    EXPECT_EQ(pad.padType(), 2);
    EXPECT_EQ(buttonMaps(pad), (std::vector<int>{3,  1,  0,  2,  6,   7,   8,   9,   11,  10,  4,  5,  28, 28,
                                                 13, 14, 15, 12, 255, 255, 255, 255, 255, 255, 24, 25, 26, 27}));
    // Type 2 selects no trigger axes: fully pulled triggers read 0.
    RawInput pulled;
    pulled.m = 6;
    pulled.axes = {0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    step(pad, pulled);
    EXPECT_EQ(pad.axes(), (std::array<float, 6>{0.5f, 0, 0, 0, 0, 0}));

    // The low 32 bits of 2^32 are all zero, so a plain narrowing to a 32-bit int would select type
    // 0. The value has to be recognised as out of range first.
    database.db->setInteger("sys_game_pad_name", int64_t{1} << 32);
    pad.setPadType(GamePad::kStoredPadType);
    EXPECT_EQ(pad.padType(), GamePad::kDefaultPadType) << "a type no int holds";
}

TEST(GamePadMaps, SaveButtonMapPacksEightEntriesLowByteFirst)
{
    SaveDatabase database;
    GamePad pad;
    pad.setIdentityMaps();
    pad.setButtonMap(26, 255);
    for (int g = 0; g < 4; ++g) pad.saveButtonMap(g);
    pad.saveButtonMap(4);
    EXPECT_EQ(database.group(0), 0x0706050403020100);
    EXPECT_EQ(database.group(1), 0x0F0E0D0C0B0A0908);
    EXPECT_EQ(database.group(3), 0x1BFF1918) << "entries 24-27, the high bytes 0";
    EXPECT_EQ(database.group(4), -7) << "no group 4";

    // Read back by the next selection of type 3; 255 leaves the derived entry.
    GamePad next;
    // The 9 set by hand must not survive: setPadType(3) derives the map anew and lays the stored
    // bytes over it, which gives entry 2 its saved value 2.
    next.setButtonMap(2, 9);
    next.setPadType(3);
    EXPECT_EQ(next.buttonMap(2), 2);
    EXPECT_EQ(next.buttonMap(26), 255) << "nothing derived for a pad without buttons";
}

TEST(GamePadMaps, WithoutADatabaseNothingIsStoredOrRead)
{
    ASSERT_EQ(db::Database::getInstance(), nullptr);
    GamePad pad;
    pad.setPadType(GamePad::kStoredPadType);
    EXPECT_EQ(pad.padType(), GamePad::kDefaultPadType);
    pad.saveButtonMap(0);
    arrive(pad, 28, 4);
    EXPECT_FALSE(pad.isUserMapped());
    EXPECT_EQ(pad.buttonMap(0), 0);
}

TEST(GamePad, SharedTriggerAxisOfRawLayout1)
{
    struct Case {
        float shared;
        float axis4;
        float axis5;
        uint32_t on;
    };
    // Raw axis 2 carries both triggers here, told apart by sign. 0.8 becomes 0.8 on axis 5 with
    // bit 0x400, and -0.8 becomes a positive 0.8 on axis 4 with bit 0x800. The pulls of 0.3 and
    // -0.05 are too small and leave both axes at 0.
    for (const Case c : {Case{0.8f, 0.0f, 0.8f, 0x400}, Case{-0.8f, 0.8f, 0.0f, 0x800}, Case{0.3f, 0.0f, 0.0f, 0},
                         Case{-0.05f, 0.0f, 0.0f, 0}}) {
        GamePad pad;
        pad.setRawLayout(GamePad::kRawLayoutSharedTriggers);
        pad.setPadType(1);
        RawInput in;
        in.m = 5;
        step(pad, in.axis(2, c.shared));
        EXPECT_FLOAT_EQ(pad.axis(4), c.axis4) << c.shared;
        EXPECT_FLOAT_EQ(pad.axis(5), c.axis5) << c.shared;
        EXPECT_EQ(pad.onMask(), c.on) << c.shared;
    }
}

TEST(GamePad, DeadZoneAndStickBits)
{
    struct Case {
        int axis;
        float value;
        float reads;
        uint32_t on;
    };
    // 0.4 already counts and comes through unscaled, while 0.39 reads 0. The bits run from
    // 0x100000 for axis 0 to 0x800000 for axis 3 and carry no direction: -0.4 on axis 1 simply
    // sets that axis's bit.
    for (const Case c : {Case{0, 0.39f, 0.0f, 0}, Case{0, 0.4f, 0.4f, 0x100000}, Case{1, -0.4f, -0.4f, 0x200000},
                         Case{2, -0.39f, 0.0f, 0}, Case{3, 1.0f, 1.0f, 0x800000}}) {
        GamePad pad;
        arrive(pad, 28, 4);
        step(pad, RawInput{}.axis(c.axis, c.value));
        EXPECT_FLOAT_EQ(pad.axis(c.axis), c.reads) << c.axis << " at " << c.value;
        EXPECT_EQ(pad.onMask(), c.on) << c.axis << " at " << c.value;
    }
    // Pads with six axes report their triggers from -1 at rest.
    GamePad pad;
    pad.setRawLayout(GamePad::kRawLayoutXInput);
    arrive(pad, 28, 6);
    RawInput triggers;
    triggers.m = 6;
    // The shaping is (raw + 1) / 2: -1 gives 0 and 0 gives 0.5. An axis 4 or 5 left at raw 0
    // therefore counts as half pulled on such a pad, not as released.
    triggers.axes = {0, 0, 0, 0, -1.0f, 0.0f};
    step(pad, triggers);
    EXPECT_FLOAT_EQ(pad.axis(4), 0.0f);
    EXPECT_FLOAT_EQ(pad.axis(5), 0.5f);
}

TEST(GamePad, RawLayout4Triggers)
{
    GamePad pad;
    // Five axes on a pad of the default raw layout select raw layout 4, whose two trigger bits
    // raise the raw button count from 28 to 30 and push the d-pad entries from 14-17 to 16-19.
    arrive(pad, 28, 5);
    ASSERT_EQ(pad.rawLayout(), GamePad::kRawLayoutFiveAxes);
    EXPECT_EQ(pad.rawButtonCount(), 30);
    EXPECT_EQ(pad.axisMap(2), 4);
    EXPECT_EQ(pad.axisMap(4), 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pad.buttonMap(14 + i), 16 + i);

    RawInput in;
    in.m = 5;
    step(pad, RawInput(in).axis(2, -0.8f));
    EXPECT_FLOAT_EQ(pad.axis(4), 0.8f);
    EXPECT_EQ(pad.onMask(), 0x20000u) << "raw bit 25: logical button 25";
    // The count is checked again because the two extra bits must not be added once more by a later
    // update.
    EXPECT_EQ(pad.rawButtonCount(), 30);

    // The d-pad block moves two up, where entries 14-17 find it.
    const uint32_t dpad[] = {0x1, 0x2, 0x4, 0x8};
    for (int i = 0; i < 4; ++i) {
        step(pad, RawInput(in).press(14 + i));
        EXPECT_EQ(pad.onMask(), dpad[i]) << "d-pad raw " << 14 + i;
    }

    // Axis 5's trigger takes raw bit 14, which only a user entry reads.
    pad.setButtonMap(6, 14);
    step(pad, RawInput(in).axis(2, 0.8f));
    EXPECT_FLOAT_EQ(pad.axis(5), 0.8f);
    EXPECT_EQ(pad.onMask(), 0x400u);
}

TEST(GamePad, RawLayout4DpadThroughTheBothHandsLayout)
{
    io::hid::PadKeyLayout bothHands;
    bothHands.masks = {0x8,      0x4,       0x2,       0x1,        0x100,     0x200,     0x10,     0x20,
                       0x40,     0x80,      0x400,     0x1000,     0x2000,    0x800,     0x4000,   0x40000,
                       0x20000,  0x10000,   0x8000,    0x800000,   0x1000000, 0x80000,   0x100000, 0x200000,
                       0x400000, 0x2000000, 0x8000000, 0x10000000, 0x4000000, 0x20000000};
    GamePad pad;
    // The maps are settled without a layout; bothHands goes only to the checked steps and has to
    // give the same d-pad and trigger masks as RawLayout4Triggers gets without one.
    arrive(pad, 28, 5);
    RawInput in;
    in.m = 5;
    const uint32_t dpad[] = {0x1, 0x2, 0x4, 0x8};
    for (int i = 0; i < 4; ++i) {
        step(pad, RawInput(in).press(14 + i), &bothHands);
        EXPECT_EQ(pad.onMask(), dpad[i]) << "d-pad raw " << 14 + i;
    }
    step(pad, RawInput(in).axis(2, -0.8f).axis(0, -0.5f), &bothHands);
    EXPECT_EQ(pad.onMask(), 0x20000u | 0x100000u);
    EXPECT_FLOAT_EQ(pad.axis(0), -0.5f);
}

struct Recorder final : PadListener {
    std::vector<std::pair<std::string, uint32_t>> calls;
    void onPadOn(uint32_t mask) override { calls.emplace_back("on", mask); }
    void onPadTrigger(uint32_t mask) override { calls.emplace_back("trigger", mask); }
    void onPadRelease(uint32_t mask) override { calls.emplace_back("release", mask); }
    void onPadRepeat(uint32_t mask) override { calls.emplace_back("repeat", mask); }
};

TEST(GamePad, NotifiesOnTriggerReleaseRepeatInThatOrder)
{
    GamePad pad;
    arrive(pad, 28, 4);
    // Button 1 is held before the recorder is attached. Going from 1 to 2 in a single update then
    // makes the release mask (0x40) and the trigger mask (0x20) both non-zero, and only that
    // update is recorded.
    step(pad, RawInput{}.press(1));
    Recorder recorder;
    pad.setListener(&recorder);
    step(pad, RawInput{}.press(2));
    using Calls = std::vector<std::pair<std::string, uint32_t>>;
    EXPECT_EQ(recorder.calls, (Calls{{"on", 0x20}, {"trigger", 0x20}, {"release", 0x40}, {"repeat", 0x20}}));
    // The next step releases button 2, so a listener still attached would get further calls.
    // Detaching also matters because the pad is declared first and so outlives the recorder.
    pad.setListener(nullptr);
    step(pad, RawInput{});
    EXPECT_EQ(recorder.calls.size(), 4u);
}

TEST(GamePad, AnalogCodesTestTheSticksAndTheTriggerButtons)
{
    struct Case {
        int code;
        RawInput in;
    };
    RawInput base;
    // Codes 0-3 are the stick axes, whatever the sign of the deflection; 4 and 5 are the trigger
    // buttons in reverse order, so code 4 needs logical button 7 and code 5 button 6.
    const Case cases[] = {{0, RawInput(base).axis(0, -0.9f)}, {1, RawInput(base).axis(1, 0.9f)},
                          {2, RawInput(base).axis(2, 0.5f)},  {3, RawInput(base).axis(3, -0.5f)},
                          {4, RawInput(base).press(7)},       {5, RawInput(base).press(6)}};
    for (const Case& c : cases) {
        GamePad pad;
        arrive(pad, 28, 4);
        step(pad, c.in);
        EXPECT_TRUE(pad.isAnalogOn(c.code) && pad.isAnalogTrigger(c.code) && pad.isAnalogRepeat(c.code)) << c.code;
        EXPECT_FALSE(pad.isAnalogRelease(c.code)) << c.code;
        for (const Case& other : cases) {
            EXPECT_EQ(pad.isAnalogOn(other.code), other.code == c.code) << c.code << " vs " << other.code;
        }
        step(pad, base);
        EXPECT_TRUE(pad.isAnalogRelease(c.code)) << c.code;
        EXPECT_FALSE(pad.isAnalogOn(c.code)) << c.code;
    }
    GamePad pad;
    arrive(pad, 28, 4);
    step(pad, RawInput{}.press(6).press(7).axis(0, 1.0f).axis(1, 1.0f).axis(2, 1.0f).axis(3, 1.0f));
    EXPECT_FALSE(pad.isAnalogOn(6));
    EXPECT_FALSE(pad.isAnalogOn(-1));
}

TEST(GamePad, NavigationInputIsReadFromTheStoredRawInput)
{
    struct Case {
        RawInput in;
        bool navigation;
    };
    const Case cases[] = {{RawInput{}.press(14), true},          {RawInput{}.press(4), true},
                          {RawInput{}.press(10), true},          {RawInput{}.axis(1, 0.5f), true},
                          {RawInput{}.press(0).press(5), false}, {RawInput{}.axis(2, 0.9f), false},
                          {RawInput{}.axis(0, 0.3f), false}};
    // A layout that drives nothing: the stored input still counts as it came.
    const io::hid::PadKeyLayout idle;
    for (const Case& c : cases) {
        GamePad pad;
        arrive(pad, 28, 4);
        step(pad, c.in, &idle);
        // The zero mask proves that the layout has suppressed the logical buttons and sticks, so a
        // true answer below can only come from the raw input.
        ASSERT_EQ(pad.onMask(), 0u);
        EXPECT_EQ(pad.hasNavigationInput(), c.navigation);
    }
}

TEST(GamePad, CountsAreCutAndIndicesPastTheInputReadReleased)
{
    GamePad pad;
    std::vector<uint8_t> buttons(40, 1);
    std::vector<float> axes(9, 1.0f);
    pad.update(kFrame, 40, buttons.data(), 9, axes.data(), nullptr);
    EXPECT_EQ(pad.rawButtonCount(), 28);
    EXPECT_EQ(pad.rawAxisCount(), 6);
    // A null axis pointer turns the given count of 4 into 0, so the sticks read by the previous
    // update are dropped while the buttons stay held.
    pad.update(kFrame, 40, buttons.data(), 4, nullptr, nullptr);
    EXPECT_EQ(pad.rawAxisCount(), 0);
    EXPECT_EQ(pad.onMask(), 0xFFFFFu) << "every button with a mask bit, no stick";
    pad.update(kFrame, -3, buttons.data(), 0, nullptr, nullptr);
    EXPECT_EQ(pad.rawButtonCount(), 0);
    EXPECT_EQ(pad.releaseMask(), 0xFFFFFu);

    // Entries at or past the raw count, or unassigned, never read as held.
    pad.update(kFrame, 20, buttons.data(), 3, axes.data(), nullptr);
    pad.setButtonMap(0, 20);
    pad.setButtonMap(1, 200);
    pad.setButtonMap(2, 255);
    pad.setAxisMap(0, 7);
    // Index 3 is the first past the three raw axes, as 20 is for the 20 buttons above. The buffers
    // hold a 1 at both places, so the zeros below show that the counts are checked and not the
    // buffer size.
    pad.setAxisMap(1, 3);
    pad.update(kFrame, 20, buttons.data(), 3, axes.data(), nullptr);
    EXPECT_EQ(pad.onMask() & 0xF0u, 0x10u) << "logical 3 alone";
    EXPECT_EQ(pad.axis(0), 0.0f);
    EXPECT_EQ(pad.axis(1), 0.0f);
    EXPECT_EQ(pad.axis(2), 1.0f);
}

} // namespace
} // namespace dravel::fw::input
