/*
 * Checks Base64 encoding and decoding against known pairs, all byte values, malformed text and the
 * string variant. Two helpers allocate buffers with the library's own size functions, so each call
 * also tests that those sizes suffice. The encoder's result counts the terminator, while the
 * decoder's result does not.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dravel/fw/util/Base64.h"

namespace b64 = dravel::fw::Base64;

namespace {

struct Encoded {
    std::string text;
    std::size_t result;
};

Encoded encode(const std::string& bytes)
{
    // The 0x7F fill means a zero found after the text was written by the encoder and was not there
    // before.
    std::vector<char> out(b64::encodedSize(bytes.size()), '\x7F');
    const std::size_t result = b64::encode(out.data(), bytes.data(), bytes.size());
    return {std::string(out.data()), result};
}

struct Decoded {
    std::string bytes;
    std::size_t result;
};

Decoded decode(const char* text)
{
    std::vector<std::uint8_t> out(b64::decodedCapacity(std::strlen(text)), 0x7F);
    const std::size_t result = b64::decode(out.data(), text);
    // The decoder must write a zero just past the data, so even empty input needs room for one
    // byte.
    EXPECT_EQ(out[result], 0) << "terminator after " << text;
    return {std::string(reinterpret_cast<const char*>(out.data()), result), result};
}

} // namespace

TEST(Base64, EncodesRfc4648Vectors)
{
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, text] : vectors) {
        const Encoded e = encode(plain);
        EXPECT_EQ(e.text, text);
        EXPECT_EQ(e.result, std::strlen(text) + 1);
        const Decoded d = decode(text);
        EXPECT_EQ(d.bytes, plain);
        EXPECT_EQ(d.result, std::strlen(plain));
    }
}

TEST(Base64, EncodesEveryByteValue)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(char(255 - i));
    const Encoded e = encode(bytes);
    // 256 bytes make 86 groups of three, the last one padded, and 86 * 4 = 344 characters.
    ASSERT_EQ(e.text.size(), 344u);
    // The bytes run downwards, so the first group FF FE FD splits into the values 63, 63, 59, 61,
    // which are "//79".
    EXPECT_EQ(e.text.substr(0, 8), "//79/Pv6");
    EXPECT_EQ(decode(e.text.c_str()).bytes, bytes);
}

TEST(Base64, DecoderIsLenient)
{
    // Two characters carry 12 bits, enough for one byte; a single one carries only 6.
    const std::pair<const char*, std::string> cases[] = {
        {"YQ", "a"},           // padding may be missing
        {"Y", ""},             // a lone character gives nothing
        {"YW Jj", "a"},        // a blank ends the input
        {"YWJj\nYWJj", "abc"}, // so does a line break
        {"YQ==YWJj", "a"},     // and padding
        {"", ""},
    };
    for (const auto& [text, bytes] : cases) {
        const Decoded d = decode(text);
        EXPECT_EQ(d.bytes, bytes) << text;
        EXPECT_EQ(d.result, bytes.size()) << text;
    }
}

TEST(Base64, StringKeepsTheTerminator)
{
    // Explicit lengths are needed because building a string from a plain literal would stop at the
    // first zero.
    const std::pair<std::string, std::string> cases[] = {
        {"abc", std::string("YWJj\0", 5)},
        {"", std::string(1, '\0')},
        {"fooba", std::string("Zm9vYmE=\0", 9)},
        {std::string("\0\xFF", 2), std::string("AP8=\0", 5)},
    };
    for (const auto& [bytes, text] : cases) {
        const std::string encoded = b64::encodeToString(bytes.data(), bytes.size());
        EXPECT_EQ(encoded, text) << bytes;
        // Five bytes give (5 + 2) / 3 * 4 + 1 = 9, and empty input gives 1, the terminator alone.
        EXPECT_EQ(encoded.size(), (bytes.size() + 2) / 3 * 4 + 1) << bytes;
    }
}
