#pragma once
// A pull reader of JSON text, token by token, for records too large to hold
// as a parsed tree: the reader keeps only its nesting and the current token.
// It accepts exactly the texts the records' tree parser (jansson, no flags)
// accepts: strings of valid UTF-8 without raw control characters or \u0000,
// paired surrogate escapes, integers that fit 64 bits, reals that do not
// overflow a double, at most kMaxDepth values deep, and nothing but
// whitespace after the root value. Any value may be the root.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirel::app::gamedata {

class JsonReader {
public:
    enum class Token : std::uint8_t {
        kBeginObject,
        kEndObject,
        kBeginArray,
        kEndArray,
        kKey, // a member's name; its value's tokens follow
        kString,
        kInteger,
        kReal,
        kTrue,
        kFalse,
        kNull,
        kEnd,  // the root value was complete and only whitespace followed
        kError // sticky: every later call gives kError too
    };

    // The tree parser's nesting limit, counting every value (a scalar inside
    // 2047 arrays is at depth 2048).
    static constexpr std::size_t kMaxDepth = 2048;

    explicit JsonReader(std::string_view text) : text_(text) {}

    Token next();
    // Reads the rest of the value whose first token next() just gave (nothing
    // more for a scalar). False on an error.
    bool skipValue();
    // The decoded text of the last kKey or kString.
    const std::string& text() const { return decoded_; }
    // The value of the last kInteger.
    std::int64_t integer() const { return integer_; }
    // Where the last token began, and the offset just past what was read.
    std::size_t tokenBegin() const { return tokenBegin_; }
    std::size_t offset() const { return pos_; }

private:
    enum class Expect : std::uint8_t { kValue, kValueOrEnd, kKeyOrEnd, kCommaOrEnd, kDone };

    Token step();
    Token fail();
    Token readValue(bool mayEndArray);
    Token readKey();
    Token closeContainer(char close);
    Token afterValue(Token token);
    bool readString();
    bool readEscape();
    bool readUtf8(unsigned char first);
    bool readHex4(std::uint32_t& value);
    Token readNumber();
    Token readLiteral(std::string_view word, Token token);
    void skipWhitespace();

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t tokenBegin_ = 0;
    std::vector<char> open_; // '{' or '[' for each open container
    Expect expect_ = Expect::kValue;
    bool failed_ = false;
    Token last_ = Token::kEnd;
    std::string decoded_;
    std::int64_t integer_ = 0;
};

} // namespace mirel::app::gamedata
