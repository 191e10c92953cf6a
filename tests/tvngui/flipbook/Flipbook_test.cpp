// Flipbooks: loading animated WebP files into one texture per frame with
// their loop files (on a real GL context), refusing what cannot be shown,
// reading loop files, and the frame a time selects once the loop applies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../GutTestFiles.h"
#include "CapturingSink.h"
#include "DrawTestFixture.h"
#include "Fixtures.h"
#include "../../../tvngui/src/flipbook/GuiFlipbook.h"
#include "../../../tvngui/src/flipbook/GuiFlipbookDecoder.h"
#include "../../../tvngui/src/flipbook/GuiFlipbookLoader.h"
#include "tvn/gui/GuiManager.h"

namespace flipbook_test {

using dravel::test::CapturingSink;
using dravel::test::fixturePath;
using tvn::gui::GuiFlipbook;
using tvn::gui::GuiFlipbookFrame;
using tvn::gui::GuiFlipbookLoop;
using BookPtr = orlet::dw::OlRefPtr<GuiFlipbook>;

std::vector<std::int32_t> endTimes(const GuiFlipbook& book)
{
    std::vector<std::int32_t> ends;
    for (const GuiFlipbookFrame& frame : book.getFrames()) {
        ends.push_back(frame.endTime);
    }
    return ends;
}

// The warnings the loader logged, in order, without their line ends.
std::vector<std::string> warnings(const CapturingSink& log)
{
    std::vector<std::string> out;
    for (const CapturingSink::Entry& entry : log.entries()) {
        if (entry.level == orlet::OlLogLevel::Warn) {
            out.push_back(entry.text.substr(0, entry.text.find_last_not_of('\n') + 1));
        }
    }
    return out;
}

class Flipbook : public orlet::dw::DrawTestFixture {
protected:
    BookPtr load(const std::string& path, bool logMissing = true)
    {
        return manager_.getFlipbookLoader()->loadFlipbook(path.c_str(), logMissing);
    }

    tvn::gui::GuiManager manager_;
};

TEST_F(Flipbook, ThreeFramesAndLoopFile)
{
    const std::string path = fixturePath("gui/flipbook/three_frames.webp");
    const BookPtr book = load(path);
    ASSERT_TRUE(book);
    EXPECT_EQ(endTimes(*book), (std::vector<std::int32_t>{100, 200, 300}));
    EXPECT_EQ(book->getLoopBeginTime(), 0);
    EXPECT_EQ(book->getLoopEndTime(), 300);
    // The file's own count (endless); "three_frames.loop" beside it shares
    // only the stem and is not its loop file.
    EXPECT_EQ(book->getLoopCount(), 0);
    EXPECT_EQ(book->getName(), path);
    EXPECT_EQ(book->getOwner(), &manager_);
    for (const GuiFlipbookFrame& frame : book->getFrames()) {
        ASSERT_TRUE(frame.texture);
        EXPECT_EQ(frame.texture->getWidth(), 16);
        EXPECT_EQ(frame.texture->getHeight(), 16);
        EXPECT_NE(frame.texture->getFlags() & orlet::dw::OlTexture::kFlagLinear, 0);
    }

    // "<name>.loop" with only a loop count keeps the range of the frames.
    const BookPtr twin = load(fixturePath("gui/flipbook/three_frames_loop.webp"));
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->getLoopCount(), 3);
    EXPECT_EQ(twin->getLoopBeginTime(), 0);
    EXPECT_EQ(twin->getLoopEndTime(), 300);

    // No cache: a second load is a book of its own with textures of its own.
    const BookPtr again = load(path);
    ASSERT_TRUE(again);
    EXPECT_NE(again.get(), book.get());
    EXPECT_NE(again->getFrames()[0].texture->getName(), book->getFrames()[0].texture->getName());

    CapturingSink log;
    const std::string png = fixturePath("gui/flipbook/x.png");
    EXPECT_FALSE(load(png));
    EXPECT_EQ(warnings(log), (std::vector<std::string>{"texture is load failed: <" + png + ">"}));
}

