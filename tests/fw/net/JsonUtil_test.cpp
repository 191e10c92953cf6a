/*
 * Fixes how JsonUtil reads JSON values of differing types as integers, booleans and text. The
 * as... functions convert a value directly, while the get... functions take a pointer to an object
 * and a key, and fall back to defaults when either leads nowhere. One table runs a set of JSON
 * texts through all six conversions; the other tests cover values that a table of texts cannot
 * hold, keyed lookup, and very deep nesting.
 */
#include "dravel/fw/net/JsonUtil.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace dravel::test::net {
namespace {

namespace JsonUtil = fw::net::JsonUtil;
using nlohmann::json;

// The limits appear as expected results because numbers out of range stop there instead of
// wrapping, except for integers, which are cut.
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::uint64_t kUInt64Max = std::numeric_limits<std::uint64_t>::max();

TEST(JsonUtil, ConversionTable)
{
    struct Case {
        const char* json;
        std::int32_t asInt; // default 7
        std::int64_t asInt64;
        std::uint64_t asUInt64;
        bool asBool;
        // The two text columns differ just in the last row, where an object gives asText its JSON
        // but leaves asString with the default.
        const char* asString; // default "d"
        const char* asText;   // default "d"
    };
    // Some rows worked through: "  -5" read as unsigned wraps to 2^64 - 5, which is kUInt64Max -
    // 4. 4294967297 is 2^32 + 1, so its low 32 bits give 1, and its negative gives -1. 1.8e19 lies
    // above the signed 64-bit limit but below the unsigned one, so just the signed results
    // saturate. "Yes" is true although its number is 0.
    const Case cases[] = {
        // Texts go through a string stream: leading digits, blanks skipped,
        // out-of-range numbers at the type's limits.
        {R"("42abc")", 42, 42, 42, true, "42abc", "42abc"},
        {R"("abc")", 0, 0, 0, false, "abc", "abc"},
        {R"("")", 0, 0, 0, false, "", ""},
        {R"("  -5")", -5, -5, kUInt64Max - 4, true, "  -5", "  -5"},
        {R"("Yes")", 0, 0, 0, true, "Yes", "Yes"},
        {R"("0")", 0, 0, 0, false, "0", "0"},
        {R"("99999999999999999999")", kIntMax, kInt64Max, kUInt64Max, true, "99999999999999999999",
         "99999999999999999999"},
        {"true", 1, 1, 1, true, "1", "1"},
        {"false", 0, 0, 0, false, "0", "0"},
        // Integers are cut to the asked width.
        {"4294967297", 1, 4294967297, 4294967297, true, "4294967297", "4294967297"},
        {"-4294967297", -1, -4294967297, 18446744069414584319u, true, "-4294967297", "-4294967297"},
        {"18446744073709551615", -1, -1, kUInt64Max, true, "18446744073709551615", "18446744073709551615"},
        // Floats go toward zero and saturate outside the asked type.
        {"3.9", 3, 3, 3, true, "3.900000", "3.900000"},
        {"-3.9", -3, -3, 0, true, "-3.900000", "-3.900000"},
        {"0.0", 0, 0, 0, false, "0.000000", "0.000000"},
        {"1.8e19", kIntMax, kInt64Max, 18000000000000000000u, true, "18000000000000000000.000000",
         "18000000000000000000.000000"},
        {"1.9e19", kIntMax, kInt64Max, kUInt64Max, true, "19000000000000000000.000000", "19000000000000000000.000000"},
        {"1e20", kIntMax, kInt64Max, kUInt64Max, true, "100000000000000000000.000000", "100000000000000000000.000000"},
        {"-1e30", kIntMin, kInt64Min, 0, true, "-1000000000000000019884624838656.000000",
         "-1000000000000000019884624838656.000000"},
        {"-2147483648.5", kIntMin, -2147483648, 0, true, "-2147483648.500000", "-2147483648.500000"},
        // Structures and null take the defaults; an object's text is compact.
        {"null", 7, 0, 0, false, "d", "d"},
        {"[1]", 7, 0, 0, false, "d", "d"},
        {R"({"b": 1, "a": [2, "x"]})", 7, 0, 0, false, "d", R"({"a":[2,"x"],"b":1})"},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, as all rows share the same expectations.
        SCOPED_TRACE(c.json);
        // Parsing throws on bad input, so each row must be valid JSON; the inner quotes of the
        // text rows belong to the JSON.
        const json value = json::parse(c.json);
        // The default 7 differs from 0 so that a fallback can be told from a converted zero: "abc"
        // gives 0, null gives 7.
        EXPECT_EQ(JsonUtil::asInt(value, 7), c.asInt);
        EXPECT_EQ(JsonUtil::asInt64(value), c.asInt64);
        EXPECT_EQ(JsonUtil::asUInt64(value), c.asUInt64);
        EXPECT_EQ(JsonUtil::asBool(value), c.asBool);
        EXPECT_EQ(JsonUtil::asString(value, "d"), c.asString);
        EXPECT_EQ(JsonUtil::asText(value, "d"), c.asText);
    }
}

TEST(JsonUtil, NanAndDiscardedValues)
{
    // JSON has no way to write NaN, so the value is built directly. It still counts as a number:
    // the integer is 0 and not the default 7, and the boolean is true, as NaN is unequal to zero.
    const json nan = std::nan("");
    EXPECT_EQ(JsonUtil::asInt(nan, 7), 0);
    EXPECT_EQ(JsonUtil::asInt64(nan), 0);
    EXPECT_EQ(JsonUtil::asUInt64(nan), 0u);
    EXPECT_TRUE(JsonUtil::asBool(nan));
    EXPECT_EQ(JsonUtil::asInt(json(1e300), 7), kIntMax);

    // With exceptions turned off, the broken text yields a discarded value instead of a throw. The
    // readers treat it like null and answer the defaults.
    const json discarded = json::parse("{", nullptr, false);
    ASSERT_TRUE(discarded.is_discarded());
    EXPECT_EQ(JsonUtil::asInt(discarded, 7), 7);
    EXPECT_FALSE(JsonUtil::asBool(discarded));
    EXPECT_EQ(JsonUtil::asText(discarded, "d"), "d");
}

TEST(JsonUtil, KeyedReaders)
{
    const json object = json::parse(R"({"n": "12", "f": -3.9, "b": "on", "o": {"z": 1}, "s": 5, "u": null})");
    EXPECT_EQ(JsonUtil::getInt(&object, "n", 7), 12);
    // A key that holds null reads the same as a missing key.
    EXPECT_EQ(JsonUtil::getInt(&object, "u", 7), 7);
    EXPECT_EQ(JsonUtil::getInt(&object, "missing", 7), 7);
    EXPECT_EQ(JsonUtil::getInt64(&object, "f"), -3);
    EXPECT_EQ(JsonUtil::getUInt64(&object, "s"), 5u);
    EXPECT_TRUE(JsonUtil::getBool(&object, "b"));
    EXPECT_EQ(JsonUtil::getString(&object, "s", "d"), "5");
    EXPECT_EQ(JsonUtil::getString(&object, "o", "d"), "d");
    EXPECT_EQ(JsonUtil::getText(&object, "o", "d"), R"({"z":1})");
    // The object keeps its keys sorted, so they come back alphabetically and not in the order
    // written above.
    EXPECT_EQ(JsonUtil::keys(&object), (std::vector<std::string>{"b", "f", "n", "o", "s", "u"}));

    // A null pointer and a value that is no object answer the defaults,
    // whatever the key.
    const json array = json::parse(R"([{"n": 1}])");
    // The cast gives both list entries the same pointer type, which the loop needs to deduce its
    // list.
    for (const json* notObject : {static_cast<const json*>(nullptr), &array}) {
        EXPECT_EQ(JsonUtil::getInt(notObject, "n", 7), 7);
        // "0" must not be taken as an index into the array.
        EXPECT_EQ(JsonUtil::getInt(notObject, "0", 7), 7);
        EXPECT_EQ(JsonUtil::getInt64(notObject, "n"), 0);
        EXPECT_EQ(JsonUtil::getUInt64(notObject, "n"), 0u);
        EXPECT_FALSE(JsonUtil::getBool(notObject, "n"));
        EXPECT_EQ(JsonUtil::getString(notObject, "n", "d"), "d");
        EXPECT_EQ(JsonUtil::getText(notObject, "n", "d"), "d");
        EXPECT_TRUE(JsonUtil::keys(notObject).empty());
    }
}

TEST(JsonUtil, TextOfDeeplyNestedObjectIsTheDefault)
{
    // The arrays sit inside an object because a bare array would give the default at whatever
    // depth.
    auto nested = [](int depth) {
        return json::parse("{\"a\":" + std::string(depth, '[') + std::string(depth, ']') + "}");
    };
    EXPECT_EQ(JsonUtil::asText(nested(3), "d"), R"({"a":[[[]]]})");
    // Writing JSON out recurses once per level, so 100000 levels could exhaust the stack; the
    // default must come back instead.
    EXPECT_EQ(JsonUtil::asText(nested(100000), "d"), "d");
}

} // namespace
} // namespace dravel::test::net
