/*
 * Turns a JSON text into one token per next() call, without building a tree. expect_ holds what
 * the grammar allows at the current position and open_ the brackets still open; step() picks the
 * reading method from them, and a finished value goes through afterValue(), which sets expect_
 * again. Strings and keys are left in decoded_ and integers in integer_, where a later token of
 * the same kind overwrites them, so they must be used before reading on. The first error is final,
 * since failed_ makes each later step() return kError.
 */
#include "game/app/gamedata/JsonReader.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace mirel::app::gamedata {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes the shortest UTF-8 form, with six bits in each trailing byte: U+00E9 becomes C3 A9.
// readEscape() has already ruled out lone surrogates and cannot produce a code above 0x10FFFF, so
// four bytes are enough.
void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Whether a number the conversion called out of range is too large rather
// than too small: a double holds every magnitude from about 5e-324 to
// 1.8e308, so the side follows from the decimal exponent's sign.
bool isTooLarge(std::string_view number)
{
    std::size_t p = number.starts_with('-') ? 1 : 0;
    std::int64_t exponent = 0; // the value is below 10^exponent, at least 10^(exponent-1)
    bool nonZero = false;
    // Digits count from the first non-zero one: 120 gives 3, a lone 0 leaves 0.
    for (; p < number.size() && isDigit(number[p]); ++p) {
        nonZero = nonZero || number[p] != '0';
        exponent += nonZero ? 1 : 0;
    }
    if (p < number.size() && number[p] == '.') {
        for (++p; p < number.size() && isDigit(number[p]); ++p) {
            // Zeros between the point and the first non-zero digit lower the exponent: 0.001 gives
            // -2.
            if (!nonZero && number[p] == '0') --exponent;
            nonZero = nonZero || number[p] != '0';
        }
    }
    // With only zeros before the exponent the value is zero, however large that exponent is.
    if (!nonZero) return false;
    if (p < number.size() && (number[p] == 'e' || number[p] == 'E')) {
        ++p;
        // readNumber() has already matched a digit after the e and its optional sign, so this
        // index stays inside the number.
        const bool negative = number[p] == '-';
        p += number[p] == '-' || number[p] == '+' ? 1 : 0;
        // Past a billion the sign alone decides; stop counting there.
        std::int64_t written = 0;
        for (; p < number.size() && written < 1'000'000'000; ++p) {
            written = written * 10 + (number[p] - '0');
        }
        // 1e400 ends at 401 and is too large; 0.001e-400 ends at -402 and is too small.
        exponent += negative ? -written : written;
    }
    return exponent > 0;
}

} // namespace

JsonReader::Token JsonReader::next()
{
    last_ = step();
    return last_;
}

// Call it once next() has returned the first token of the value. A scalar is read whole by then,
// so nothing moves. A container is already in open_, and tokens are read until its own close takes
// the depth below that: after the [ in {"a":[1,2]} the depth is 2, and the loop ends on the ] that
// leaves 1.
bool JsonReader::skipValue()
{
    if (last_ != Token::kBeginObject && last_ != Token::kBeginArray) {
        return !failed_;
    }
    const std::size_t depth = open_.size();
    while (open_.size() >= depth) {
        if (next() == Token::kError) return false;
    }
    return true;
}

JsonReader::Token JsonReader::step()
{
    if (failed_) return Token::kError;
    skipWhitespace();
    tokenBegin_ = pos_;
    switch (expect_) {
    case Expect::kDone:
        // Only whitespace may follow the top-level value.
        return pos_ == text_.size() ? Token::kEnd : fail();
    case Expect::kValue:
        return readValue(false);
    case Expect::kValueOrEnd:
        return readValue(true);
    case Expect::kKeyOrEnd:
        // A close is accepted here only straight after the opening brace. After a comma readKey()
        // is called directly, so {"a":1,} fails.
        if (pos_ < text_.size() && text_[pos_] == '}') return closeContainer('}');
        return readKey();
    case Expect::kCommaOrEnd:
        if (pos_ < text_.size() && text_[pos_] == ',') {
            ++pos_;
            skipWhitespace();
            // The comma is no token of its own, so the token start moves past it. open_ cannot be
            // empty below, because afterValue() asks for a comma only while a container is open.
            tokenBegin_ = pos_;
            return open_.back() == '{' ? readKey() : readValue(false);
        }
        // At the end of the text '\0' is passed, which matches no bracket and so fails.
        return closeContainer(pos_ < text_.size() ? text_[pos_] : '\0');
    }
    return fail();
}

