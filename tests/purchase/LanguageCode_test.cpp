// The language code the library keeps for its servers: three characters at
// most.
#include "purchase/LanguageCode.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(LanguageCode, KeepsAtMostThreeCharacters)
{
    const std::pair<const char*, const char*> cases[] = {
        {"jp", "jp"}, {"abcd", "abc"}, {"", ""}, {nullptr, ""}, {"xyz", "xyz"}};
    for (const auto& [code, kept] : cases) {
        purchase::setLanguageCode("ph");
        purchase::setLanguageCode(code);
        EXPECT_EQ(purchase::languageCode(), kept) << (code != nullptr ? code : "null");
    }
    purchase::setLanguageCode(nullptr);
}

} // namespace
