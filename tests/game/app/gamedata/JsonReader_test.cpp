// The pull reader accepts exactly the texts the records' tree parser
// accepts, and gives their tokens and decoded strings.
#include "game/app/gamedata/JsonReader.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <string>
#include <vector>

namespace json_reader_test {

using mirel::app::gamedata::JsonReader;
using Token = JsonReader::Token;

// The first next() steps onto the value, skipValue() passes over all of it, and the last next()
// must then find the end. For "{} {}" it finds a second object instead, so the text is refused.
bool readsWhole(const std::string& text)
{
    JsonReader reader(text);
    reader.next();
    return reader.skipValue() && reader.next() == Token::kEnd;
}

bool treeParses(const std::string& text)
{
    json_error_t error;
    // JSON_DECODE_ANY lets a bare value such as "0" stand at the top. The length is passed along,
    // so a NUL byte inside the text does not cut it short.
    json_t* root = json_loadb(text.data(), text.size(), JSON_DECODE_ANY, &error);
    // json_decref() accepts NULL, so a failed parse needs no branch of its own.
    json_decref(root);
    return root != nullptr;
}

TEST(JsonReader, AcceptsWhatTheTreeParserAccepts)
{
    const std::string deep(JsonReader::kMaxDepth, '[');
    const std::string closing(JsonReader::kMaxDepth, ']');
    // The two headings are for the reader; the loop checks agreement between the parsers, not the
    // group. Many texts sit at a limit: 9223372036854775807 is the largest 64-bit integer, and one
    // more is refused. The length 5 keeps the NUL byte in its string.
    const std::vector<std::string> texts = {
        // Accepted.
        "{}", " [ ] ", "0", "-0", "1.5e+3", "-12E-2", "9223372036854775807", "-9223372036854775808", "1e-400",
        "1.7976931348623157e308", "true", "null", R"({"a": [1, {"b": false}], "": "x"})", R"({"a": 1, "a": 2})",
        R"("\" \\ \/ \b \f \n \r \t \u00e9 \ud83d\ude00 \u20AC")", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\x7f\"",
        deep + closing,
        // Refused.
        "", " ", "{", "[1,]", "[,1]", "{\"a\" 1}", "{\"a\": 1,}", "{1: 2}", "[1 2]", "{} {}", "[] x", "01", "-", "1.",
        ".5", "1e", "1e+", "+1", "0x10", "9223372036854775808", "-9223372036854775809", "1e309", "-2e308",
        "1000000000000000000000000000000000000000e300", "truex", "tru", "nul", "NaN", "Infinity", "'a'", "\"a",
        "\"\\u0000\"", "\"\\x\"", "\"\\u12G4\"", "\"\\ud83d\"", "\"\\ud83d\\u0041\"", "\"\\ude00\"",
        std::string("\"a\0b\"", 5), "\"\t\"", "\"\xc0\xaf\"", "\"\xed\xa0\x80\"", "\"\xf4\x90\x80\x80\"",
        "\"\xe2\x82\"", "\"\x80\"", "\"\xf5\x80\x80\x80\"", "\"\xe0\x80\xaf\"", "\xef\xbb\xbf{}",
        "[" + deep + closing + "]", deep + "1" + closing};
    // The message is cut to 60 characters because the nested texts are very long.
    for (const std::string& text : texts) {
        EXPECT_EQ(readsWhole(text), treeParses(text)) << text.substr(0, 60);
    }
    // These two results are stated outright: kMaxDepth nested arrays are accepted, but a number
    // inside the innermost one counts as a further level.
    EXPECT_TRUE(readsWhole(deep + closing));
    EXPECT_FALSE(readsWhole(deep + "1" + closing));
}

TEST(JsonReader, TokensAndDecodedStrings)
{
    JsonReader reader(R"( {"k\u00e9y": ["a\nb", -42, 2.5, true, false, null, {}], "z": "\ud83d\ude00"} )");
    const std::vector<Token> tokens = {Token::kBeginObject, Token::kKey,         Token::kBeginArray, Token::kString,
                                       Token::kInteger,     Token::kReal,        Token::kTrue,       Token::kFalse,
                                       Token::kNull,        Token::kBeginObject, Token::kEndObject,  Token::kEndArray,
                                       Token::kKey,         Token::kString,      Token::kEndObject,  Token::kEnd};
    std::vector<std::string> texts;
    std::int64_t integer = 0;
    // ASSERT stops at the first wrong token, as those after it would be out of step.
    for (const Token expected : tokens) {
        const Token token = reader.next();
        ASSERT_EQ(token, expected) << "after " << reader.tokenBegin();
        if (token == Token::kKey || token == Token::kString) texts.push_back(reader.text());
        if (token == Token::kInteger) integer = reader.integer();
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"k\xc3\xa9y", "a\nb", "z", "\xf0\x9f\x98\x80"}));
    EXPECT_EQ(integer, -42);

    // A skipped value ends where the next token begins; an error sticks.
    JsonReader skipping(R"([{"a": [1, [2]]}, 3] x)");
    // Two steps lead past the outer bracket onto the inner object, which is then skipped. Its
    // closing brace is at index 15, so the offset is 16, before the comma.
    skipping.next();
    skipping.next();
    ASSERT_TRUE(skipping.skipValue());
    EXPECT_EQ(skipping.offset(), 16u);
    EXPECT_EQ(skipping.next(), Token::kInteger);
    EXPECT_EQ(skipping.next(), Token::kEndArray);
    EXPECT_EQ(skipping.next(), Token::kError);
    EXPECT_EQ(skipping.next(), Token::kError);
}

} // namespace json_reader_test