JsonReader::Token JsonReader::fail()
{
    failed_ = true;
    return Token::kError;
}

JsonReader::Token JsonReader::readValue(bool mayEndArray)
{
    if (pos_ >= text_.size()) return fail();
    const char c = text_[pos_];
    if (mayEndArray && c == ']') return closeContainer(']');
    // Scalars are refused at this depth too, while an empty array still closes because its ] is
    // tested first.
    if (open_.size() >= kMaxDepth) return fail();
    switch (c) {
    case '{':
        ++pos_;
        open_.push_back('{');
        expect_ = Expect::kKeyOrEnd;
        return Token::kBeginObject;
    case '[':
        ++pos_;
        open_.push_back('[');
        expect_ = Expect::kValueOrEnd;
        return Token::kBeginArray;
    case '"':
        return readString() ? afterValue(Token::kString) : fail();
    case 't':
        return readLiteral("true", Token::kTrue);
    case 'f':
        return readLiteral("false", Token::kFalse);
    case 'n':
        return readLiteral("null", Token::kNull);
    default:
        // Anything that starts no other value lands here as well; a stray letter, or the ] in
        // [1,], fails for want of a digit.
        return readNumber();
    }
}

// The colon is taken as part of the key token, so the next step starts at the value.
JsonReader::Token JsonReader::readKey()
{
    if (pos_ >= text_.size() || text_[pos_] != '"' || !readString()) return fail();
    skipWhitespace();
    if (pos_ >= text_.size() || text_[pos_] != ':') return fail();
    ++pos_;
    expect_ = Expect::kValue;
    return Token::kKey;
}

// Must pop before afterValue(), which looks at the surrounding container to choose between a comma
// and the end of the text. A close of the wrong kind, as in [1}, fails.
JsonReader::Token JsonReader::closeContainer(char close)
{
    if (open_.empty() || close != (open_.back() == '{' ? '}' : ']')) return fail();
    ++pos_;
    open_.pop_back();
    return afterValue(close == '}' ? Token::kEndObject : Token::kEndArray);
}

JsonReader::Token JsonReader::afterValue(Token token)
{
    expect_ = open_.empty() ? Expect::kDone : Expect::kCommaOrEnd;
    return token;
}

// Starts on the opening quote and ends past the closing one. After a failure decoded_ may hold
// part of the string.
bool JsonReader::readString()
{
    decoded_.clear();
    ++pos_;
    while (pos_ < text_.size()) {
        const auto c = static_cast<unsigned char>(text_[pos_]);
        if (c == '"') {
            ++pos_;
            return true;
        }
        if (c == '\\') {
            if (!readEscape()) return false;
        } else if (c < 0x20) {
            return false;
        } else if (c < 0x80) {
            // Plain ASCII is copied a run at a time, up to the first byte that another branch has
            // to handle.
            std::size_t end = pos_ + 1;
            while (end < text_.size() && text_[end] != '"' && text_[end] != '\\' &&
                   static_cast<unsigned char>(text_[end]) >= 0x20 && static_cast<unsigned char>(text_[end]) < 0x80) {
                ++end;
            }
            decoded_.append(text_.substr(pos_, end - pos_));
            pos_ = end;
        } else if (!readUtf8(c)) {
            return false;
        }
    }
    return false;
}