// What is refused, and which refusals are logged: unreadable files only
// when asked; everything else as a failed load. An upper-case extension is
// still a WebP.
TEST_F(Flipbook, RefusesWhatItCannotShow)
{
    dravel::test::ScopedMemoryFiles files;
    const std::string frames = dravel::test::readFixture("gui/flipbook/three_frames.webp");
    files.access.files["/m/UPPER.WEBP"] = frames;
    files.access.files["/m/empty.webp"] = "";
    for (const char* name : {"truncated_frame.webp", "canvas_20000.webp", "no_frames.webp"}) {
        files.access.files[std::string("/m/") + name] =
            dravel::test::readFixture(std::string("malformed/flipbook/") + name);
    }
    const struct {
        const char* path;
        bool logMissing;
        const char* warning; // null: loads
    } cases[] = {
        {"/m/UPPER.WEBP", true, nullptr},
        {"/m/gone.webp", true, "can not open flipbook file: </m/gone.webp>"},
        {"/m/gone.webp", false, ""},
        {"/m/empty.webp", false, "texture is load failed: </m/empty.webp>"},
        {"/m/truncated_frame.webp", true, "texture is load failed: </m/truncated_frame.webp>"},
        {"/m/canvas_20000.webp", true, "texture is load failed: </m/canvas_20000.webp>"},
        {"/m/no_frames.webp", true, "texture is load failed: </m/no_frames.webp>"},
    };
    for (const auto& c : cases) {
        CapturingSink log;
        const BookPtr book = load(c.path, c.logMissing);
        if (c.warning == nullptr) {
            ASSERT_TRUE(book) << c.path;
            EXPECT_EQ(book->getFrames().size(), 3u);
            EXPECT_TRUE(warnings(log).empty());
            continue;
        }
        EXPECT_FALSE(book) << c.path;
        const std::vector<std::string> expected =
            *c.warning == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.warning};
        EXPECT_EQ(warnings(log), expected) << c.path << " " << c.logMissing;
    }
}

// Each attribute is taken only as a whole decimal integer; the rest keep
// what the animation gave.
TEST(FlipbookLoopFile, TakesDecimalIntegersOnly)
{
    dravel::test::ScopedMemoryFiles files;
    const struct {
        const char* text;
        GuiFlipbookLoop expected;
    } cases[] = {
        {R"(<a loop_begin_time="50" loop_end_time="250" loop_count="-5"><b loop_count="9"/></a>)", {-5, 50, 250}},
        {R"(<a loop_count="2"/>)", {2, 0, 300}},
        {R"(<a loop_begin_time="12abc" loop_end_time="0x10" loop_count="1.5"/>)", {0, 0, 300}},
        {R"(<a loop_end_time="99999999999" loop_count=""/>)", {0, 0, 300}},
        {R"(<a loop_end_time="0"/>)", {0, 0, 0}},
        {"not xml <", {0, 0, 300}},
    };
    for (const auto& c : cases) {
        files.access.files["/a.webp.loop"] = c.text;
        GuiFlipbookLoop loop{0, 0, 300};
        tvn::gui::readFlipbookLoopFile("/a.webp.loop", loop);
        EXPECT_EQ(loop.loopCount, c.expected.loopCount) << c.text;
        EXPECT_EQ(loop.loopBeginTime, c.expected.loopBeginTime) << c.text;
        EXPECT_EQ(loop.loopEndTime, c.expected.loopEndTime) << c.text;
    }
}

// Frames ending at 100, 200 and 300 ms under the loop settings: the frame
// index chosen at each time. Counts above 0 play the range that many times in
// all and then hold its end; an end of 0 is never taken modulo.
TEST(FlipbookLoop, RangeAndCountChooseTheFrame)
{
    const auto book = [](GuiFlipbookLoop loop) {
        std::vector<GuiFlipbookFrame> frames{{100, {}}, {200, {}}, {300, {}}};
        return std::make_unique<GuiFlipbook>("b.webp", nullptr, std::move(frames), loop);
    };
    const struct {
        GuiFlipbookLoop loop;
        std::vector<std::pair<std::int64_t, std::int32_t>> timesAndFrames;
    } cases[] = {
        {{0, 0, 300}, {{0, 0}, {100, 0}, {101, 1}, {250, 2}, {300, 0}, {350, 0}, {750, 1}}},
        {{-1, 0, 300}, {{250, 2}, {1000, 2}}},
        {{1, 0, 300}, {{250, 2}, {350, 2}}},
        {{2, 0, 300}, {{350, 0}, {599, 2}, {650, 2}}},
        {{2, 100, 300}, {{350, 1}, {450, 2}, {500, 2}, {10000, 2}}},
        {{0, 100, 300}, {{350, 1}, {450, 2}, {550, 1}}},
        {{0, 0, 0}, {{0, 0}, {350, 0}}},
        {{3, 300, 300}, {{350, 2}}},
        {{0, 0, 150}, {{140, 1}, {160, 0}}},
    };
    for (const auto& c : cases) {
        const auto b = book(c.loop);
        for (const auto& [time, frame] : c.timesAndFrames) {
            EXPECT_EQ(b->frameIndexAt(time), frame) << "N " << c.loop.loopCount << " B " << c.loop.loopBeginTime
                                                    << " E " << c.loop.loopEndTime << " t " << time;
        }
    }
    EXPECT_EQ(GuiFlipbook("none", nullptr, {}, {0, 0, 0}).frameIndexAt(100), -1);
}

} // namespace flipbook_test
