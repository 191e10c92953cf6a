// Movie cue files and the cue step: the language fallback, the fades of five
// 30 fps frames around cue times, and time jumping back.
#include "dravel/fw/menu/SubtitleCues.h"

#include <gtest/gtest.h>

#include <string>

namespace dravel::fw::menu {
namespace {

constexpr std::int32_t kJapanese = 0;
constexpr std::int32_t kKorean = 7;

// The text starts with a UTF-8 byte order mark, which is not part of JSON and has to be skipped by
// the parser. Only us and jp cues exist, and the jp time is deliberately not a number.
const char* const kFile =
    "\xEF\xBB\xBF{\"subtitle_us\": [{\"text\": \"hello\", \"time\": 1}, {\"text\": \"\", \"time\": 3}],"
    " \"subtitle_jp\": [{\"text\": \"konnichiwa\", \"time\": true}]}";

TEST(SubtitleCueFile, PathsAndLanguages)
{
    // The doubled extension is replaced as a whole by a single ".sub.ogv". A name without ".ogv"
    // has no cue file, which shows as an empty path.
    EXPECT_EQ(subtitleCuePath("movie/a.ogv.ogv"), "movie/a.sub.ogv");
    EXPECT_EQ(subtitleCuePath("movie/a.webm"), "");

    const auto korean = parseSubtitleCues(kFile, kKorean);
    ASSERT_TRUE(korean);
    ASSERT_EQ(korean->size(), 2u) << "no Korean cues: the us ones";
    EXPECT_EQ((*korean)[0].text, "hello");
    EXPECT_EQ((*korean)[1].time, 3.0f);
    const auto japanese = parseSubtitleCues(kFile, kJapanese);
    ASSERT_TRUE(japanese);
    ASSERT_EQ(japanese->size(), 1u);
    EXPECT_EQ((*japanese)[0].time, 1.0f) << "a boolean time";

    EXPECT_FALSE(parseSubtitleCues("{\"subtitle_fr\": []}", kKorean)) << "no array for it, us or jp";
    // One incomplete cue makes the whole parse fail, rather than being left out of the list.
    EXPECT_FALSE(parseSubtitleCues("{\"subtitle_us\": [{\"text\": \"a\"}]}", kKorean)) << "a cue without time";
}

TEST(SubtitleCueStepping, FadesInHoldsAndFadesOut)
{
    const auto cues = parseSubtitleCues(kFile, kKorean);
    ASSERT_TRUE(cues);
    SubtitleCueStep step;
    // One step object takes these times in rising order. At 1.05 the cue is 0.05 s old, or 1.5
    // frames at 30 fps, which gives com_in_1. At 3.12 it is 3.6 frames, giving com_out_3, and at
    // 3.2 it is 6 frames, past the five of the fade.
    const struct {
        float time;
        const char* label;
        const char* text;
    } frames[] = {
        {0.5f, "off", "hello"}, {1.05f, "com_in_1", "hello"}, {2.0f, "on", "hello"}, {3.12f, "com_out_3", ""},
        {3.2f, "off", ""},
    };
    for (const auto& f : frames) {
        const SubtitleFrame frame = step.step(*cues, f.time);
        EXPECT_EQ(frame.label, f.label) << f.time;
        EXPECT_EQ(frame.text, f.text) << f.time;
    }
}

TEST(SubtitleCueStepping, TimeGoingBackShowsNothingUntilTheCue)
{
    const std::vector<SubtitleCue> cues = {{"a", 1.0f}, {"b", 2.0f}, {"c", 3.0f}};
    SubtitleCueStep step;
    EXPECT_EQ(step.step(cues, 3.5f).label, "on");
    EXPECT_EQ(step.currentCue(), 2);
    // Although 1.5 lies between "a" and "b", the step does not return to "a". It waits with "off"
    // for "b" at 2.0, which is on by 2.5.
    const SubtitleFrame back = step.step(cues, 1.5f);
    EXPECT_EQ(step.currentCue(), 1) << "the first cue after the time";
    EXPECT_EQ(back.label, "off");
    EXPECT_EQ(step.step(cues, 2.5f).label, "on");
    // An empty cue list is valid input, even for a step object that has already advanced.
    EXPECT_EQ(step.step({}, 1.0f).label, "off");
}

} // namespace
} // namespace dravel::fw::menu
