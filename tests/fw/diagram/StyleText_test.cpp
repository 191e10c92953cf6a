/*
 * Checks how an edge's style text, a list of "key=value" entries split by semicolons, is
 * understood. The first tests look up raw values with StyleText, and the later ones ask a Relation
 * built on such a text for its end fractions, arrow heads and edge style. The lookup rules carry
 * over: keys match exactly and the first entry for a key wins.
 */
#include "dravel/fw/diagram/StyleText.h"

#include <gtest/gtest.h>

#include "dravel/fw/diagram/Relation.h"

namespace dravel::test::styletext {
namespace {

namespace diagram = dravel::fw::diagram;

// Builds a relation where only the style matters; its ends are names that are never resolved here.
// The tests pass string literals, so the text outlives the relation whether or not the relation
// keeps the pointer.
diagram::Relation relationWithStyle(const char* style)
{
    return diagram::Relation(diagram::RelationRecord{{}, nullptr, nullptr, "s", "t", style});
}

TEST(DiagramStyle, ValueNeedsExactlyKeyAndValue)
{
    struct Case {
        const char* style;
        const char* key;
        bool found;
        const char* value;
    };
    const Case cases[] = {
        {"rounded=0;exitX=1;", "exitX", true, "1"},
        {"exitX = 1;", "exitX", false, ""}, // the key is "exitX "
        {"a=b=1;a=2", "a", true, "2"},      // three parts do not count
        {"a=1;a=2", "a", true, "1"},        // the first entry wins
        {"rounded;key=", "key", true, ""},  // an empty value is a value
        {"", "a", false, ""},
        {"A=1", "a", false, ""}, // case-sensitive
    };
    for (const Case& c : cases) {
        // The marker text shows whether the output was written. A failed lookup must leave it
        // alone, while "key=" must succeed and replace it with an empty string.
        std::string value = "untouched";
        EXPECT_EQ(diagram::StyleText::getValue(c.style, c.key, value), c.found) << c.style;
        EXPECT_EQ(value, c.found ? c.value : "untouched") << c.style;
    }
}

// Values come back in the order of the keys asked for, not of the text: b stands first in the
// style, but a's "1" is first in the result.
TEST(DiagramStyle, ValuesTakeFirstEntryPerKey)
{
    std::vector<std::string> values;
    EXPECT_TRUE(diagram::StyleText::getValues("b=2;x;a=1;b=3", {"a", "b"}, values));
    EXPECT_EQ(values, (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(diagram::StyleText::getValues("b=2", {"a", "b"}, values));
    // The vector still held two values from the call before, so it is refilled, not appended to. A
    // missing key makes the call return false but keeps its slot as an empty string, and the keys
    // that were found are still filled in.
    EXPECT_EQ(values, (std::vector<std::string>{"", "2"}));
}

// The value -1 means "not given". If one of the four keys is missing, all four fractions are -1,
// even those that could be read.
TEST(DiagramStyle, ExitKeysNeedAllFour)
{
    struct Case {
        const char* style;
        diagram::EndFractions expected;
    };
    const Case cases[] = {
        {"exitX=1;exitY=0.5;entryX=0;entryY=0.25", {1.0f, 0.5f, 0.0f, 0.25f}},
        {"entryY=0.25;exitX=1;entryX=0;exitY=0.5;", {1.0f, 0.5f, 0.0f, 0.25f}}, // order does not matter
        {"exitX=1;exitY=0.5;", {-1.0f, -1.0f, -1.0f, -1.0f}},
        {"exitX=1;exitY=0.5;entryX=0;", {-1.0f, -1.0f, -1.0f, -1.0f}},
        {"exitX = 1;exitY=0.5;entryX=0;entryY=0.5", {-1.0f, -1.0f, -1.0f, -1.0f}},
        // Present but empty or not a number: that fraction alone is not given.
        {"exitX=;exitY=0.5;entryX=0;entryY=0.5", {-1.0f, 0.5f, 0.0f, 0.5f}},
        {"exitX=nan;exitY=abc;entryX=inf;entryY=0.5", {-1.0f, -1.0f, -1.0f, 0.5f}},
        {"exitX=0.5;exitX=1;exitY=0;entryX=0;entryY=0", {0.5f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const diagram::EndFractions got = relationWithStyle(c.style).readEndFractions();
        // Exact comparison works because 0, 0.25, 0.5 and 1 have exact float forms. A NaN let
        // through would fail here, since it equals nothing.
        EXPECT_EQ(got.exitX, c.expected.exitX) << c.style;
        EXPECT_EQ(got.exitY, c.expected.exitY) << c.style;
        EXPECT_EQ(got.entryX, c.expected.entryX) << c.style;
        EXPECT_EQ(got.entryY, c.expected.entryY) << c.style;
    }
}

// The defaults differ by end: with no arrow keys an edge points at its target only, so the empty
// style has an end arrow and no start arrow.
TEST(DiagramStyle, ArrowsAndEdgeStyle)
{
    struct Case {
        const char* style;
        bool startArrow;
        bool endArrow;
        bool orthogonal;
    };
    const Case cases[] = {
        {"", false, true, false},
        {"endArrow=none;startArrow=classic;", true, false, false},
        {"endArrow=none;", false, false, false},
        {"startArrow=none;endArrow=block", false, true, false},
        {"edgeStyle=orthogonalEdgeStyle;startArrow=", true, true, true}, // empty is "other than none"
        {"edgeStyle=elbowEdgeStyle", false, true, false},
    };
    for (const Case& c : cases) {
        const diagram::Relation relation = relationWithStyle(c.style);
        EXPECT_EQ(relation.startArrow(), c.startArrow) << c.style;
        EXPECT_EQ(relation.endArrow(), c.endArrow) << c.style;
        EXPECT_EQ(relation.orthogonal(), c.orthogonal) << c.style;
    }
}

} // namespace
} // namespace dravel::test::styletext
