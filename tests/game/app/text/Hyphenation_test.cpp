#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "game/app/text/HyphenationTables.h"
#include "game/app/text/TextUtil.h"

namespace mirel::app::text {
namespace hyphenation_test {

using TextUtil::hyphenate;

const HyphenationEntry* findKey(std::string_view key)
{
    for (const HyphenationEntry& entry : kHyphenationPatterns[key.size() - kHyphenationMinKey]) {
        if (entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

TEST(HyphenationTables, CountsFormAndSampleRows)
{
    const std::size_t expectedCounts[] = {286, 934, 1903, 1211, 447, 122, 32, 3};
    std::size_t total = 0;
    for (std::size_t k = 0; k < kHyphenationTableCount; ++k) {
        const auto table = kHyphenationPatterns[k];
        EXPECT_EQ(table.size(), expectedCounts[k]) << "keys of " << k + kHyphenationMinKey;
        total += table.size();
        // Sorted and unique: the reader searches by halves.
        EXPECT_TRUE(std::adjacent_find(table.begin(), table.end(),
                                       [](const auto& a, const auto& b) { return a.key >= b.key; }) == table.end());
        for (const HyphenationEntry& entry : table) {
            ASSERT_EQ(entry.key.size(), k + kHyphenationMinKey) << entry.key;
            ASSERT_EQ(entry.value.size(), entry.key.size() + 1) << entry.key;
            ASSERT_EQ(entry.key.substr(1, entry.key.size() - 2).find('.'), std::string_view::npos) << entry.key;
        }
    }
    EXPECT_EQ(total, 4938u);
    EXPECT_EQ(kHyphenationExceptions.size(), 14u);

    const std::pair<std::string_view, std::string_view> samples[] = {
        {"gw", "030"},
        {"lg", "414"},
        {"xh", "010"},
        {".ch", "0004"},
        {"ab.", "4000"},
        {"rk.", "6000"},
        {".ant", "00004"},
        {".rost", "000050"},
        {"minis.", "0063000"},
        {"narchs.", "03040000"},
        {".tapestr", "000500100"},
        {"teacher.", "000004000"},
        {"polyphono", "0030001000"},
        {"schroding", "0000010001"},
        {"traversab", "0000000330"},
    };
    for (const auto& [key, levels] : samples) {
        const HyphenationEntry* entry = findKey(key);
        ASSERT_NE(entry, nullptr) << key;
        EXPECT_EQ(entry->value, levels) << key;
    }
}

TEST(Hyphenate, ExceptionWordsAndShortWords)
{
    const std::pair<std::u16string, std::string> cases[] = {
        // Short words: zeros, whatever they hold.
        {u"", ""},
        {u"a", "0"},
        {u"ab", "00"},
        {u"tab", "000"},
        {u"it.", "000"},
        // Exception words, whole words only and ASCII case folded.
        {u"Table", "01000"},
        {u"TABLE", "01000"},
        {u"associates", "0101000000"},
        {u"Associates", "0101000000"},
        {u"recognizance", "010010100000"},
        {u"Present", "0000000"},
        {u"presents", "00000000"},
        {u"project", "0000000"},
        {u"Projects", "00000000"},
        // Not exceptions: the patterns decide.
        {u"tables", "052200"},
        {u"tables,", "0522000"},
    };
    for (const auto& [word, answer] : cases) {
        EXPECT_EQ(hyphenate(word), answer) << std::string(word.begin(), word.end());
    }
}

TEST(Hyphenate, PatternWords)
{
    const std::pair<std::u16string, std::string> cases[] = {
        {u"hyphenation", "03002542000"},
        {u"computer", "04502300"},
        {u"Computer", "04502300"},
        // The apostrophe is in no key: the runs on either side are matched apart.
        {u"don't", "02000"},
    };
    for (const auto& [word, answer] : cases) {
        EXPECT_EQ(hyphenate(word), answer) << std::string(word.begin(), word.end());
    }
}

TEST(Hyphenate, OneDigitPerCodeUnitAndLastTwoZero)
{
    // Only A to Z are lowered: U+0130 and fullwidth letters match no key, and
    // a code unit whose low byte is a key letter must not pass for it.
    const std::u16string words[] = {
        u"co\U0001F600mputer",
        u"\U0001F600\U0001F600",
        u"\u0130stanbul",
        u"\uFF54\uFF41\uFF42\uFF4C\uFF45",
        u"\u0161able\u012E",
        u"x-ray-ing",
        u"1234567",
        u"hyphenation.",
        u"....",
    };
    for (const std::u16string& word : words) {
        const std::string answer = hyphenate(word);
        ASSERT_EQ(answer.size(), word.size());
        EXPECT_TRUE(std::all_of(answer.begin(), answer.end(), [](char d) { return d >= '0' && d <= '6'; }));
        EXPECT_EQ(answer.substr(answer.size() - 2), "00");
    }
    EXPECT_EQ(hyphenate(u"\uFF54\uFF41\uFF42\uFF4C\uFF45\uFF53"), "000000");
    // U+0161 and U+012E end in 0x61 ("a") and 0x2E ("."), U+0174 in 0x74 ("t").
    EXPECT_EQ(hyphenate(u"\u0174\u0161\u0162\u016C\u0165\u012E"), "000000");
}

} // namespace hyphenation_test
} // namespace mirel::app::text
