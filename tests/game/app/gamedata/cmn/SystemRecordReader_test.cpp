// The system progress record read from its stream of parse events: read
// exactly when jansson would parse it, wherever in the record a value breaks
// jansson's limits, and a name given twice keeps its last value as in a tree.
#include "game/app/gamedata/cmn/SystemRecordReader.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/gamedata/cmn/GameDataSystem.h"

namespace system_record_reader_test {

using mirel::app::gamedata::cmn::GameDataSystem;
using mirel::app::gamedata::cmn::readSystemRecord;

bool treeParses(const std::string& text)
{
    json_error_t error;
    json_t* root = json_loadb(text.data(), text.size(), 0, &error);
    const bool parsed = json_is_object(root);
    json_decref(root);
    return parsed;
}

std::map<std::string, bool> marksOf(const mirel::app::gamedata::cmn::MarkMap& marks)
{
    std::map<std::string, bool> out;
    marks.forEachInOrder([&out](std::string_view key, bool mark) { out.emplace(key, mark); });
    return out;
}

struct Case {
    std::string text;
    bool parses;
};

TEST(SystemRecordReader, ReadExactlyWhenTheTreeParserAccepts)
{
    // The record is at depth 1 and a member's value at 2; jansson's limit is
    // 2048, every value counted.
    const std::string deep(2047, '[');
    const std::string closing(2047, ']');
    const std::string skipped = R"({"pcmode": 1, "x": )";
    std::vector<Case> cases = {
        {skipped + deep + closing + "}", true},
        {skipped + deep + "1" + closing + "}", false},
        {skipped + "[" + deep + closing + "]}", false},
    };
    // Each value in a skipped member, in a member read as a tree, and as the
    // value of a mark after one that a refused record must not leave behind.
    const std::vector<Case> values = {
        {"9223372036854775807", true},
        {"-9223372036854775808", true},
        {"1e-400", true},
        {"1.5E3", true},
        {R"("\ud83d\ude00 \u00e9")", true},
        {"9223372036854775808", false},
        {"18446744073709551615", false},
        {"-9223372036854775809", false},
        {"100000000000000000000", false},
        {"1e400", false},
        {R"("a\u0000b")", false},
        {R"({"\u0000": 1})", false},
        {R"("\ud83d")", false},
        {"\"\xed\xa0\x80\"", false},
        {"\"\xc0\xaf\"", false},
    };
    for (const auto& [value, parses] : values) {
        cases.push_back({skipped + value + "}", parses});
        cases.push_back({R"({"pcmode": 1, "kaggameflags": {"g": )" + value + "}}", parses});
        cases.push_back({R"({"pcmode": 1, "readmap": [{"j": true}, {"k": )" + value + "}]}", parses});
    }
    // The text around the record.
    cases.push_back({" \t\r\n{\"pcmode\": 1}\n", true});
    cases.push_back({"\xef\xbb\xbf{\"pcmode\": 1}", false});
    cases.push_back({std::string("{\"pcmode\": 1}\0x", 15), false});
    cases.push_back({std::string("{\"pcmode\": 1}\0", 14), false});
    cases.push_back({"{\"pcmode\": 1} {}", false});
    cases.push_back({"[{\"pcmode\": 1}]", false});

    for (const Case& c : cases) {
        ASSERT_EQ(treeParses(c.text), c.parses) << c.text.substr(0, 80);
        GameDataSystem system;
        const bool read = readSystemRecord(c.text, system) != nullptr;
        EXPECT_EQ(read, c.parses) << c.text.substr(0, 80);
        if (!read) {
            EXPECT_TRUE(system.readmap.empty()) << c.text.substr(0, 80);
        }
    }
}

TEST(SystemRecordReader, NamesGivenTwiceKeepTheirLastValue)
{
    GameDataSystem system;
    system.readmap.emplace("kept", true);
    system.loadJson(R"({"readmap": [{"a": true}, {"z": true}],
        "readmap": [{"b": true, "b": false}, {"c": false, "c": true}, {"kept": false}, {"d": true, "e": true}],
        "chosenmap": [{"x-1-1": true}], "chosenmap": 5,
        "contextsavemap": [{"s.ks": "1"}], "contextsavemap": [{"t.ks": "2", "t.ks": "3"}, {"u.ks": "4", "u.ks": 4}],
        "pcmode": 2, "pcmode": 3, "kaggameflags": {"g": 1, "g": 2}, "kaggameflags": {"h": 1, "h": 5},
        "charalatestvoice": {"3": "a.fcd", "3": "b.fcd"}})");
    EXPECT_EQ(marksOf(system.readmap), (std::map<std::string, bool>{{"kept", true}, {"b", false}, {"c", true}}));
    EXPECT_TRUE(system.chosenmap.empty());
    EXPECT_EQ(system.contextsavemap, (std::map<std::string, std::string>{{"t.ks", "3"}}));
    EXPECT_EQ(system.pcmode, 3);
    EXPECT_EQ(system.kaggameflags, (std::map<std::string, std::int32_t>{{"h", 5}}));
    EXPECT_EQ(system.charalatestvoice, (std::map<std::int32_t, std::string>{{3, "b.fcd"}}));
}

} // namespace system_record_reader_test
