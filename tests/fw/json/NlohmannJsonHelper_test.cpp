/*
 * Checks a JSON wrapper that throws on malformed text when parsing but answers later lookups with
 * the caller's default or an empty helper. Chained lookups therefore need no check at each step.
 */
#include "dravel/fw/json/NlohmannJsonHelper.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace dravel::fw::json {
namespace {

TEST(NlohmannJsonHelper, ParseThrowsOnlyThere)
{
    EXPECT_THROW(NlohmannJsonHelper::parse(""), nlohmann::json::parse_error);
    EXPECT_THROW(NlohmannJsonHelper::parse("{"), nlohmann::json::parse_error);
    // A parsed null is still a document; only a helper without one is empty.
    EXPECT_FALSE(NlohmannJsonHelper::parse("null").empty());
    EXPECT_TRUE(NlohmannJsonHelper().empty());
}

TEST(NlohmannJsonHelper, AccessorsByKind)
{
    const NlohmannJsonHelper doc = NlohmannJsonHelper::parse(
        R"({"s":"t","i":-3,"u":18446744073709551615,"b":true,"f":1.5,"n":null,"o":{"x":1},"a":[1,"2"],"ns":"42"})");
    EXPECT_TRUE(doc.has("n"));
    EXPECT_FALSE(doc.has("missing"));
    struct Case {
        const char* key;
        const char* text;
        int number;
    };
    // The defaults are "D" and 9. Text that is no number gives 0, not the default, and 1.5 is cut
    // to 1. Null, objects, arrays and missing keys give the default.
    for (const Case& c :
         {Case{"s", "t", 0}, Case{"i", "-3", -3}, Case{"b", "1", 1}, Case{"f", "1.500000", 1}, Case{"n", "D", 9},
          Case{"o", "D", 9}, Case{"a", "D", 9}, Case{"ns", "42", 42}, Case{"missing", "D", 9}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(doc.getString(c.key, "D"), c.text);
        EXPECT_EQ(doc.getInt(c.key, 9), c.number);
    }
    // This value is 2^64 - 1, too large for an int, so only its text is checked.
    EXPECT_EQ(doc.getString("u", "D"), "18446744073709551615");
    EXPECT_EQ(doc.keys(), (std::vector<std::string>{"a", "b", "f", "i", "n", "ns", "o", "s", "u"}));
    const NlohmannJsonHelper array = doc.child("a");
    EXPECT_EQ(array.size(), 2u);
    EXPECT_EQ(array.at(1).get()->get<std::string>(), "2");
    EXPECT_TRUE(array.at(2).empty());
    EXPECT_TRUE(array.child("x").empty()) << "an array has no members";
    // Only array elements count, so an object with nine members has size 0.
    EXPECT_EQ(doc.size(), 0u);
    EXPECT_TRUE(doc.at(0).empty());
    EXPECT_TRUE(NlohmannJsonHelper().child("x").empty());
    EXPECT_EQ(NlohmannJsonHelper().getInt("x", 4), 4);

    NlohmannJsonHelper copy = doc.child("o");
    const NlohmannJsonHelper kept = copy;
    copy = NlohmannJsonHelper();
    EXPECT_EQ(kept.getInt("x", 0), 1) << "copies own their documents";
}

} // namespace
} // namespace dravel::fw::json
