#include "../../../tvngui/src/text/Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace tvn::gui;
using Pieces = std::vector<std::string>;

const std::string kKana = "あいうえお";

TEST(Utf8Text, LengthByLeadBytes)
{
    const struct {
        std::string text;
        std::size_t length;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"aéb", 3},
        {kKana, 5},
        {"\xF0\x9F\x98\x80!", 2},
        {"\200abc", 0}, // continuation byte first
        {"ab\xFE", 0},  // 0xFE and 0xFF start nothing
        {"\xFF", 0},
        {"\xF8\x80\x80\x80\x80", 0}, // the five-byte form is the substring's only
        {"abc\xF0", 0},              // a four-byte lead as the last byte
        {"\xE3\x81", 0},             // a three-byte character cut short
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8Length(c.text), c.length) << c.text;
    }
}

TEST(Utf8Text, SubstrByCharacters)
{
    const struct {
        std::string text;
        int first;
        int count;
        std::string result;
    } cases[] = {
        {kKana, 1, 2, "いう"},
        {kKana, 1, -1, "いうえお"},
        {kKana, 5, 1, ""},
        {kKana, 4, 1, "お"},
        {kKana, 4, 9, "お"},
        {kKana, 0, 5, kKana},
        {kKana, 2, 0, ""},
        {kKana, -1, 2, ""},
        {kKana, 3, -2, ""},
        {"", 0, -1, ""},
        {"a\370\200\200\200\200b", 1, 1, "\370\200\200\200\200"},
        {"a\374\200\200\200\200\200b", 1, -1, "\374\200\200\200\200\200b"},
        {"ab\200c", 0, 1, ""},    // an invalid lead anywhere empties the result
        {"ab\xE3\x81", 0, 1, ""}, // so does a cut last character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8Substr(c.text, c.first, c.count), c.result) << c.text << " " << c.first << " " << c.count;
    }
}

TEST(Utf8Text, SplitStringKeepsEmptyPieces)
{
    EXPECT_EQ(splitString("a,b", ","), (Pieces{"a", "b"}));
    EXPECT_EQ(splitString(",a,,b,", ","), (Pieces{"", "a", "", "b", ""}));
    EXPECT_EQ(splitString("abc", ","), (Pieces{"abc"}));
    EXPECT_EQ(splitString("", ","), (Pieces{""}));
    EXPECT_EQ(splitString("a::b:c", "::"), (Pieces{"a", "b:c"}));
    // An empty delimiter gives the text as one piece instead of never ending.
    EXPECT_EQ(splitString("abc", ""), (Pieces{"abc"}));
}

TEST(Utf8Text, SplitChunksAppendsTheRest)
{
    EXPECT_EQ(splitUtf8Chunks(kKana, 2), (Pieces{"あい", "うえ", "お"}));
    EXPECT_EQ(splitUtf8Chunks("abcd", 2), (Pieces{"ab", "cd"}));
    EXPECT_EQ(splitUtf8Chunks("", 4), (Pieces{""}));
    EXPECT_EQ(splitUtf8Chunks("abc", 4), (Pieces{"abc"}));
    EXPECT_EQ(splitUtf8Chunks("abcdef\x80", 2), (Pieces{"abcdef\x80"}));
    // A size below 1 would never shrink the rest.
    EXPECT_EQ(splitUtf8Chunks("abc", 0), (Pieces{"abc"}));
    EXPECT_EQ(splitUtf8Chunks("abc", -3), (Pieces{"abc"}));
    // A long text is cut in one pass, every cut on a character boundary.
    std::string kana;
    for (int i = 0; i < 4000; ++i) {
        kana += kKana;
    }
    const Pieces chunks = splitUtf8Chunks(kana, 3);
    ASSERT_EQ(chunks.size(), 20000u / 3 + 1);
    EXPECT_EQ(chunks.front(), "あいう");
    EXPECT_EQ(chunks.back(), "えお");
    EXPECT_TRUE(std::all_of(chunks.begin(), chunks.end() - 1, [](const std::string& c) { return utf8Length(c) == 3; }));
}

TEST(Utf8Text, LongWordSplitters)
{
    const std::string sixteen = "abcdefgh-ijklmno";
    const std::string hyphened = "abcdefgh-ijklmnop-qrstuvw"; // 25 characters
    EXPECT_EQ(splitLongWordsAtHyphen({sixteen, hyphened, "x"}),
              (Pieces{sixteen, "abcdefgh-", "ijklmnop-", "qrstuvw", "x"}));
    EXPECT_EQ(splitLongWordsAtHyphen({"abcdefghijklmnopq-"}), (Pieces{"abcdefghijklmnopq-", ""}));

    EXPECT_EQ(splitLongWordsIntoChunks({"abcdefghijklmnopq"}), (Pieces{"abcd", "efgh", "ijkl", "mnop", "q"}));
    const std::string kana16 = "あいうえおかきくけこさしすせそた";
    EXPECT_EQ(splitLongWordsIntoChunks({kana16, kana16 + "ち"}),
              (Pieces{kana16, "あいうえ", "おかきく", "けこさし", "すせそた", "ち"}));
    // An invalid word counts 0 characters and passes whole.
    const std::string invalid = std::string(20, 'a') + "\xFF";
    EXPECT_EQ(splitLongWordsIntoChunks({invalid}), (Pieces{invalid}));
}

