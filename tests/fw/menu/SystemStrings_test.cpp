// The system string table: lookups that fall back to the key, and the error
// texts built from a code and its shown number.
#include "dravel/fw/menu/SystemStrings.h"

#include <gtest/gtest.h>

#include "../db/EpkTestSupport.h"
#include "dravel/fw/util/EnginePaths.h"

namespace dravel::fw::menu {
namespace {

class SystemStringTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first row names the columns and the rows below are found by their id. The file must
        // exist before initialize runs, and its path continues from the data directory set below.
        test::writeEpk(dir_, "data/.dravel/epk/dravelsysteminternalstring.epk",
                       "id=qid::label=str::jp=lstr::\n"
                       "cap_check::a::Check::\n"
                       "msg_lowspec::b::two\tlines::\n"
                       "52::c::message 52::\n"
                       "err_default::d::default message::\n"
                       "msg_empty::e::::\n");
        util::EnginePaths::setDataDirectory(dir_.path().string());
        SystemStrings::initialize();
    }
    void TearDown() override
    {
        // The table is released and the directory setting cleared while the temporary folder still
        // exists.
        SystemStrings::release();
        util::EnginePaths::clearDataDirectory();
    }

    test::TempDir dir_;
};

TEST_F(SystemStringTable, RowsByKeyElseTheKey)
{
    EXPECT_EQ(SystemStrings::getSystemString("cap_check"), "Check");
    EXPECT_EQ(SystemStrings::getSystemString("msg_lowspec"), "two\nlines") << "tabs become line feeds";
    EXPECT_EQ(SystemStrings::getSystemString("msg_absent"), "msg_absent");
    // A row with an empty text counts as found, so the key is not used in its place.
    EXPECT_EQ(SystemStrings::getSystemString("msg_empty"), "");
}

TEST_F(SystemStringTable, ErrorTexts)
{
    // The code -10052 is looked up as 52 and finds its row. The number in brackets is the given
    // one, or the code itself when that is 0. 11000 and 1 have no row, so they use err_default.
    const struct {
        std::int32_t code;
        std::int32_t number;
        const char* text;
    } cases[] = {
        {-10052, 7, "message 52\n(7)"},           {-10052, 0, "message 52\n(-10052)"}, {52, 0, "message 52\n(52)"},
        {-11000, 0, "default message\n(-11000)"}, {-10001, 3, "default message\n(3)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemStrings::errorText(c.code, c.number), c.text) << c.code << " " << c.number;
    }
    // Without a table there is no err_default row either, so a fixed text is used. TearDown
    // releases again afterwards, so a repeated release has to be accepted.
    SystemStrings::release();
    EXPECT_EQ(SystemStrings::errorText(5, 0), "error\n(5)") << "without a table";
    EXPECT_EQ(SystemStrings::getSystemString("cap_check"), "cap_check");
}

TEST(SystemStringRules, LookupNumbersAndLanguages)
{
    // From -10999 to -10001 the lookup number is what lies beyond 10000, so -10001 gives 1.
    // Outside that range it is the absolute value, so -11000 gives 11000.
    const std::pair<std::int32_t, std::int32_t> numbers[] = {{-10001, 1},     {-10999, 999}, {-11000, 11000},
                                                             {-10000, 10000}, {5, 5},        {-3, 3}};
    for (const auto& [code, lookup] : numbers) {
        EXPECT_EQ(SystemStrings::errorLookupNumber(code), lookup) << code;
    }
    // Languages 7, 8 and 9 all read the column of language 2, while the others listed read their
    // own.
    const std::pair<std::int32_t, std::int32_t> languages[] = {{0, 0}, {1, 1}, {6, 6},  {7, 2},
                                                               {8, 2}, {9, 2}, {10, 10}};
    for (const auto& [language, read] : languages) {
        EXPECT_EQ(SystemStrings::tableLanguage(language), read) << language;
    }
}

} // namespace
} // namespace dravel::fw::menu