bool JsonReader::readEscape()
{
    ++pos_;
    if (pos_ >= text_.size()) return false;
    const char c = text_[pos_++];
    switch (c) {
    case '"':
    case '\\':
    case '/':
        decoded_ += c;
        return true;
    case 'b':
        decoded_ += '\b';
        return true;
    case 'f':
        decoded_ += '\f';
        return true;
    case 'n':
        decoded_ += '\n';
        return true;
    case 'r':
        decoded_ += '\r';
        return true;
    case 't':
        decoded_ += '\t';
        return true;
    case 'u':
        break;
    default:
        return false;
    }
    std::uint32_t code = 0;
    // A low surrogate cannot come first, and U+0000 is refused.
    if (!readHex4(code) || code == 0 || (code >= 0xDC00 && code <= 0xDFFF)) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
        std::uint32_t low = 0;
        // A high surrogate is half a character, so its other half must follow at once. Near the
        // end substr() returns a shorter text, which does not match.
        if (text_.substr(pos_, 2) != "\\u") return false;
        pos_ += 2;
        if (!readHex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
        // Each half carries ten bits: D83D and DE00 give 0xF400 + 0x200 + 0x10000 = 0x1F600.
        code = ((code - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
    }
    appendUtf8(decoded_, code);
    return true;
}

bool JsonReader::readHex4(std::uint32_t& value)
{
    if (text_.size() - pos_ < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigit(text_[pos_++]);
        if (digit < 0) return false;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

bool JsonReader::readUtf8(unsigned char first)
{
    std::size_t length = 0;
    std::uint32_t code = 0;
    // C0 and C1 could only start an overlong form and F5 upwards a code above 0x10FFFF, so they
    // are refused along with stray continuation bytes.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        code = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        code = first & 0x0F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        code = first & 0x07;
    } else {
        return false;
    }
    if (text_.size() - pos_ < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text_[pos_ + i]);
        if (c < 0x80 || c > 0xBF) return false;
        code = (code << 6) | (c & 0x3F);
    }
    // The lead byte does not rule out everything: E0 80 80 decodes to 0, below the least
    // three-byte code, ED A0 80 to the surrogate D800 and F4 90 80 80 to 0x110000.
    const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    decoded_.append(text_.substr(pos_, length));
    pos_ += length;
    return true;
}

// Checks the JSON grammar by hand first, as from_chars would accept forms such as 01 or 1. that
// JSON forbids. A point or an exponent makes the number real, so 1.0 gives kReal.
JsonReader::Token JsonReader::readNumber()
{
    const std::size_t size = text_.size();
    std::size_t p = pos_;
    if (p < size && text_[p] == '-') ++p;
    if (p >= size || !isDigit(text_[p])) return fail();
    if (text_[p] == '0') {
        if (++p < size && isDigit(text_[p])) return fail();
    } else {
        while (p < size && isDigit(text_[p])) ++p;
    }
    bool real = false;
    if (p < size && text_[p] == '.') {
        if (++p >= size || !isDigit(text_[p])) return fail();
        while (p < size && isDigit(text_[p])) ++p;
        real = true;
    }
    if (p < size && (text_[p] == 'e' || text_[p] == 'E')) {
        if (++p < size && (text_[p] == '+' || text_[p] == '-')) ++p;
        if (p >= size || !isDigit(text_[p])) return fail();
        while (p < size && isDigit(text_[p])) ++p;
        real = true;
    }
    const std::string_view number = text_.substr(pos_, p - pos_);
    pos_ = p;
    const char* first = number.data();
    const char* last = first + number.size();
    if (!real) {
        const std::from_chars_result result = std::from_chars(first, last, integer_);
        // An integer that does not fit integer_ is an error; it is neither clamped nor turned into
        // a real.
        return result.ec == std::errc() ? afterValue(Token::kInteger) : fail();
    }
    // Only the check matters: a record reads no real as a number.
    double value = 0;
    const std::from_chars_result result = std::from_chars(first, last, value);
    // from_chars can report the same error for both ends of the range: 1e400 fails, while 1e-400
    // passes as a real.
    const bool overflow = result.ec == std::errc::result_out_of_range ? isTooLarge(number)
                                                                      : result.ec != std::errc() || std::isinf(value);
    return overflow ? fail() : afterValue(Token::kReal);
}

JsonReader::Token JsonReader::readLiteral(std::string_view word, Token token)
{
    if (text_.substr(pos_, word.size()) != word) return fail();
    pos_ += word.size();
    // The tree parser reads a run of letters as one word ("truex" is none).
    if (pos_ < text_.size()) {
        const char c = text_[pos_];
        // Only letters need this test: true1 passes here, but the next step() fails on the 1.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return fail();
    }
    return afterValue(token);
}

void JsonReader::skipWhitespace()
{
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
        ++pos_;
    }
}

} // namespace mirel::app::gamedata
