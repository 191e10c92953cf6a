/*
 * Tests how a walk through a game's choices is recorded, read back from printed output and turned
 * into the picks for the next walk. The record's lines are told from the player's by a leading
 * 0x1E byte, and the "errors" line closes the record. Parsing has three outcomes: complete,
 * broken, or unclosed when that last line never came.
 */
#include "game_walk_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using dvtool::walk::WalkChoice;
using dvtool::walk::WalkRecord;
using dvtool::walk::WalkRecordRead;

struct NextPicksCase {
    const char* name;
    // (count, picked) of each choice met, in order.
    std::vector<std::pair<std::int32_t, std::int32_t>> choices;
    // Empty when no option is left to try.
    std::optional<std::vector<std::int32_t>> next;
};

WalkRecord recordOf(const NextPicksCase& test)
{
    WalkRecord record;
    for (const auto& [count, picked] : test.choices) {
        // The node and the flow are the same in each choice, since the expected picks depend on
        // the counts and picks alone.
        record.choices.push_back({count, picked, 1, "chapter.fcf"});
    }
    return record;
}

TEST(GameWalkRecord, NextPicksTakeTheDeepestUntriedOption)
{
    // An option is left where picked + 1 < count. In "deepest left" the last choice has 1 + 1 < 3,
    // so its pick becomes 2 and the 0 above it stays. In "two levels done" both lower choices are
    // at 1 of 2, so the first goes from 1 to 2 and the picks below it are dropped, as another
    // branch may meet other choices.
    const NextPicksCase cases[] = {
        {"no choice", {}, std::nullopt},
        {"one choice, first option", {{2, 0}}, std::vector<std::int32_t>{1}},
        {"one choice, last option", {{2, 1}}, std::nullopt},
        {"deepest left", {{2, 0}, {3, 1}}, std::vector<std::int32_t>{0, 2}},
        {"deepest done: the one above, deeper picks dropped", {{2, 0}, {3, 2}}, std::vector<std::int32_t>{1}},
        {"two levels done", {{3, 1}, {2, 1}, {2, 1}}, std::vector<std::int32_t>{2}},
        {"all done", {{2, 1}, {2, 1}, {3, 2}}, std::nullopt},
    };
    for (const NextPicksCase& test : cases) {
        EXPECT_EQ(dvtool::walk::nextPicks(recordOf(test)), test.next) << test.name;
    }
}

// The player prints lines of its own on the same output.
TEST(GameWalkRecord, RecordReadBackAmongThePlayersLines)
{
    WalkRecord written;
    // The second flow name holds a space and text outside ASCII, so the name has to be read to the
    // end of its line, not as one word.
    written.choices = {{2, 1, 2, "walkchap.fcf"}, {3, 0, 7, "ケストルルート 一日目.fcf"}};
    written.tags = {"p", "showstaffrole", "undefined"};
    written.endings = {0, 1};
    written.errorLines = 12;
    written.botLines = 30;
    // The player's line after the record has no 0x1E byte, so it does not count as something
    // following the closing line.
    const std::string output =
        "<OlMemoryProvider> peak: 12 blocks\n" + dvtool::walk::formatWalkRecord(written) + "update 3: 8\n";

    WalkRecord read;
    ASSERT_EQ(dvtool::walk::parseWalkRecord(output, read), WalkRecordRead::Complete);
    // Stops the test here on a wrong count, before choices[1] is read.
    ASSERT_EQ(read.choices.size(), 2u);
    EXPECT_EQ(read.choices[1].count, 3);
    EXPECT_EQ(read.choices[1].picked, 0);
    EXPECT_EQ(read.choices[1].node, 7);
    EXPECT_EQ(read.choices[1].flow, "ケストルルート 一日目.fcf");
    EXPECT_EQ(read.tags, written.tags);
    EXPECT_EQ(read.endings, written.endings);
    EXPECT_EQ(read.errorLines, 12);
    EXPECT_EQ(read.botLines, 30);
}

TEST(GameWalkRecord, BrokenOrUnclosedRecordsAreRefused)
{
    struct Case {
        const char* output;
        WalkRecordRead read;
    };
    // A choice line gives count, picked, node and flow. The first row picks 2 of 2, where only 0
    // and 1 exist; the second offers no options at all. A tag is exactly one word, and an unknown
    // word such as "ended" breaks the record instead of being skipped.
    const Case cases[] = {
        {"\x1ewalk choice 2 2 1 a.fcf\n\x1ewalk errors 0\n", WalkRecordRead::Broken},
        {"\x1ewalk choice 0 0 1 a.fcf\n\x1ewalk errors 0\n", WalkRecordRead::Broken},
        {"\x1ewalk errors -1\n", WalkRecordRead::Broken},
        {"\x1ewalk errors\n", WalkRecordRead::Broken},
        {"\x1ewalk ended\n\x1ewalk errors 0\n", WalkRecordRead::Broken},
        {"\x1ewalk tag \n\x1ewalk errors 0\n", WalkRecordRead::Broken},
        {"\x1ewalk tag p q\n\x1ewalk errors 0\n", WalkRecordRead::Broken},
        // An ending is named by its number.
        {"\x1ewalk ending\n\x1ewalk errors 0\n", WalkRecordRead::Broken},
        {"\x1ewalk ending kestle\n\x1ewalk errors 0\n", WalkRecordRead::Broken},
        // Nothing may follow the closing line.
        {"\x1ewalk errors 0\n\x1ewalk tag p\n", WalkRecordRead::Broken},
        // A walk that died before its closing line left no record, even
        // with the start of one printed.
        {"", WalkRecordRead::Unclosed},
        {"\x1ewalk choice 2 0 1 a.fcf\n\x1ewalk tag p\n", WalkRecordRead::Unclosed},
        // The player's own lines are not the record's, even those that
        // start like its words.
        {"walk errors 3\nwalk tag p\n", WalkRecordRead::Unclosed},
        {"walk errors 3\n\x1ewalk errors 0\n", WalkRecordRead::Complete},
    };
    for (const Case& test : cases) {
        WalkRecord record;
        EXPECT_EQ(dvtool::walk::parseWalkRecord(test.output, record), test.read) << test.output;
    }
}

TEST(GameWalkRecord, PicksText)
{
    // Starts with a 9 to show that parsing replaces the old content. Empty text is valid and means
    // no picks.
    std::vector<std::int32_t> picks{9};
    EXPECT_TRUE(dvtool::walk::parsePicks("", picks));
    EXPECT_TRUE(picks.empty());
    EXPECT_TRUE(dvtool::walk::parsePicks("0,2,1", picks));
    EXPECT_EQ(picks, (std::vector<std::int32_t>{0, 2, 1}));
    EXPECT_EQ(dvtool::walk::formatPicks(picks), "0,2,1");
    // Each comma needs a number on both sides, and picks are not negative.
    for (const char* text : {"1,", ",1", "1,,2", "-1", "a"}) {
        EXPECT_FALSE(dvtool::walk::parsePicks(text, picks)) << text;
    }
}

} // namespace
