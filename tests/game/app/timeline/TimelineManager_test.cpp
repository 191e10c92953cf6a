/*
 * Checks how a list of passed scene names and the name of the current scene become timeline
 * records, and how a reader then pages through them by day. Each test builds its own manager on
 * the tables the fixture loads, and each buildData call replaces the records of the one before.
 * Offsets given to getTodayData count from the start of the day being shown, so they shift when
 * findLastChangeIndex pages back. Summaries are laid out on request with a measure node, which has
 * to be set before the first forced read for the text to be wrapped to its width.
 */
#include "game/app/timeline/TimelineManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixedAdvanceTextNode.h"
#include "TimelineFixture.h"

namespace {

using dravel::test::FixedAdvanceTextNode;
using mirel::app::timeline::TimelineManager;

using Timeline = dravel::test::timeline::TimelineTables;

// "Two roads part at the old stone bridge below the mill" at 100 px.
constexpr const char* kWrapped = "Two roads\npart at \nthe old \nstone \nbridge \nbelow the\nmill";

TEST_F(Timeline, CurrentMissingMeansLast)
{
    TimelineManager timeline;
    const std::vector<std::string> passed = {"プロローグ1日目.ks", "プロローグ2日目.ks", "ケストルルート一日目-00.ks",
                                             "nosuch.ks", "ケストルルート一日目-01.ks"};
    // Five names give four records: 0 and 1 are the prologue days, 2 and 3 the two scenes of the
    // next date. "nosuch.ks" leaves no gap in the numbering.
    timeline.buildData(passed, "プロローグ2日目.ks");
    ASSERT_EQ(timeline.size(), 4u) << "the scene without a row is skipped";
    EXPECT_EQ(timeline.current(), 1);
    EXPECT_EQ(timeline.currentCopy(), 1);
    EXPECT_EQ(timeline.todayStart(), 1) << "the first record of the current scene's date";
    // Offsets are relative to todayStart, here 1: offset 0 is record 1 and offset 2 is record 3.
    // Offset 3 would be record 4 and offset -2 record -1, and both give the empty record instead
    // of failing.
    const auto p2 = timeline.getTodayData(0, false);
    EXPECT_EQ(p2->ksfile, "プロローグ2日目");
    EXPECT_EQ(p2->textfile, "p2") << "the first row of a ksfile wins";
    EXPECT_EQ(p2->date, "April 2") << "localised by UISTRING";
    EXPECT_EQ(p2->title, "Prologue, day two") << "localised by script text";
    EXPECT_EQ(timeline.getTodayData(1, false)->date, "date_0403") << "no UISTRING row: the label stays";
    EXPECT_EQ(timeline.getTodayData(2, false)->title, "title_absent");
    EXPECT_EQ(timeline.getTodayData(3, false)->ksfile, "") << "outside: the empty record";
    EXPECT_EQ(timeline.getTodayData(-2, true)->ksfile, "");
    EXPECT_FALSE(timeline.ending());

    // The current name is not in the list, so the last record stands in. Records 2 and 3 share a
    // date, which puts the start of the day at 2, not 3.
    timeline.buildData(passed, "elsewhere.ks");
    EXPECT_EQ(timeline.current(), 3);
    EXPECT_EQ(timeline.currentCopy(), 3);
    EXPECT_EQ(timeline.todayStart(), 2) << "the last record's date group";

    timeline.buildData({}, "プロローグ1日目.ks");
    EXPECT_EQ(timeline.size(), 0u);
    EXPECT_EQ(timeline.current(), -1);
    EXPECT_EQ(timeline.getTodayData(0, false)->ksfile, "");
}

TEST_F(Timeline, RepeatsEpiloguesAndScenarioNames)
{
    TimelineManager timeline;
    // The ending is judged by the last name of the list, not by the current scene, which is the
    // first one here.
    timeline.buildData({"プロローグ1日目.ks", "プロローグ1日目.ks", "ユンエピローグ.ks", "ケストルエピローグ.ks"},
                       "プロローグ1日目.ks");
    ASSERT_EQ(timeline.size(), 3u) << "a repeated key is two records; the yunn epilogue is skipped in a list";
    EXPECT_EQ(timeline.current(), 0) << "the first of the equal names";
    EXPECT_TRUE(timeline.ending()) << "the last name is listed in scenario_epilogue";
    EXPECT_EQ(timeline.getTodayData(2, false)->date, "");

    timeline.buildData({"ユンエピローグ.ks"}, "");
    ASSERT_EQ(timeline.size(), 1u) << "alone it is kept";
    EXPECT_FALSE(timeline.ending());

    // Text around a scene name does not stop the match: a suffix, a doubled ".ks" or a prefix
    // without any extension still finds the row. A day without a row gives null.
    const struct {
        const char* name;
        const char* textfile;
    } cases[] = {{"プロローグ1日目.ks", "p1"},
                 {"プロローグ1日目sub.ks", "p1"},
                 {"プロローグ2日目.ks.ks", "p2"},
                 {"subプロローグ2日目", "p2"},
                 {"プロローグ9日目.ks", nullptr}};
    for (const auto& c : cases) {
        const auto row = timeline.findByScenario(c.name);
        if (c.textfile == nullptr) {
            EXPECT_EQ(row, nullptr) << c.name;
        } else {
            ASSERT_NE(row, nullptr) << c.name;
            EXPECT_STREQ(row->textfile(), c.textfile) << c.name;
        }
    }
}

TEST_F(Timeline, PreviousDayOnFirstGroupKeeps)
{
    TimelineManager timeline;
    // The date groups start at records 0, 1 and 2, the last one holding two records. Each step
    // back returns the last record of the group before and makes it current: from 2 to 1, then to
    // 0. With no group left the call returns -1 and moves nothing.
    timeline.buildData(
        {"プロローグ1日目.ks", "プロローグ2日目.ks", "ケストルルート一日目-00.ks", "ケストルルート一日目-01.ks"},
        "ケストルルート一日目-01.ks");
    ASSERT_EQ(timeline.todayStart(), 2);
    ASSERT_EQ(timeline.current(), 3);
    EXPECT_EQ(timeline.findLastChangeIndex(), 1);
    EXPECT_EQ(timeline.todayStart(), 1);
    EXPECT_EQ(timeline.current(), 1);
    EXPECT_EQ(timeline.findLastChangeIndex(), 0);
    EXPECT_EQ(timeline.findLastChangeIndex(), -1) << "the first group has none before it";
    EXPECT_EQ(timeline.todayStart(), 0);
    EXPECT_EQ(timeline.current(), 0);
    EXPECT_EQ(timeline.currentCopy(), 3) << "paging keeps the scene being played";

    timeline.buildData({}, "");
    EXPECT_EQ(timeline.findLastChangeIndex(), -1);
}

TEST_F(Timeline, SummaryLaidOutOnce)
{
    FixedAdvanceTextNode node;
    node.setSize(112.0f, 40.0f);
    TimelineManager timeline;
    // The node is 112 px wide and the inset takes 12, which leaves 100.
    timeline.setMeasureNode(&node, 0.0f);
    EXPECT_FLOAT_EQ(timeline.wrapWidth(), 100.0f) << "the node's width less the inset";
    timeline.buildData({"プロローグ1日目.ks", "ケストルルート一日目-00.ks", "ケストルルート一日目-01.ks"},
                       "ケストルルート一日目-00.ks");

    const auto held = timeline.getTodayData(0, false);
    EXPECT_EQ(held->text, "sum_k1a") << "not forced: not laid out yet";
    const auto summary = timeline.getTodayData(0, true);
    EXPECT_EQ(summary, held) << "one shared record";
    EXPECT_EQ(summary->laidOut, 1);
    EXPECT_EQ(summary->text, kWrapped) << "lines of at most 10 ASCII characters: 100 px";
    EXPECT_EQ(timeline.getTodayData(1, true)->text, "") << "no static text row";

    // The count is taken after the layout, so the sum over both nodes stays equal only if neither
    // measures again. getData takes an absolute index: record 1 is the one getTodayData(0) gave,
    // as the day starts at 1.
    const int measured = node.measureCount();
    FixedAdvanceTextNode wide;
    wide.setSize(1000.0f, 40.0f);
    timeline.setMeasureNode(&wide, 0.0f);
    EXPECT_EQ(timeline.getData(1)->text, kWrapped) << "kept even though the measure node changed";
    EXPECT_EQ(node.measureCount() + wide.measureCount(), measured);

    timeline.buildData({}, "");
    EXPECT_EQ(held->title, "Kestle, day one") << "a record handed out outlives the rebuild";

    timeline.setMeasureNode(&node, 150.0f);
    EXPECT_FLOAT_EQ(timeline.wrapWidth(), 150.0f) << "never below the minimum";
    timeline.setMeasureNode(nullptr, 150.0f);
    EXPECT_FLOAT_EQ(timeline.wrapWidth(), 0.0f);
}

// The output record is written only when the label is found, so a miss keeps what the caller had
// in it. No measure node is set here, and the record still counts as laid out.
TEST_F(Timeline, DataByLabel)
{
    TimelineManager timeline;
    TimelineManager::Data out;
    out.ksfile = "kept";
    EXPECT_FALSE(timeline.getDataByName(out, "09day_0route_00"));
    EXPECT_EQ(out.ksfile, "kept");
    ASSERT_TRUE(timeline.getDataByName(out, "00day_3route_02"));
    EXPECT_EQ(out.ksfile, "プロローグ2日目");
    EXPECT_EQ(out.date, "April 2");
    EXPECT_EQ(out.title, "Prologue, day two");
    EXPECT_EQ(out.laidOut, 1);
    EXPECT_EQ(out.status, 5);
}

} // namespace
