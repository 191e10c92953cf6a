// Capture files: what their JSON gives, how they fail to load, and the step
// that starts the way to a line.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "RecordingTimeline.h"
#include "TempDir.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagJumpRequests.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/tool/TlFile.h"

namespace mirel::app::tool {
namespace {

using EntryPairs = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Flattens each entry into a (top, thumb) pair, top first, so a whole list can be compared in one
// check. An entry without lines still yields a {0, 0} pair, which keeps the count and order
// visible.
EntryPairs tlEntriesOf(const TlFile& file)
{
    EntryPairs entries;
    for (const TlFile::TagEntry& entry : file.entries()) {
        entries.emplace_back(entry.topLine, entry.thumbLine);
    }
    return entries;
}

// The capture goes into sub/ rather than the root of the temporary directory, so a ks_file name
// resolved against the capture's own directory gives a different path from one resolved against
// the root.
std::shared_ptr<TlFile> loadedCapture(const dravel::test::TempDir& dir, const std::string& text)
{
    return TlFile::load(dir.write("sub/capture.json", text));
}

TEST(TlFile, EntriesFromMixedElements)
{
    const dravel::test::TempDir dir;
    const std::string ks = dir.file("sub/プロローグ1日目.ks");
    // In the first case six array elements give six entries: a bare 7, a tag that is not an
    // object, a missing tag and null all become {0, 0}, and a missing top_line counts as 0, giving
    // {0, 4}. A backslash path with ".." is expected to come out as the plain name. An object in
    // place of the array keeps the path but yields no entries. Without both keys at the top level,
    // neither path nor entries are kept.
    const struct {
        const char* text;
        bool named;
        EntryPairs entries;
    } cases[] = {
        {R"({"ks_file": "プロローグ1日目.ks", "tag_entries": [{"tag": {"top_line": 10, "thumb_line": 12}}, 7,
             {"tag": 5}, {"other": {"thumb_line": 3}}, {"tag": {"thumb_line": 4}}, null]})",
         true,
         {{10, 12}, {0, 0}, {0, 0}, {0, 0}, {0, 4}, {0, 0}}},
        {R"({"ks_file": "x\\..\\プロローグ1日目.ks", "tag_entries": []})", true, {}},
        {R"({"ks_file": "プロローグ1日目.ks", "tag_entries": {"tag": {"thumb_line": 1}}})", true, {}},
        {R"({"ks_file": "プロローグ1日目.ks"})", false, {}},
        {R"({"tag_entries": [{"tag": {"thumb_line": 1}}]})", false, {}},
        // A name that is not text is never a path.
        {R"({"ks_file": 12, "tag_entries": [{"tag": {"thumb_line": 1}}]})", false, {}},
        {R"([{"ks_file": "プロローグ1日目.ks", "tag_entries": [1]}])", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::shared_ptr<TlFile> file = loadedCapture(dir, c.text);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->path(), dir.file("sub/capture.json"));
        // A capture that parses but names no script still loads as an object; the empty path is
        // what tells it apart, not a null pointer.
        EXPECT_EQ(file->ksPath(), c.named ? ks : "");
        EXPECT_EQ(tlEntriesOf(*file), c.entries);
        // The index is 0 for an empty list too, so only a null current() shows that there is
        // nothing to walk.
        EXPECT_EQ(file->index(), 0);
        EXPECT_EQ(file->current() == nullptr, c.entries.empty());
    }

    // EntryPairs are walked in order, numbered from 0.
    const std::shared_ptr<TlFile> file = loadedCapture(
        dir, R"({"ks_file": "a.ks", "tag_entries": [{"tag": {"thumb_line": 3}}, {"tag": {"thumb_line": 5}}]})");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->advance());
    EXPECT_EQ(file->index(), 1);
    EXPECT_EQ(file->current()->thumbLine, 5);
    // Stepping off the last entry returns false and leaves current() null. Further calls keep
    // returning false, and rewind() makes the walk usable again from the first entry.
    EXPECT_FALSE(file->advance());
    EXPECT_EQ(file->current(), nullptr);
    EXPECT_FALSE(file->advance());
    file->rewind();
    EXPECT_EQ(file->current()->thumbLine, 3);
}

