// The client's error text: the index from the code's magnitude, entry 0 for
// indexes past the table and for empty entries, the code printed as given
// and the text cut to the buffer.
#include "purchase/ErrorText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../../purchase/src/common/text/ErrorTextTable.h"

namespace {

std::string errorText(std::int32_t code, std::size_t length = purchase::kErrorTextLength)
{
    std::vector<char> buffer(length, 'x');
    purchase::getErrorText(code, buffer.data(), buffer.size());
    return std::string(buffer.data());
}

TEST(ClientErrorText, IndexFromMagnitude)
{
    const std::string entry0 = purchase::kErrorTexts[0];
    ASSERT_FALSE(entry0.empty());
    ASSERT_NE(purchase::kErrorTexts[2][0], '\0');
    ASSERT_EQ(purchase::kErrorTexts[109][0], '\0') << "the case below needs an empty entry";
    struct Case {
        std::int32_t code;
        std::string text;
    };
    const std::vector<Case> cases = {
        {0, entry0 + " (0)"},
        {2, std::string(purchase::kErrorTexts[2]) + " (2)"},
        {-10002, std::string(purchase::kErrorTexts[2]) + " (-10002)"},
        {10000, entry0 + " (10000)"}, // not above 10000: index 10000
        {10109, entry0 + " (10109)"}, // an empty entry
        {110, entry0 + " (110)"},     // past the table
        {200, entry0 + " (200)"},
        {INT_MIN, entry0 + " (-2147483648)"}, // its magnitude needs 64 bits
        {INT_MAX, entry0 + " (2147483647)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorText(c.code), c.text) << c.code;
    }
}

TEST(ClientErrorText, CutToBuffer)
{
    const std::string whole = errorText(200);
    EXPECT_EQ(errorText(200, 5), whole.substr(0, 4));
    EXPECT_EQ(errorText(200, 1), "");
    EXPECT_EQ(purchase::getErrorText(200, nullptr, 16), nullptr);
}

} // namespace
