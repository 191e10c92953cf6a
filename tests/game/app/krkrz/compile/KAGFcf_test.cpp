// Flow files: the line format with its exact sub-field positions, effects
// and conditions, choices, the end marker and repeated ids; the node look-up
// and the name helpers.
#include "game/app/krkrz/compile/KAGFcf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "Fixtures.h"

namespace dravel::test::kagfcf {

using mirel::app::krkrz::getChapterName;
using mirel::app::krkrz::KAGFcf;
using mirel::app::krkrz::makeFcfFileName;
namespace KAGFcfParser = mirel::app::krkrz::KAGFcfParser;

// Ten sub-fields every node line carries before its kind's own.
constexpr const char* kLead = "'a'b'c'd'e'f'g'h'i'";

// Builds one node line. The kind itself is sub-field 0 and the lead supplies 1 to 9, so the rest
// starts at sub-field 10, the name: id 4, kind OPTION and rest "opt" give
// 4;OPTION'a'b'c'd'e'f'g'h'i'opt.
std::string line(int id, const std::string& kind, const std::string& rest)
{
    return std::to_string(id) + ";" + kind + kLead + rest + "\n";
}

// Turns entries into tuples that can be compared and printed as a whole, in the order name, op,
// value whatever order the text used.
std::vector<std::tuple<std::string, int, int>> entries(const std::vector<KAGFcf::FlagEntry>& list)
{
    std::vector<std::tuple<std::string, int, int>> out;
    for (const KAGFcf::FlagEntry& entry : list) {
        out.emplace_back(entry.name, entry.op, entry.value);
    }
    return out;
}

TEST(KAGFcf, SceneBranchesAndEffectsKeepTheirOrderOfFields)
{
    // After the name comes the branch count 2, then one sub-field per branch: its condition count,
    // the conditions, the mode and the target. So 2:lflag/5/3:gflag/0/1:2:7 has two conditions,
    // mode 2 and target 7, and 0:0:9 has none, mode 0 and target 9. The last sub-field holds the
    // effects, again led by their count.
    const auto fcf =
        KAGFcfParser::parse("header;x\n" + line(1, "SCENE", "title1'2'2:lflag/5/3:gflag/0/1:2:7'0:0:9'1:lflag/1/1"));
    const KAGFcf::Node& node = fcf->getNode(1);
    EXPECT_EQ(node.kind, KAGFcf::kScene);
    EXPECT_EQ(node.name, "title1");
    EXPECT_TRUE(node.label.empty());
    ASSERT_EQ(node.branches.size(), 2u);
    // A condition reads name, op, value; an effect name, value, op.
    EXPECT_EQ(entries(node.branches[0].conditions),
              (std::vector<std::tuple<std::string, int, int>>{{"lflag", 5, 3}, {"gflag", 0, 1}}));
    EXPECT_EQ(node.branches[0].mode, 2);
    EXPECT_EQ(node.branches[0].target, 7);
    EXPECT_TRUE(node.branches[1].conditions.empty());
    EXPECT_EQ(node.branches[1].target, 9);
    EXPECT_EQ(entries(node.effects), (std::vector<std::tuple<std::string, int, int>>{{"lflag", 1, 1}}));
}

TEST(KAGFcf, EffectListForms)
{
    struct Case {
        const char* field;
        std::vector<std::tuple<std::string, int, int>> effects;
    };
    // Each field is a count and then parts split at colons. In f/2/3 the value is 2 and the op 3,
    // so it comes out as op 3, value 2. Numbers missing from a part read as 0, as in 1:x.
    const std::vector<Case> cases{
        {"0", {}},
        {"00", {}},
        // The same flag twice: the second keeps no name.
        {"2:f/1/1:f/2/3", {{"f", 1, 1}, {"", 3, 2}}},
        // A count beyond the parts reads only what is there.
        {"5:f/1/1", {{"f", 1, 1}}},
        {"1:x", {{"x", 0, 0}}},
    };
    for (const Case& c : cases) {
        const auto fcf = KAGFcfParser::parse("h\n" + line(3, "SCENE", std::string("n'0'") + c.field));
        // Must come before getNode, which adds a default node for an unknown id and would hide a
        // line that was not read.
        ASSERT_TRUE(fcf->hasNode(3)) << c.field;
        EXPECT_EQ(entries(fcf->getNode(3).effects), c.effects) << c.field;
    }
}

TEST(KAGFcf, SelecterOptionsMarksSearchValuesAndEffectRanges)
{
    // Each of the three options takes three sub-fields: the target, one that is not checked here,
    // and the text with its effects. A leading + sets plus on the node, a leading ! marks an
    // option, and /search7 sets its search value to 7 in place of the default 4. Marks and search
    // part are cut from the option text.
    const auto fcf = KAGFcfParser::parse(
        "h\n" + line(2, "SELECTER", "+pick'3'3'x'yes:1:lA/1/3'4'x'!no/search7:2:g1/5/1:g2/1/2'8'x'plain:text"));
    const KAGFcf::Node& node = fcf->getNode(2);
    EXPECT_EQ(node.kind, KAGFcf::kSelecter);
    EXPECT_EQ(node.plus, 1);
    EXPECT_EQ(node.name, "pick");
    EXPECT_EQ(node.options, (std::vector<std::string>{"yes", "no", "plain"}));
    EXPECT_EQ(node.targets, (std::vector<int>{3, 4, 8}));
    EXPECT_EQ(node.optionmarks, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(node.searchvalues, (std::vector<int>{4, 7, 4}));
    // Option i owns the effects from effectstarts[i] up to, not including, effectstarts[i + 1],
    // which is why there is one entry more than options: "yes" owns 0, "no" owns 1 and 2, "plain"
    // owns none.
    EXPECT_EQ(node.effectstarts, (std::vector<int>{0, 1, 3, 3}));
    // "plain:text" has two parts: "text" is no number, so no effects.
    EXPECT_EQ(entries(node.effects),
              (std::vector<std::tuple<std::string, int, int>>{{"lA", 3, 1}, {"g1", 1, 5}, {"g2", 2, 1}}));
}

TEST(KAGFcf, OtherKindsRouteEndAndRepeatedIds)
{
    CapturingSink log;
    const std::string text = "h\n" + line(3, "OUTERLABEL", "chap2'1") + line(4, "OPTION", "opt") +
                             line(5, "scene", "x") + "6;;" + "SCENE" + kLead + "first'0'0\n" +
                             line(6, "SCENE", "second'0'0") + "ROUTE\n" + line(9, "SCENE", "late'0'0");
    const auto fcf = KAGFcfParser::parse(text, "t.fcf");
    // Nodes 3, 4, 5 and 6 remain: the second line with id 6 adds nothing, and ROUTE ends the
    // reading before id 9.
    EXPECT_EQ(fcf->nodes().size(), 4u);
    EXPECT_EQ(fcf->getNode(3).kind, KAGFcf::kOuterLabel);
    EXPECT_EQ(fcf->getNode(3).name, "chap2");
    EXPECT_EQ(fcf->getNode(3).outertarget, 1);
    EXPECT_EQ(fcf->getNode(4).optiontext, "opt");
    // Kind words compare exactly.
    EXPECT_EQ(fcf->getNode(5).kind, KAGFcf::kOther);
    // The empty field between ';'s is dropped; the first id wins.
    EXPECT_EQ(fcf->getNode(6).name, "first");
    EXPECT_FALSE(fcf->hasNode(9));
    // Neither a repeated id nor the text after the end marker counts as a broken line.
    EXPECT_FALSE(log.contains("lacks fields"));
}

TEST(KAGFcf, LinesLackingSubFieldsAreSkippedWithAWarning)
{
    CapturingSink log;
    const std::vector<std::string> bad{
        "1;SCENE'a'b\n",                                   // no name field
        "2;SCENE" + std::string(kLead) + "n'2'0:0:1\n",    // two branches announced, one given, no effects
        "3;SELECTER" + std::string(kLead) + "n'2'1'x'a\n", // two options announced, one given
        "4;OUTERLABEL" + std::string(kLead) + "chap\n",
        "5\n",
        "\n",
    };
    std::string text = "h\n";
    for (const std::string& entry : bad) {
        text += entry;
    }
    // A count beyond six never reads past the options present.
    text += line(7, "SELECTER", "n'99'1'x'a'2'x'b");
    // A negative count reads as no options, even though one follows.
    text += line(8, "SELECTER", "n'-3'1'x'a");
    const auto fcf = KAGFcfParser::parse(text, "bad.fcf");
    EXPECT_EQ(fcf->nodes().size(), 2u);
    EXPECT_EQ(fcf->getNode(7).options, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(fcf->getNode(8).options.empty());
    // The list of starts has its closing entry even without options, so range look-ups by i + 1
    // hold.
    EXPECT_EQ(fcf->getNode(8).effectstarts, std::vector<int>{0});
    for (int lineNumber = 2; lineNumber <= 7; ++lineNumber) {
        EXPECT_TRUE(log.contains("bad.fcf:" + std::to_string(lineNumber) + ": node line lacks fields")) << lineNumber;
    }
}

TEST(KAGFcf, MissingNodeAssertsAndLeavesADefault)
{
    CapturingSink log;
    const auto fcf = KAGFcfParser::parse("only a header");
    EXPECT_TRUE(fcf->nodes().empty());
    // Asking for an unknown id stores a default node under that id, so this call changes the map:
    // hasNode(12) is true afterwards, though the node's own id stays -1. The check for an empty
    // map has to come first.
    const KAGFcf::Node& node = fcf->getNode(12);
    EXPECT_EQ(node.id, -1);
    EXPECT_EQ(node.kind, KAGFcf::kScene);
    EXPECT_TRUE(fcf->hasNode(12));
    EXPECT_TRUE(log.contains("KAGFcfParser(186) : [false]"));
}

TEST(KAGFcf, NameHelpers)
{
    // The cut is at the last dash, so earlier dashes stay in the chapter name. A name without a
    // dash comes back whole, with its ending.
    EXPECT_EQ(getChapterName("a-b-03.ks"), "a-b");
    EXPECT_EQ(getChapterName("plain.ks"), "plain.ks");
    EXPECT_EQ(makeFcfFileName(nullptr), "");
    EXPECT_EQ(makeFcfFileName("chap.fcf"), "chap.fcf");
    EXPECT_EQ(makeFcfFileName("chap"), "chap.fcf");

    std::int32_t day = 0;
    std::int32_t index = 0;
    // The day is read from the Japanese numerals before 日目, here 十一 for 11, and the index from the
    // digits after the dash, 05 for 5.
    KAGFcfParser::parseDayAndIndex("ケストルルート十一日目-05.ks", day, index);
    EXPECT_EQ(day, 11);
    EXPECT_EQ(index, 5);
    KAGFcfParser::parseDayAndIndex("nodash", day, index);
    // Without a dash the index is set to -1, replacing the 5 from the call before.
    EXPECT_EQ(index, -1);
}

} // namespace dravel::test::kagfcf
