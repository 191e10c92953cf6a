// The shrine's data texts and clock: slip and result lines (fields kept
// empty, short lines skipped, the line's CR taken off the last read field),
// both texts loaded through the resource loader one request at a time, the
// time-of-day table over its bounds, the local hour's standard bias, and the
// background name's byte limit.
#include <gtest/gtest.h>

#include <time.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "../KagImageFolder.h"
#include "../KagStageSnapshot.h"
#include "../KagTagRun.h"
#include "dravel/fw/time/Time.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/tags/KagJinjaObject.h"
#include "game/app/krkrz/tags/KagShrineData.h"

namespace dravel::test::shrinedata {
namespace {

using namespace mirel::app::krkrz;

std::string fixtureText(const char* name)
{
    std::ifstream in(fixturePath(std::string("shrine/") + name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ShrineData, SlipLineWithCarriageReturn)
{
    SlipTable table;
    parseSlipLines({"7\t3\t2\tslip_label\r", "7\t3\t9", "1\t\t\tlabel", "1\t4\t8\ttext\r\tfifth\r", "1\t4\t\t\t\t\t"},
                   table);
    ASSERT_EQ(table.count("3"), 1u);
    ASSERT_EQ(table["3"].size(), 1u) << "a line of three fields is no slip";
    EXPECT_EQ(table["3"][0].value, "2");
    EXPECT_EQ(table["3"][0].text, "slip_label");
    // Two TABs in a row: an empty group key and an empty value.
    ASSERT_EQ(table.count(""), 1u);
    EXPECT_EQ(table[""][0].value, "");
    EXPECT_EQ(table[""][0].text, "label");
    // With a fifth field the line's CR sits at the end of it; field 3 keeps
    // a CR of its own only when it ends the line.
    ASSERT_EQ(table["4"].size(), 2u);
    EXPECT_EQ(table["4"][0].text, "text");
    EXPECT_EQ(table["4"][0].extra, "fifth");
    EXPECT_EQ(table["4"][1].text, "");
    EXPECT_EQ(table["4"][1].extra, "");
}

TEST(ShrineData, EmptyTimeWordIsNormal)
{
    ResultTable table;
    parseResultLines(splitNonEmptyLines(fixtureText("results_crlf.txt")), table);
    EXPECT_EQ(table["通常"]["大吉"], (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(table["朝"]["大吉"], (std::vector<std::string>{"1"}));
    EXPECT_EQ(table.count("夜"), 0u) << "a two-field line is skipped";
    EXPECT_EQ(table.size(), 2u);
}

TEST(ShrineData, FieldsAndLinesKeepEmptyFieldsOnly)
{
    EXPECT_EQ(splitFields("a\t\tb\t", '\t'), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(splitFields("", '\t'), (std::vector<std::string>{""}));
    EXPECT_EQ(splitNonEmptyLines("a\n\n\nb\r\n"), (std::vector<std::string>{"a", "b\r"}));
}

TEST(ShrineData, TimeWordsAndLocalHour)
{
    const struct {
        std::int32_t hour;
        const char* word;
    } cases[] = {{0, "夜"},  {3, "夜"},  {4, "早朝"}, {6, "早朝"}, {7, "朝"},  {9, "朝"},
                 {10, "昼"}, {15, "昼"}, {16, "夕"},  {18, "夕"},  {19, "夜"}, {23, "夜"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(timeOfDayWord(c.hour), c.word) << "hour " << c.hour;
    }
    // 2024-01-01T19:30:00Z is 04:30 in Japan (bias -540) and 14:30 at -5 h.
    constexpr std::int64_t kUtc = 1704137400000;
    EXPECT_EQ(localHour(kUtc, -540), 4);
    EXPECT_EQ(localHour(kUtc, 300), 14);
    EXPECT_EQ(localHour(0, 60), 23) << "before 1970 the hour still lies in the day";
}

// The process's time zone for a scope, given as a POSIX rule so that no zone
// files are needed.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* rule)
    {
        if (const char* old = std::getenv("TZ")) {
            previous_ = old;
        }
        ::setenv("TZ", rule, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

// The hour is the game clock's UTC less the zone's standard bias, in summer
// and winter of both hemispheres: daylight time never moves it, and the real
// time of day (whose daylight time differs) plays no part.
TEST(Shrine, HourUsesStandardBias)
{
    constexpr std::int64_t kJuly = 1782873000000;    // 2026-07-01T02:30:00Z
    constexpr std::int64_t kJanuary = 1768444200000; // 2026-01-15T02:30:00Z
    constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
    constexpr const char* kEastAustralia = "AEST-10AEDT,M10.1.0,M4.1.0/3";
    const struct {
        const char* zone;
        std::int64_t utc;
        std::int32_t hour;
        const char* word;
    } cases[] = {
        {kCentralEurope, kJuly, 3, "夜"},     // daylight time would give 04:30, "早朝"
        {kCentralEurope, kJanuary, 3, "夜"},  //
        {kEastAustralia, kJanuary, 12, "昼"}, // daylight time would give 13:30
        {kEastAustralia, kJuly, 12, "昼"},    //
        {"JST-9", kJuly, 11, "昼"},           // no daylight time at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " at " + std::to_string(c.utc));
        const ScopedTimeZone zone(c.zone);
        dravel::fw::time::Time::setWallClock([utc = c.utc] { return utc; });
        const std::int32_t hour = currentLocalHour();
        dravel::fw::time::Time::setWallClock({});
        EXPECT_EQ(hour, c.hour);
        EXPECT_STREQ(timeOfDayWord(hour), c.word);
    }
}

TEST(ShrineData, BackgroundNameAndPriceTexts)
{
    EXPECT_EQ(formatBackgroundName("pelora", "早朝"), "oMerrow神社(pelora)-(早朝)");
    const std::string cut = formatBackgroundName("a-rather-long-variant", "夜");
    EXPECT_EQ(cut.size(), 31u);
    EXPECT_EQ(cut, std::string("oMerrow神社(a-rather-long-var"));
    EXPECT_EQ(replacePriceTag("<price>円で<price>", 300), "300円で<price>");
    EXPECT_EQ(replacePriceTag("no price", 300), "no price");
    EXPECT_EQ(shrineUiText("no_such_label_in_any_table", "fallback"), "fallback");
}

class ShrineLoading : public ::testing::Test {
protected:
    kag::KagStageSnapshot stage_;
};

TEST_F(ShrineLoading, LoadsBothTextsOneRequestAtATime)
{
    kag::KagImageFolder folder;
    folder.addFile(kSlipDataFile, fixtureText("slips_crlf.txt"));
    folder.addFile(kResultDataFile, fixtureText("results_crlf.txt"));
    folder.start();

    KagScenario scenario("jinja.ks", KagScenario::kNoStartLine, {});
    kag::KagTagRun load("loadjinja", {});
    std::int32_t calls = 0;
    std::int32_t result = 0;
    ASSERT_TRUE(kag::pollUntil([&] { result = load.call(scenario, calls++ * 16); }, [&] { return result == 1; }));
    EXPECT_GE(calls, 6) << "six steps at least";
    const std::shared_ptr<KagJinjaObject> shrine = scenario.jinjaObject();
    ASSERT_NE(shrine, nullptr);
    ASSERT_EQ(shrine->slipTable().count("1"), 1u);
    EXPECT_EQ(shrine->slipTable().at("1")[0].text, "slip_mid");
    EXPECT_EQ(shrine->slipTable().at("1")[0].extra, "extra");
    EXPECT_EQ(shrine->resultTable().at("通常").at("大吉").size(), 2u);

    // A second "loadjinja" keeps the object and its tables.
    EXPECT_EQ(kag::KagTagRun("loadjinja", {}).call(scenario, 0), 1);
    EXPECT_EQ(scenario.jinjaObject(), shrine);
    EXPECT_EQ(kag::KagTagRun("releasejinja", {}).call(scenario, 0), 1);
    EXPECT_EQ(scenario.jinjaObject(), nullptr);
}

TEST(ShrineData, LfFixtureSkipsShortLines)
{
    SlipTable table;
    parseSlipLines(splitNonEmptyLines(fixtureText("slips_lf.txt")), table);
    ASSERT_EQ(table["0"].size(), 2u);
    EXPECT_EQ(table["0"][1].value, "30");
    EXPECT_EQ(table["0"][1].extra, "extra");
    ASSERT_EQ(table["1"].size(), 1u);
    EXPECT_EQ(table["1"][0].value, "");
}

} // namespace
} // namespace dravel::test::shrinedata