TEST(Utf8Text, QuoteSearch)
{
    const std::string text = "abcd『x』\"";
    EXPECT_EQ(findOpenQuote(text, 0), 4u);
    EXPECT_EQ(findOpenQuote(text, 5), 11u);
    EXPECT_EQ(findCloseQuote(text, 0), 8u);
    EXPECT_EQ(findOpenQuote(text, 12), std::string::npos);
    EXPECT_EQ(findOpenQuote("ab", 0), std::string::npos);
    EXPECT_EQ(findOpenQuote("\"", 0), 0u);
    // The wide mark is looked for only where all three bytes fit.
    EXPECT_EQ(findOpenQuote("『", 1), std::string::npos);
    EXPECT_EQ(findCloseQuote("』", 0), 0u);
}

TEST(Utf8Text, JapaneseCharacterClasses)
{
    const struct {
        std::string character;
        bool trailing;
    } cases[] = {
        {"、", true},      {"。", true},      {"〉", true},      {"〈", false},     {"「", false},
        {"」", true},      {"『", false},     {"』", true},      {"〿", true},       {"ぁ", true},
        {"ん", true},      {"ゔ", false},     {"ア", false},     {"‐", true},       {"“", false},
        {"”", false},      {"‘", true},       {"‿", true},       {"︐", true},      {"︫", true},
        {"︬", false},    {"！", true},      {"０", false},     {"９", false},     {"？", true},
        {"Ａ", false},     {"a", false},      {".", false},      {"é", false},      {"😀", false},
        {"\u3000", false}, {"\u3040", false}, {"\u200F", false}, {"\u2040", false}, {"\uFE0F", false},
        {"\uFF00", false}, {"\uFF20", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isJapaneseTrailingChar(c.character), c.trailing) << c.character;
    }
    EXPECT_TRUE(isHonorificPrefix("お茶"));
    EXPECT_TRUE(isHonorificPrefix("ご飯"));
    EXPECT_FALSE(isHonorificPrefix("こ"));
    EXPECT_FALSE(isHonorificPrefix(""));
    // A character cut short by the end of the text is no character.
    EXPECT_FALSE(isJapaneseTrailingChar(std::string_view("、", 2)));
    EXPECT_FALSE(isHonorificPrefix(std::string_view("お", 2)));
    EXPECT_FALSE(isJapaneseTrailingChar("\x80\x80\x80"));
}

} // namespace

// A sequence is a character only when its continuation bytes are there and
// its form is the shortest one: garbage and overlong forms must not take
// the line-start and honorific rules of the characters they resemble.
TEST(Utf8, InvalidSequencesRefused)
{
    const struct {
        const char* what;
        std::string bytes;
    } invalid[] = {
        {"a lead byte before a new lead", "\xF0\xC3\x81\x8A"},
        {"お overlong in four bytes", "\xF0\x83\x81\x8A"},
        {"、 overlong in four bytes", "\xF0\x83\x80\x81"},
        {"'/' overlong in two bytes", "\xC0\xAF"},
        {"NUL overlong in two bytes", "\xC0\x80"},
        {"U+0800 border overlong in three bytes", "\xE0\x9F\xBF"},
        {"ASCII where a continuation belongs",
         "\xE3\x81"
         "A"},
        {"a surrogate", "\xED\xA0\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
    };
    for (const auto& c : invalid) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8Length(c.bytes), 0u);
        EXPECT_EQ(utf8Length("ok" + c.bytes + "ok"), 0u);
        EXPECT_EQ(utf8Substr("x" + c.bytes, 0, 1), "");
        EXPECT_EQ(splitUtf8Chunks("abcd" + c.bytes, 2), Pieces{"abcd" + c.bytes});
        EXPECT_FALSE(isHonorificPrefix(c.bytes));
        EXPECT_FALSE(isJapaneseTrailingChar(c.bytes));
    }
    // The shortest forms at the borders stay characters.
    EXPECT_EQ(utf8Length("\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\xEF\xBF\xBF"), 5u);
    EXPECT_TRUE(isHonorificPrefix("\xE3\x81\x8A"));
    EXPECT_TRUE(isJapaneseTrailingChar("\xE3\x80\x81"));
    // The old long forms still read in the substring, their continuations
    // checked all the same.
    EXPECT_EQ(utf8Substr("a\370\200\200\200\200b", 1, 1), "\370\200\200\200\200");
    EXPECT_EQ(utf8Substr("a\370\200\200A\200b", 1, 1), "");
}
