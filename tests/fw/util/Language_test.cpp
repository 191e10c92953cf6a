/*
 * Checks the mapping between language codes and indices in both directions. Lookup wants a whole
 * code and falls back to the default index, while setting a language accepts any text that starts
 * with a code. Default and request are process-wide.
 */
#include <gtest/gtest.h>

#include "dravel/fw/util/Language.h"

using namespace dravel::fw;

TEST(Language, CodesByIndex)
{
    const char* codes[] = {"jp", "us", "en", "fr", "it", "de", "es", "ko", "ch", "ck", "ru", "ph"};
    for (int i = 0; i < kLanguageCount; ++i) EXPECT_EQ(getLanguageCode(i), codes[i]);
    EXPECT_EQ(getLanguageCode(12), "");
    EXPECT_EQ(getLanguageCode(-1), "");
}

TEST(Language, FindIsWholeWordCaseInsensitiveWithDefaultFallback)
{
    // Index 3 differs from both real matches below, so a fallback cannot pass for a match.
    const std::int32_t saved = getDefaultLanguage();
    setDefaultLanguage(3);
    EXPECT_EQ(findLanguageIndex("US"), 1);
    EXPECT_EQ(findLanguageIndex("Ck"), 9);
    EXPECT_EQ(findLanguageIndex("usa"), 3);
    EXPECT_EQ(findLanguageIndex("u"), 3);
    EXPECT_EQ(findLanguageIndex("xx"), 3);
    EXPECT_EQ(findLanguageIndex(nullptr), 3);
    setDefaultLanguage(saved);
}

TEST(Language, SetFromCodeIsCaseSensitivePrefixAndResetsFirst)
{
    EXPECT_EQ(setLanguageFromCode("jp_JP.UTF-8"), 0);
    EXPECT_EQ(getRequestedLanguage(), 0);
    // The return value 0 means success; the index, here 10, must be fetched separately.
    EXPECT_EQ(setLanguageFromCode("ru"), 0);
    EXPECT_EQ(getRequestedLanguage(), 10);

    // A failed match must not keep the earlier request.
    EXPECT_NE(setLanguageFromCode("RU"), 0);
    EXPECT_EQ(getRequestedLanguage(), kNoLanguage);
    EXPECT_EQ(setLanguageFromCode("ch"), 0);
    EXPECT_NE(setLanguageFromCode("j"), 0);
    EXPECT_EQ(getRequestedLanguage(), kNoLanguage);
}
