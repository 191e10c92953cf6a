// The runtime's string value (null versus empty, raw concatenation) and the
// one rule by which it writes numbers.
#include "dravel/flcore/FLString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace dravel::fl {
namespace {

// Holds for strings built in any of the ways tested here: null, empty, with text, or joined from
// others.
void expectPlainFields(const FLString& value)
{
    EXPECT_EQ(value.integerField(), -1);
    EXPECT_EQ(value.flagByte(), 0);
}

TEST(FlString, NullAndEmptyAreDifferentValues)
{
    const FLString byDefault;
    // The cast makes the argument a C string pointer, so this tests that an absent text gives a
    // null string and not an empty one.
    const FLString absent(static_cast<const char*>(nullptr));
    const FLString empty("");
    // The explicit length of 3 keeps the zero byte and the b; built from the literal alone, the
    // text would end after a.
    const FLString withZero(std::string("a\0b", 3));

    EXPECT_TRUE(byDefault.isNull());
    EXPECT_TRUE(absent.isNull());
    EXPECT_FALSE(empty.isNull());
    EXPECT_FALSE(withZero.isNull());
    EXPECT_EQ(byDefault.textForm(), "null");
    EXPECT_EQ(absent.textForm(), "null");
    EXPECT_EQ(empty.textForm(), "");
    EXPECT_EQ(withZero.text(), std::string("a\0b", 3));

    std::ostringstream out;
    // Streaming writes the text form, so null shows as the word "null" and empty leaves nothing
    // between the two bars.
    out << absent << '|' << empty << '|' << FLString("x");
    EXPECT_EQ(out.str(), "null||x");
    for (const FLString* value : {&byDefault, &absent, &empty, &withZero}) expectPlainFields(*value);
}

TEST(FlString, ConcatenationsJoinRawTextsAndAreNeverNull)
{
    const FLString null;
    const FLString b("b");
    // A null operand adds nothing here, unlike in the text form, where it would read "null". Even
    // null + null gives an empty string that is not null.
    const struct {
        const char* what;
        FLString joined;
        std::string text;
    } cases[] = {
        {"text + null", "Vector[" + null, "Vector["},
        {"absent text + string", static_cast<const char*>(nullptr) + b, "b"},
        {"null + text", null + "]", "]"},
        {"string + absent text", b + static_cast<const char*>(nullptr), "b"},
        {"null + null", null + null, ""},
        {"string + string", FLString("a") + b, "ab"},
        {"null + string", null + b, "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.joined.isNull());
        EXPECT_EQ(c.joined.text(), c.text);
        expectPlainFields(c.joined);
    }
}

TEST(FlString, NumberTextUsesSixteenDigitsWithoutTrailingZeros)
{
    // Values that need more than sixteen digits before the point go to exponent form: 1e15 is
    // written out in full, 1e16 becomes "1e+16". At the small end 0.0001 stays plain and 0.00001
    // becomes "1e-05", with at least two exponent digits. 1234567890123456789 is rounded at the
    // sixteenth digit, giving 1.234567890123457e+18.
    const struct {
        FLNumber value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1.5, "1.5"},
        {100, "100"},
        {0.1, "0.1"},
        {1e16, "1e+16"},
        {1.5e20, "1.5e+20"},
        {1.5e-10, "1.5e-10"},
        {-2.25, "-2.25"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1e15, "1000000000000000"},
        {1234567890123456.0, "1234567890123456"},
        {1234567890123456789.0, "1.234567890123457e+18"},
        {1.0 / 3.0, "0.3333333333333333"},
        {2.5e-300, "2.5e-300"},
        {std::numeric_limits<FLNumber>::infinity(), "Infinity"},
        {-std::numeric_limits<FLNumber>::infinity(), "-Infinity"},
        {std::nan(""), "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numberText(c.value), c.text) << "value " << c.value;
    }
}

} // namespace
} // namespace dravel::fl
