// The runtime message table as compiled: its numbers, the fixed rows, the
// shape of the texts, their placeholders and the texts that repeat.
#include "flcore/fl_error_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "flcore/fl_error_message_list.h"

namespace dravel::flcore {
namespace {

// A run of message numbers, both ends included, and the numbers inside it that have no message.
struct NumberBlock {
    int first;
    int last;
    std::set<int> absent;
};

// Must stay in ascending order without overlaps: the expected number list is built by walking it
// from top to bottom. The first number of a block also serves as its key in the placeholder test.
const std::vector<NumberBlock> kNumberBlocks = {
    {1000, 1116, {1016, 1022, 1036, 1048, 1062, 1074, 1081, 1099, 1105, 1106}},
    {1500, 1510, {}},
    {2000, 2205, {2004, 2006, 2008, 2012, 2016, 2030, 2040, 2043, 2045, 2050, 2058, 2064,
                  2072, 2076, 2080, 2081, 2085, 2088, 2089, 2090, 2091, 2092, 2093, 2104,
                  2105, 2106, 2107, 2117, 2120, 2128, 2135, 2173, 2197, 2198, 2199}},
    {2500, 2502, {}},
    {3000, 3016, {}},
    {3100, 3143, {3142}},
    {3200, 3230, {}},
    {3300, 3368, {}},
    {3400, 3402, {}},
    {3500, 3503, {}},
    {3600, 3766, {3733, 3734}},
    {10001, 10001, {}},
};

// The first number of the block holding `id`.
int blockOf(int id)
{
    // The absent numbers are not looked at, so 1016 still gives 1000. The result 0, for a number
    // outside the blocks, is the start of none of them.
    for (const NumberBlock& block : kNumberBlocks) {
        if (id >= block.first && id <= block.last) return block.first;
    }
    return 0;
}

// The placeholders of a text in order ("%1", "%t"); a percent sign that is
// neither a number 1-8 nor a letter code comes back as "%?" so it shows.
std::vector<std::string> placeholdersOf(const std::string& text)
{
    // Case matters here: "s" and "S" are two codes and are counted apart.
    static const std::string kLetterCodes = "dmntaosSwf";
    std::vector<std::string> found;
    // The search goes on one character after each percent sign, so "%%1" gives "%?" and then "%1".
    // A percent sign at the very end has no next character and gives "%?".
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        const bool known =
            (next >= '1' && next <= '8') || (next != '\0' && kLetterCodes.find(next) != std::string::npos);
        found.push_back(known ? std::string{'%', next} : "%?");
    }
    return found;
}

bool isNumbered(const std::string& placeholder)
{
    // Relies on two characters at least, which every string from placeholdersOf has. A "%?" is not
    // numbered, so the placeholder test counts it as lettered.
    return placeholder[1] >= '1' && placeholder[1] <= '8';
}

// The length of the UTF-8 sequence a byte leads, 0 when it leads none.
int sequenceLength(unsigned char lead)
{
    // The top bits of the lead byte tell the length: E3 shifted right by 4 is E, so 3.
    // Continuation bytes 80 to BF and bytes from F8 up match no line and give 0.
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 0;
}

// Whether `text` is well-formed UTF-8 (shortest forms, no surrogates).
bool isUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = sequenceLength(lead);
        // A sequence cut off by the end of the text is refused here, before its bytes are read.
        if (length == 0 || i + length > text.size()) return false;
        // The mask drops the length bits of the lead byte: for length 3, 0x7F >> 3 is 0x0F, which
        // leaves 3 of E3.
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each further byte adds six bits: E3 80 81 goes from 3 to C0 to 3001, the ideographic
            // comma.
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by length, with entry 0 unused. C0 AF decodes to 2F, below the 80 that two bytes
        // must reach, so this longer form is refused.
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

TEST(FlMessages, BlocksAndAbsentNumbers)
{
    std::vector<int> expected;
    for (const NumberBlock& block : kNumberBlocks) {
        for (int id = block.first; id <= block.last; ++id) {
            if (!block.absent.count(id)) expected.push_back(id);
        }
    }
    std::vector<int> ids;
    for (const fl_error_message* entry : kFlErrorMessageList) ids.push_back(entry->id);
    // Checks the block table of this test by itself, so a slip made there is told apart from a
    // difference in the message list.
    EXPECT_EQ(expected.size(), 625u);
    // Ascending, every number of each block but the absent ones, nothing
    // between the blocks (so none between 3766 and 10001).
    EXPECT_EQ(ids, expected);

    // The named constants are the table's entries, each with its own number.
    const std::vector<std::pair<const fl_error_message*, int>> named = {
        {&fl_error_1000, 1000}, {&fl_error_1061, 1061}, {&fl_error_2101, 2101},
        {&fl_error_3614, 3614}, {&fl_error_3766, 3766}, {&fl_error_10001, 10001}};
    for (const auto& [entry, id] : named) {
        EXPECT_EQ(entry->id, id);
        // Searches by address, not by number: the list must point at the named constants
        // themselves, not at copies of them.
        EXPECT_NE(std::find(kFlErrorMessageList.begin(), kFlErrorMessageList.end(), entry), kFlErrorMessageList.end())
            << id;
    }
    // The runtime's one raised entry sits where the runtime's reader expects it.
    EXPECT_EQ(kFlErrorMessageList[196], &fl_error_2101);
}

TEST(FlMessages, QuotedRowsExact)
{
    const std::vector<std::pair<const fl_error_message*, std::string>> rows = {
        {&fl_error_1001, "メソッド %m は実装されていません。"},
        {&fl_error_1034, "強制型変換に失敗しました：%a を %t に変換できません。"},
        {&fl_error_1065, "変数 %n は定義されていません。"},
        {&fl_error_1500, "ファイル %S を開く際にエラーが発生しました。"},
        {&fl_error_1505, "ストリングインデックス %d は範囲外です。%d ～ %d の範囲である必要があります。"},
        {&fl_error_2101,
         "URLVariables.decode() に渡される文字列は、名前 / 値のペアを含む、URL "
         "エンコーディングされたクエリ文字列でなければなりません。"},
        {&fl_error_3220, "現在のセキュリティコンテキスト「 %2」では操作「 %1」を実行できません。"},
        {&fl_error_10001, "ロードが完了するまで再ロードを要求できません。"},
    };
    // Compares whole texts, so spaces count too, such as those before %2 and %1 in 3220.
    for (const auto& [entry, text] : rows) {
        EXPECT_EQ(entry->message, text) << entry->id;
    }
    // Full-width and ideographic punctuation as UTF-8 bytes: "：" and "、".
    EXPECT_NE(fl_error_1034.message.find("\xEF\xBC\x9A"), std::string::npos);
    // The bytes are spelled out because the rows above compare one literal with another: if the
    // compiler read both in a wrong encoding, they would still be equal.
    EXPECT_NE(fl_error_2101.message.find("\xE3\x80\x81"), std::string::npos);
}

TEST(FlMessages, TextShape)
{
    for (const fl_error_message* entry : kFlErrorMessageList) {
        const std::string& text = entry->message;
        EXPECT_TRUE(isUtf8(text)) << entry->id;
        // The limits count bytes, not characters. Kana and kanji take three bytes each, so 16
        // bytes can be as few as six characters.
        EXPECT_GE(text.size(), 16u) << entry->id;
        EXPECT_LE(text.size(), 330u) << entry->id;
        EXPECT_TRUE(text.back() != '\n' && text.back() != '\r') << entry->id;
        const auto feeds = std::count(text.begin(), text.end(), '\n');
        EXPECT_EQ(feeds, entry->id == 3614 ? 1 : 0) << entry->id;
    }
    // The line feed stands between the two sentences.
    const std::string& twoLines = fl_error_3614.message;
    const std::size_t feed = twoLines.find('\n');
    // Without a line feed the subtraction below would start from npos, so the test stops here.
    ASSERT_NE(feed, std::string::npos);
    // The full stop takes three bytes in UTF-8, so it starts three before the feed.
    EXPECT_EQ(twoLines.compare(feed - 3, 3, "。"), 0);
}

TEST(FlMessages, PlaceholderFamilies)
{
    std::map<std::string, int> family;
    std::map<char, int> textsWithCode;
    std::map<int, std::vector<std::string>> marks;
    for (const fl_error_message* entry : kFlErrorMessageList) {
        const std::vector<std::string> found = placeholdersOf(entry->message);
        marks[entry->id] = found;
        EXPECT_EQ(std::count(found.begin(), found.end(), "%?"), 0)
            << entry->id << ": a percent sign that is no placeholder";
        // A text uses numbers or letters, never both, so each one falls into exactly one of the
        // three families counted below.
        const bool numbered = std::any_of(found.begin(), found.end(), isNumbered);
        const bool lettered = std::any_of(found.begin(), found.end(), [](const auto& m) { return !isNumbered(m); });
        EXPECT_FALSE(numbered && lettered) << entry->id;
        const int block = blockOf(entry->id);
        if (numbered) {
            ++family["numbered"];
            // Blocks are named by their first number. 1061 is the one numbered text of the 1000
            // block, and the lettered branch excludes it in turn.
            const std::set<int> blocks = {2000, 3100, 3200, 3400, 3500, 3600};
            EXPECT_TRUE(blocks.count(block) || entry->id == 1061) << entry->id;
        } else if (lettered) {
            ++family["lettered"];
            EXPECT_TRUE((block == 1000 || block == 1500) && entry->id != 1061) << entry->id;
        } else {
            ++family["plain"];
        }
        // A set, so that a code repeated in one text counts once: 1505 holds "%d" three times but
        // adds one to the count of d.
        std::set<char> codes;
        for (const std::string& m : found) {
            if (!isNumbered(m)) codes.insert(m[1]);
        }
        for (const char code : codes) ++textsWithCode[code];
        EXPECT_EQ(std::count(found.begin(), found.end(), "%8") > 0, entry->id == 3723) << entry->id;
    }
    // The three counts add up to 625, the number of messages.
    EXPECT_EQ(family, (std::map<std::string, int>{{"numbered", 159}, {"lettered", 68}, {"plain", 398}}));
    // These counts add up to 86, more than the 68 lettered texts, because one text can hold
    // several codes, as 1034 does with "%a" and "%t".
    EXPECT_EQ(
        textsWithCode,
        (std::map<char, int>{
            {'d', 25}, {'m', 11}, {'n', 16}, {'t', 18}, {'a', 1}, {'o', 1}, {'s', 4}, {'S', 7}, {'w', 2}, {'f', 1}}));

    // Texts whose placeholders, in order, are fixed.
    const std::map<int, std::vector<std::string>> exact = {
        {1001, {"%m"}},       {1005, {"%f"}},       {1034, {"%a", "%t"}},
        {1050, {"%o"}},       {1055, {"%S"}},       {1058, {"%t", "%t"}},
        {1068, {"%t", "%t"}}, {1083, {"%w", "%S"}}, {1084, {"%w"}},
        {1085, {"%S"}},       {1098, {"%S"}},       {1104, {"%S", "%S"}},
        {1500, {"%S"}},       {1501, {"%S"}},       {1505, {"%d", "%d", "%d"}},
        {3220, {"%2", "%1"}}, {3683, {"%1", "%1"}}, {3725, {"%2"}},
        {3766, {"%1", "%1"}}};
    for (const auto& [id, expected] : exact) {
        // Indexing the map with a number that has no message would add an empty list. That fails
        // this comparison, and the "%2" search below passes over it.
        EXPECT_EQ(marks[id], expected) << id;
    }
    // 3683 and 3766 give the same placeholder list, so their texts are searched for the one space
    // that sets them apart.
    EXPECT_NE(fl_error_3683.message.find("%1 x %1"), std::string::npos);
    EXPECT_NE(fl_error_3766.message.find("%1x %1"), std::string::npos);
    // The next line copies the first two entries, so there must be two.
    ASSERT_GE(marks[3749].size(), 2u);
    EXPECT_EQ(std::vector<std::string>(marks[3749].begin(), marks[3749].begin() + 2),
              (std::vector<std::string>{"%2", "%1"}));
    EXPECT_TRUE(isNumbered(marks[1061].at(0)));

    // "%1" and "%3" without "%2": ten texts, these six among them.
    std::set<int> skipTwo;
    for (const auto& entry : marks) {
        const std::vector<std::string>& found = entry.second;
        const auto has = [&found](const char* m) { return std::find(found.begin(), found.end(), m) != found.end(); };
        if (has("%1") && has("%3") && !has("%2")) skipTwo.insert(entry.first);
    }
    EXPECT_EQ(skipTwo.size(), 10u);
    for (const int id : {3623, 3740, 3741, 3742, 3743, 3744}) {
        EXPECT_TRUE(skipTwo.count(id)) << id;
    }
}

TEST(FlMessages, DuplicatePairs)
{
    std::map<std::string, std::vector<int>> idsByText;
    // Grouping by the whole text puts equal messages under one key. Their numbers stand in
    // ascending order because the list does, so each group can be compared with a fixed pair.
    for (const fl_error_message* entry : kFlErrorMessageList) idsByText[entry->message].push_back(entry->id);
    std::set<std::vector<int>> shared;
    for (const auto& [text, ids] : idsByText) {
        if (ids.size() > 1) shared.insert(ids);
    }
    // Every other pair of texts differs.
    EXPECT_EQ(shared,
              (std::set<std::vector<int>>{{2047, 2193}, {3307, 3320}, {3323, 3325}, {3334, 3336}, {3637, 3644}}));
    // Two constants with one text stay two constants with their own numbers.
    EXPECT_NE(&fl_error_2047, &fl_error_2193);
    // Different addresses show that each constant holds characters of its own, although the texts
    // are equal.
    EXPECT_NE(fl_error_2047.message.data(), fl_error_2193.message.data());
    EXPECT_EQ(fl_error_2047.id, 2047);
    EXPECT_EQ(fl_error_2193.id, 2193);
}

} // namespace
} // namespace dravel::flcore
