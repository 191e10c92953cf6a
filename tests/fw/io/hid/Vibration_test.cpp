// Vibration patterns: the file's line and cell rules, the loader thread over a
// data folder, and the sound play hook that starts and stops patterns.
#include "fw/io/hid/Vibration.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Fixtures.h"
#include "TempDir.h"
#include "dravel/fw/io/hid/HidSys.h"

namespace dravel::fw::io::hid {
namespace {

using Lines = std::vector<std::string>;

// "name:count" per pattern, in table order.
Lines summary(const VibrationTable& table)
{
    Lines lines;
    for (const auto& [name, pattern] : table) {
        lines.push_back(name + ":" + std::to_string(pattern.count()));
    }
    return lines;
}

VibrationTable parse(std::string_view text)
{
    // The size is passed along with the pointer, so text holding a zero byte reaches the parser
    // whole and the parser decides where to stop.
    VibrationTable table;
    Vibration::parsePatterns(table, text.data(), text.size());
    return table;
}

// Starts the loader on `workDir` and waits (bounded) for the table.
const VibrationTable* load(HidSys& hid, const std::string& workDir)
{
    hid.startVibrationLoader(workDir);
    // The table appears from another thread, so it is polled every millisecond. After five seconds
    // the wait gives up and returns null, which callers must check before using the table. The
    // steady clock keeps that limit unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (hid.vibrationTable() == nullptr && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return hid.vibrationTable();
}

TEST(Vibration, LinesAndCellsMakePatterns)
{
    using namespace std::string_view_literals;
    struct Case {
        const char* what;
        std::string_view text;
        Lines patterns;
    };
    // A line with four cells adds a step to the current pattern; one with fewer starts a pattern
    // named by its first cell, so "1::2::3" names "1". An empty line leaves no pattern to add to,
    // and steps are lost until the next name. The zero byte case needs the sv suffix, since a view
    // made from a plain literal would end at that byte.
    const Case cases[] = {
        {"final line feed", "a\n1::2::3::4\n5::6::7::8\nb\n", {"a:2", "b:0"}},
        {"last pattern kept without a line after it", "a\n1::2::3::4\n5::6::7::8\nb\n1::2::3::4", {"a:2", "b:1"}},
        {"three cells name a pattern by the first", "1::2::3\nname::x\n", {"1:0", "name:0"}},
        {"carriage return stays in the name", "a\r\n1::2::3::4\r\n", {"a\r:1"}},
        {"steps before the first name are dropped", "1::2::3::4\nc\n", {"c:0"}},
        {"steps after an empty name are dropped", "a\n1::2::3::4\n\n5::6::7::8\nb\n9::9::9::9", {"a:1", "b:1"}},
        {"a later pattern of the same name replaces it", "a\n1::1::1::1\n1::1::1::1\na\n2::2::2::2\n", {"a:1"}},
        {"a zero byte ends the text", "a\n1::2::3::4\n\0b\n1::2::3::4"sv, {"a:1"}},
        {"byte order, shorter first", "b\nab\na\nB\n", {"B:0", "a:0", "ab:0", "b:0"}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(summary(parse(c.text)), c.patterns) << c.what;
    }
}

TEST(Vibration, StepCellsReadAsDecimalNumbers)
{
    // A cell with no leading number reads as 0, as x9 does, while 1e keeps its 1. 1e999 overflows
    // to infinity and -1e-999 underflows to negative zero. The last line splits into "1", ":2",
    // "", "3" and "4", so its four values are 1, 0, 0 and 3.
    const VibrationTable table = parse(
        "a\n"
        " 1.5::-2e1::+.25::x9::99\n"  // a fifth cell is ignored
        "3::\t-0.::7abc::1e\r\n"      // parsing stops at what does not fit
        "0x10::inf::1e999::-1e-999\n" // no hexadecimal or infinity words
        "1:::2::::3::4\n");           // cells split left to right
    const VibrationPattern& a = table.at("a");
    ASSERT_EQ(a.count(), 4);
    EXPECT_EQ(a.steps[0], (std::array<float, 4>{1.5f, -20.0f, 0.25f, 0.0f}));
    EXPECT_EQ(a.steps[1], (std::array<float, 4>{3.0f, 0.0f, 7.0f, 1.0f}));
    // -0.0f == 0.0f is true, so the array comparison cannot see the sign and it is checked here.
    EXPECT_TRUE(std::signbit(a.steps[1][1]));
    EXPECT_EQ(a.steps[2], (std::array<float, 4>{0.0f, 0.0f, std::numeric_limits<float>::infinity(), -0.0f}));
    EXPECT_EQ(a.steps[3], (std::array<float, 4>{1.0f, 0.0f, 0.0f, 3.0f}));
}

TEST(Vibration, StepsBeyondTheCapAreDroppedPerPattern)
{
    std::string text = "big\n";
    // The bound is inclusive, which writes one step more than the cap. Each step carries its index
    // in the first cell, so the last one kept shows that the extra step was dropped and did not
    // replace an earlier one.
    for (int i = 0; i <= Vibration::kMaxSteps; ++i) {
        text += std::to_string(i) + "::0::0::0\n";
    }
    text += "small\n1::1::1::1\n";
    const VibrationTable table = parse(text);
    EXPECT_EQ(summary(table), (Lines{"big:65536", "small:1"}));
    EXPECT_EQ(table.at("big").steps.back()[0], float(Vibration::kMaxSteps - 1));
}

TEST(Vibration, LoaderReadsTheDataFolder)
{
    HidSys hid;
    const VibrationTable* table = load(hid, test::fixturePath("vib"));
    ASSERT_NE(table, nullptr);
    // The names are compared before the loader is stopped, because vibrationTable() answers null
    // afterwards.
    EXPECT_EQ(summary(*table), (Lines{"Click:1", "Click.ogg:1", "Rumble:2", "se/:0", "se/.ogg:0"}));
    hid.stopVibrationLoader();
    EXPECT_EQ(hid.vibrationTable(), nullptr);
}

TEST(Vibration, EmptyFileLoadsAndMissingFileDoesNot)
{
    test::TempDir dir;
    // The loader is given the working directory and finds the file at root/data/vib.txt below it.
    dir.write("root/data/vib.txt", "");
    HidSys loaded;
    const VibrationTable* table = load(loaded, dir.path().string());
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->empty());

    HidSys missing;
    missing.startVibrationLoader(dir.file("nowhere"));
    // A load that fails leaves nothing to wait for, so the thread gets a fixed time before the
    // table is checked to be still null.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(missing.vibrationTable(), nullptr);
    missing.onSoundPlayed("Click", 0, 1.0f); // nothing to look up
}

float startOf(const HidSys& hid, const char* name)
{
    return hid.vibrationTable()->at(name).startTime.load();
}

// The names of the patterns that are started.
Lines started(const HidSys& hid)
{
    Lines names;
    for (const auto& [name, pattern] : *hid.vibrationTable()) {
        // A start time of exactly 0 means idle, so tests move the clock past 0 before they play a
        // sound.
        if (pattern.startTime.load() != 0.0f) {
            names.push_back(name);
        }
    }
    return names;
}

TEST(Vibration, PlayHookStartsPattern)
{
    HidSys hid;
    ASSERT_NE(load(hid, test::fixturePath("vib")), nullptr);
    hid.dispatch(0.5f);
    hid.onSoundPlayed("se/Click.ogg", 0, 1.0f);
    EXPECT_EQ(startOf(hid, "Click"), 0.5f);

    // Played again while it runs: the first start stays.
    hid.dispatch(0.25f);
    // The clock is now 0.75, so a restart would show up as a changed start time.
    hid.onSoundPlayed("se/Click.ogg", 0, 1.0f);
    EXPECT_EQ(startOf(hid, "Click"), 0.5f);

    // Silent makes it idle; the next audible play restarts it at the clock.
    hid.onSoundPlayed("se/Click.ogg", 0, 0.0f);
    EXPECT_EQ(startOf(hid, "Click"), 0.0f);
    hid.onSoundPlayed("se/Click.ogg", 0, 1.0f);
    EXPECT_EQ(startOf(hid, "Click"), 0.75f);

    // Volumes are clamped first: below 0 is silent, above 1 audible.
    hid.onSoundPlayed("se/Click.ogg", 0, -3.0f);
    EXPECT_EQ(startOf(hid, "Click"), 0.0f);
    // A volume just above 0 still counts as silent: the pattern was idle and stays so.
    hid.onSoundPlayed("se/Click.ogg", 0, 0.0001f);
    EXPECT_EQ(startOf(hid, "Click"), 0.0f);
    hid.onSoundPlayed("se/Click.ogg", 0, 5.0f);
    EXPECT_EQ(startOf(hid, "Click"), 0.75f);
    EXPECT_EQ(started(hid), Lines{"Click"});
}

TEST(Vibration, MusicAndVoiceNeverStartAPattern)
{
    HidSys hid;
    ASSERT_NE(load(hid, test::fixturePath("vib")), nullptr);
    hid.dispatch(1.0f);
    for (int category : {4, 5}) {
        hid.onSoundPlayed("Rumble", category, 1.0f);
    }
    EXPECT_EQ(started(hid), Lines{});
    for (int category : {0, 3, 6}) {
        // The silent play makes the pattern idle again. Without it, the start left by the previous
        // category would let the next one pass even if it started nothing.
        hid.onSoundPlayed("Rumble", category, 0.0f);
        hid.onSoundPlayed("Rumble", category, 1.0f);
        EXPECT_EQ(started(hid), Lines{"Rumble"}) << "category " << category;
    }
}

TEST(Vibration, SoundNameKeys)
{
    struct Case {
        const char* sound;
        Lines startedPatterns;
    };
    // With a "/" in the name, the key is the part after the last "/" up to the first "." that
    // follows, so "voice/a/Click.x.y" gives "Click". If that part is empty the whole name is the
    // key, which is why "Rumble/" does not find "Rumble".
    const Case cases[] = {
        {"se/Click.ogg", {"Click"}},
        {"voice/a/Click.x.y", {"Click"}},
        {"Click.ogg", {"Click.ogg"}}, // no "/": the whole name
        {"se/.ogg", {"se/.ogg"}},     // nothing before the ".": the whole name
        {"se/", {"se/"}},
        {"se/click.ogg", {}}, // case is kept
        {"Rumble/", {}},
    };
    for (const Case& c : cases) {
        // A new queue for each case keeps patterns started by earlier names out of the result.
        HidSys hid;
        ASSERT_NE(load(hid, test::fixturePath("vib")), nullptr);
        hid.dispatch(1.0f);
        hid.onSoundPlayed(c.sound, 0, 1.0f);
        EXPECT_EQ(started(hid), c.startedPatterns) << c.sound;
    }
}

} // namespace
} // namespace dravel::fw::io::hid
