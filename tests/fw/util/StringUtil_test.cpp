/*
 * Exercises string helpers that convert between UTF-8 and UTF-16, normalize paths, split, compare
 * and replace text, and parse numbers and booleans. Larger groups run through tables of input and
 * expected result, printing the input on failure, while single edge cases are spelled out one by
 * one. The decoding tests that expect an exception hold a guard object which switches the engine
 * modes for its lifetime and then restores them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

#include "dravel/fw/util/EngineSwitches.h"
#include "dravel/fw/util/StringUtil.h"

namespace su = dravel::fw::StringUtil;

namespace {

// Makes a failed assertion throw so tests can see it was raised.
class ThrowingAssertions {
public:
    // The initializer list captures the current modes before the body changes them, so the
    // destructor can put back whatever the test started with.
    ThrowingAssertions() : debugMode_(dravel::fw::isDebugMode()), installMode_(dravel::fw::isInstallMode())
    {
        dravel::fw::setDebugMode(true);
        dravel::fw::setInstallMode(false);
    }
    // Restoring in the destructor also covers a test that ends early through an exception or a
    // fatal assertion, so later tests do not inherit the changed modes.
    ~ThrowingAssertions()
    {
        dravel::fw::setDebugMode(debugMode_);
        dravel::fw::setInstallMode(installMode_);
    }

private:
    bool debugMode_;
    bool installMode_;
};

} // namespace

TEST(StringUtilUtf8, ValidityFollowsLeadByteRuleIncludingFiveAndSixByteLeads)
{
    // The lead byte alone sets how many continuation bytes (0x80 to 0xBF) must follow. E3 asks for
    // two, so E3 81 is too short and E3 41 82 fails because 0x41 is no continuation byte.
    struct Case {
        const char* text;
        bool valid;
        bool ascii;
    } cases[] = {
        {"plain", true, true},
        {"\xE3\x81\x82", true, false},             // U+3042
        {"\xF8\x80\x80\x80\x80", true, false},     // 5-byte lead
        {"\xFC\x80\x80\x80\x80\x80", true, false}, // 6-byte lead
        {"\xC0\x80", true, false},                 // overlong, not rejected
        {"\xE3\x81", false, false},                // cut short
        {"\x80", false, false},                    // continuation at lead position
        {"\xFE", false, false},
        {"a\xE3\x41\x82", false, false}, // bad continuation
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a call that forgets to write the flag
        // fails the check below.
        bool ascii = !c.ascii;
        EXPECT_EQ(su::isUtf8(c.text, ascii), c.valid) << c.text;
        // The flag is only compared for valid text; its value after a rejected string is not
        // pinned.
        if (c.valid) {
            EXPECT_EQ(ascii, c.ascii) << c.text;
        }
    }
}

TEST(StringUtilUtf8, DecodePacksLeadByteHighest)
{
    // The code is the sequence's raw bytes read as one big-endian number, not the code point:
    // U+3042 comes back as 0xE38182.
    const auto three = su::decodeUtf8Char("\xE3\x81\x82");
    EXPECT_EQ(three.code, 0xE38182u);
    EXPECT_EQ(three.length, 3);
    const auto four = su::decodeUtf8Char("\xF0\x9F\x98\x80");
    EXPECT_EQ(four.code, 0xF09F9880u);
    EXPECT_EQ(four.length, 4);
}

TEST(StringUtilUtf8, BadAndOverlongLeadsAssert)
{
    // Has to stay alive across all three calls. The F8 sequence shows that decoding is stricter
    // than isUtf8, which accepts the same bytes.
    ThrowingAssertions throwing;
    EXPECT_THROW(su::decodeUtf8Char("\xF8\x80\x80\x80\x80"), std::runtime_error);
    EXPECT_THROW(su::decodeUtf8Char("\xFF"), std::runtime_error);
    EXPECT_THROW(su::decodeUtf8Char("\x80"), std::runtime_error);
}

TEST(StringUtilUtf8, ToWideMakesSurrogatePairsAndStopsAtCodeZero)
{
    EXPECT_EQ(su::utf8ToWide("a\xE3\x81\x82"), u"a\u3042");
    // Above U+FFFF one character becomes two UTF-16 units. For U+10FFFF, subtracting 0x10000
    // leaves 0xFFFFF, whose upper and lower ten bits are both 0x3FF, giving 0xDBFF and 0xDFFF.
    EXPECT_EQ(su::utf8ToWide("\xF0\x9F\x98\x80"), u"\U0001F600");
    // Code points from U+100000 upward use the top of the high-surrogate range.
    EXPECT_EQ(su::utf8ToWide("\xF4\x8F\xBF\xBF"), std::u16string({char16_t(0xDBFF), char16_t(0xDFFF)}));
    // 0x100000 less 0x10000 is 0xF0000: the upper ten bits are 0x3C0, giving 0xDBC0, and the lower
    // ten are 0, giving 0xDC00.
    EXPECT_EQ(su::utf8ToWide("\xF4\x80\x80\x80"), std::u16string({char16_t(0xDBC0), char16_t(0xDC00)}));

    // The literal is split because c and d are hex digits and would otherwise be read as part of
    // the \xFF escape. Conversion ends at the bad byte and keeps what came before it.
    EXPECT_EQ(su::utf8ToWide("ab\xFF"
                             "cd"),
              u"ab");
    // The length is given explicitly; built from a plain char pointer, the view would already end
    // at the NUL and the conversion would never meet it.
    EXPECT_EQ(su::utf8ToWide(std::string_view("ab\0cd", 5)), u"ab");
    EXPECT_EQ(su::utf8ToWide("ab\xF8\x80\x80\x80\x80"
                             "cd"),
              u"ab");                               // 5-byte sequences are not decoded
    EXPECT_EQ(su::utf8ToWide("ab\xE3\x81"), u"ab"); // cut short at the end
}

TEST(StringUtilUtf8, WideToUtf8RoundTripsAndCombinesPairs)
{
    // Holds characters of one, two, three and four bytes, ending with the highest code point,
    // U+10FFFF.
    const std::string text = "x\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF";
    EXPECT_EQ(su::wideToUtf8(su::utf8ToWide(text)), text);
    EXPECT_EQ(su::wideToUtf8(std::u16string_view(u"ab\0cd", 5)), "ab");

    int consumed = 0;
    // 0xD83D contributes 0x3D << 10 = 0xF400 and 0xDE00 contributes 0x200; with 0x10000 added that
    // is U+1F600. A consumed count of 2 tells the caller to step over both units.
    const auto ch = su::utf16ToUtf8Char(char16_t(0xD83D), char16_t(0xDE00), consumed);
    EXPECT_EQ(consumed, 2);
    EXPECT_EQ(ch.code, 0xF09F9880u);
    EXPECT_EQ(ch.length, 4);
}

TEST(StringUtilUtf8, EnsureUtf8KeepsValidText)
{
    EXPECT_EQ(su::ensureUtf8("\xE3\x81\x82"), "\xE3\x81\x82");
    EXPECT_EQ(su::utf8ToConsole("abc"), "abc");
}

TEST(StringUtilPath, NormalizeSeparators)
{
    // Runs of separators shrink to one, except a pair at the very start, which is kept because it
    // introduces a server name.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"a\\b\\c", "a/b/c"},
        {"a//b///c", "a/b/c"},
        {"//server/share//x", "//server/share/x"},
        {"\\\\server\\share", "//server/share"},
        // Shift-JIS "表" is 0x95 0x5C: the trail byte stays, other '\' change.
        {"dir\\\x95\x5C\\file", "dir/\x95\x5C/file"},
        // Not valid Shift-JIS either (0x80 cannot lead): treated like UTF-8.
        {"a\\\x80\\b", "a/\x80/b"},
        {"\xE8\xA1\xA8\\x", "\xE8\xA1\xA8/x"},
    };
    for (auto& c : cases) {
        // The function edits its argument in place, so it works on a copy and c.in stays intact
        // for the failure message.
        std::string text = c.in;
        su::normalizeSeparators(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST(StringUtilPath, NormalizePathMakesAbsolute)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // In the root directory getcwd returns "/", and adding "/sub" to that would give a double
    // slash; the empty base avoids it.
    const std::string base = std::string(cwd) == "/" ? "" : cwd;

    EXPECT_EQ(su::normalizePath("sub\\dir//file.txt"), base + "/sub/dir/file.txt");
    // "." is dropped, ".." removes the "y" before it, and the trailing slash survives.
    EXPECT_EQ(su::normalizePath("/x/./y/../z/"), "/x/z/");
    EXPECT_EQ(su::normalizePath("/already/absolute"), "/already/absolute");
    EXPECT_EQ(su::normalizePath("/d/\x95\x5C/f"), "/d/\x95\x5C/f");
    // The two 0x5C bytes are treated differently: the one after 0x95 is the second half of a
    // character and stays, the next is a separator and becomes '/'.
    EXPECT_EQ(su::normalizePath("/d/\x95\x5C\\f"), "/d/\x95\x5C/f");
}

TEST(StringUtilText, Split)
{
    using Pieces = std::vector<std::string>;
    // Empty text still gives one empty piece, not an empty list.
    EXPECT_EQ(su::split("", ","), Pieces{""});
    // Empty pieces are kept, also at the end, so three separators give four pieces.
    EXPECT_EQ(su::split("a,,b,", ","), (Pieces{"a", "", "b", ""}));
    // An empty separator cuts the text into single characters.
    EXPECT_EQ(su::split("abc", ""), (Pieces{"a", "b", "c"}));
    EXPECT_EQ(su::split("a::b", "::"), (Pieces{"a", "b"}));
    EXPECT_EQ(su::split("com.maker.product", "."), (Pieces{"com", "maker", "product"}));
}

TEST(StringUtilText, TrimCaseAndCompare)
{
    EXPECT_EQ(su::trim(" \t x y\t "), "x y");
    EXPECT_EQ(su::trim(" \t \t"), "");
    // Only spaces and tabs are trimmed; a newline stays.
    EXPECT_EQ(su::trim(" x\n"), "x\n");
    // Bytes outside ASCII pass through unchanged, so the two bytes of a capital E with acute are
    // not lowered.
    EXPECT_EQ(su::toLower("AbC\xC3\x89"), "abc\xC3\x89");

    EXPECT_EQ(su::compareNoCase("HELLO", "hello"), 0);
    // When one text is the start of the other, the shorter sorts first and the result is -1 or 1,
    // whatever the length difference.
    EXPECT_EQ(su::compareNoCase("hello", "helloo"), -1);
    EXPECT_EQ(su::compareNoCase("helloo", "hello"), 1);
    // At the first differing letter the result is the difference of the lowercase forms, here 'c'
    // - 'd'.
    EXPECT_EQ(su::compareNoCase("abc", "ABD"), 'c' - 'd');
    EXPECT_EQ(su::compareNoCase("", ""), 0);
}

TEST(StringUtilText, ReplaceCharAndAll)
{
    // No valid count is negative, so a call that leaves the counter untouched is noticed.
    int count = -1;
    std::string text = "a.b.c";
    su::replaceChar(count, text, '.', '/');
    EXPECT_EQ(text, "a/b/c");
    EXPECT_EQ(count, 2);
    // The count must be written even when nothing matches; otherwise the 2 from the call before
    // would remain.
    su::replaceChar(count, text, '\0', 'x');
    EXPECT_EQ(text, "a/b/c");
    EXPECT_EQ(count, 0);

    // The scan continues after the inserted text, so each original "a" is replaced once. Looking
    // at the inserted text again would never finish.
    EXPECT_EQ(su::replaceAll(count, "aa", "a", "aa"), "aaaa");
    EXPECT_EQ(count, 2);
    // An empty search text matches nowhere and leaves the text as it is.
    EXPECT_EQ(su::replaceAll(count, "abc", "", "x"), "abc");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(su::replaceAll(count, "abc", "z", "x"), "abc");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(su::replaceAll(count, "one two one", "one", "1"), "1 two 1");
    EXPECT_EQ(count, 2);
}

TEST(StringUtilText, Numbers)
{
    EXPECT_TRUE(su::isDigits("0123"));
    EXPECT_FALSE(su::isDigits(""));
    EXPECT_FALSE(su::isDigits("12a"));
    EXPECT_FALSE(su::isDigits("-1"));

    struct Case {
        const char* text;
        std::int32_t value;
    } cases[] = {{"42abc", 42},
                 {"abc", 0},
                 {"", 0},
                 {"  -17 x", -17},
                 {"+5", 5},
                 {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}};
    // Leading blanks and one sign are accepted, parsing stops at the first other character, and
    // values out of range are clamped to the nearest 32-bit limit instead of wrapping.
    for (const auto& c : cases) EXPECT_EQ(su::parseInt(c.text), c.value) << c.text;

    EXPECT_EQ(su::formatZeroPadded(7, 3), "007");
    EXPECT_EQ(su::formatZeroPadded(12345, 3), "12345");
    // The width includes the minus sign, so -7 in four places gets two zeros. Longer numbers are
    // not cut, as 12345 in three places shows.
    EXPECT_EQ(su::formatZeroPadded(-7, 4), "-007");
    EXPECT_EQ(su::formatZeroPadded(5, 0), "5");
}

TEST(StringUtilText, ReadBool)
{
    struct Case {
        const char* text;
        bool value;
    } cases[] = {{"On", true},     {"YES", true}, {"True", true}, {"Off", false},  {"No", false},
                 {"FALSE", false}, {"2", true},   {"0", false},   {"maybe", false}};
    // Words match in any letter case, a number is true unless it is zero, and unknown text such as
    // "maybe" reads as false.
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(su::readBool(in), c.value) << c.text;
    }
}

TEST(StringUtilText, JoinStrings)
{
    EXPECT_EQ(dravel::fw::joinStrings({"x", "y", "z"}, ","), "x,y,z");
    EXPECT_EQ(dravel::fw::joinStrings({}, ","), "");
    EXPECT_EQ(dravel::fw::joinStrings({"only"}, ", "), "only");
}