TEST(TlFile, ThumbLineTruncated)
{
    const dravel::test::TempDir dir;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // Fractions are cut toward zero, so -3.7 gives -3, and anything that is not a number gives 0.
    // Numbers out of range are clamped, not wrapped: 4294967308 is 2^32 + 12, which would wrap to
    // 12 but must give the 32-bit maximum.
    const struct {
        const char* value;
        std::int32_t line;
    } cases[] = {{"12", 12},           {"12.9", 12},         {"-3.7", -3},         {"0.99", 0},     {"\"12\"", 0},
                 {"true", 0},          {"null", 0},          {"[4]", 0},           {"1e300", kMax}, {"-1e300", kMin},
                 {"4294967308", kMax}, {"2147483647", kMax}, {"-2147483648", kMin}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The same value is spliced in for both keys, so top_line and thumb_line are held to one
        // conversion rule.
        const std::shared_ptr<TlFile> file =
            loadedCapture(dir, std::string(R"({"ks_file": "a.ks", "tag_entries": [{"tag": {"thumb_line": )") + c.value +
                                   R"(, "top_line": )" + c.value + "}}]}");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(tlEntriesOf(*file), (EntryPairs{{c.line, c.line}}));
    }
}

TEST(TlFile, LoadFailures)
{
    const dravel::test::TempDir dir;
    // The sink has to exist before the first load, because the checks below read the messages
    // logged while it is there.
    dravel::test::CapturingSink sink;
    EXPECT_EQ(TlFile::load(dir.file("missing.json")), nullptr);
    EXPECT_TRUE(sink.texts().empty()) << "an unreadable file is skipped silently";

    const std::string broken = dir.write("broken.json", "{\"ks_file\": ");
    EXPECT_EQ(TlFile::load(broken), nullptr);
    EXPECT_TRUE(sink.contains("TimelineRecorder: Failed to parse json file \"" + broken + "\"."));

    // Above 16 MiB the file is refused unread, like one that does not parse.
    sink.clear();
    const std::string huge = dir.write("huge.json", R"({"ks_file": "a.ks", "tag_entries": []})");
    // Grows a small capture to 16 * 1048576 + 1 = 16777217 bytes, one byte past the limit.
    std::filesystem::resize_file(huge, (std::uintmax_t{16} << 20) + 1);
    EXPECT_EQ(TlFile::load(huge), nullptr);
    EXPECT_TRUE(sink.contains("TimelineRecorder: Failed to parse json file \"" + huge + "\"."));
}

// Mode 0 puts the game into capture state and jumps to the line; mode 1
// watches for it. Either report starts the line's capture, once.
TEST(TlFile, StepJumpsOrWatchesByMode)
{
    namespace Kag = krkrz::Kag;
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        dravel::test::RecordingTimeline timeline(mode);
        TimelineRecorder& recorder = timeline.recorder();
        ASSERT_TRUE(recorder.isRecording());
        // The story state is a shared instance that outlives each pass, so it is set to the
        // opposite of what mode 0 expects. The 0 and the three true markers checked below can then
        // only come from the step.
        krkrz::StoryFrameState::instance().messageWindowShown = 1;
        krkrz::StoryFrameState::instance().flowJumpMarkers = {};
        recorder.runFileStep();
        EXPECT_FALSE(recorder.hasFileStep()) << "the step runs once";
        // Takes the callback from whichever branch runs, so the rest of the test treats both modes
        // alike.
        std::function<void(bool)> report;
        if (mode == 0) {
            // The cast gives null both when no request was made and when it is of another kind, so
            // the assertion covers both.
            const auto request = std::dynamic_pointer_cast<krkrz::ToLineRequest>(Kag::jumpRequest());
            ASSERT_NE(request, nullptr);
            EXPECT_EQ(request->line(), 3);
            EXPECT_EQ(request->owner, nullptr) << "the loaded scenario";
            EXPECT_EQ(krkrz::StoryFrameState::instance().messageWindowShown, 0);
            EXPECT_EQ(krkrz::StoryFrameState::instance().flowJumpMarkers, (std::array<bool, 3>{true, true, true}));
            report = request->onFinished;
            // The pending request is global. Left in place, it would fail the null checks after
            // the second step and in the mode 1 pass. The callback was copied out first, so it can
            // still be called.
            Kag::clearJumpRequest();
        } else {
            EXPECT_EQ(Kag::jumpRequest(), nullptr);
            EXPECT_EQ(Kag::watchLine(), 3);
            report = Kag::lineWatch();
            // The watch is global as well, so it is taken down before the test ends; the copy in
            // report stays callable.
            Kag::setLineWatch(-1, nullptr);
        }
        ASSERT_TRUE(report);
        // Jumping or watching alone must not begin the capture; the frame callback appears only
        // once the line has been reported.
        EXPECT_FALSE(recorder.hasFrameCallback());
        report(true);
        EXPECT_TRUE(recorder.hasFrameCallback());
        recorder.runFileStep();
        EXPECT_EQ(Kag::jumpRequest(), nullptr) << "nothing more to start";
    }
}

} // namespace
} // namespace mirel::app::tool
