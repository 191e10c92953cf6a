/*
 * Checks a table of language indices, one of them negative, against the code strings returned.
 */
#include "../../../tvngui/src/base/GuiLocale.h"

#include <gtest/gtest.h>

namespace gui_locale_test {

TEST(GuiLocale, LanguageCodes)
{
    const struct {
        int index;
        const char* code;
    } cases[] = {{0, ""}, {1, "us"}, {2, "en"}, {8, "ch"}, {9, "ck"}, {10, "ru"}, {11, ""}, {-1, ""}};
    // Compares characters, not pointers; the streamed index identifies a failing row.
    for (const auto& c : cases) {
        EXPECT_STREQ(tvn::gui::GuiLocale::getLanguageCode(c.index), c.code) << c.index;
    }
}

} // namespace gui_locale_test
