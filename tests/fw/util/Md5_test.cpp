/*
 * Checks the MD5 digest against known results, then checks that the incremental path agrees with
 * the one-shot call. A context takes any number of updates, and final writes 16 bytes and makes
 * the context ready for the next message.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dravel/fw/util/MD5.h"

using dravel::fw::MD5;

namespace {

std::string hex(const std::uint8_t* digest)
{
    std::string text;
    char pair[3];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        text += pair;
    }
    return text;
}

// Gives the inputs their length. MD5 appends one byte and an 8-byte length: 55 + 9 = 64 just fills
// a block, while 56 bytes spill into a second one.
std::string alphabetRun(std::size_t length)
{
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text.push_back(char('a' + i % 26));
    return text;
}

struct Vector {
    std::string input;
    const char* digest;
};

// RFC 1321 appendix A.5, plus the lengths around the padding boundary.
const std::vector<Vector> kVectors = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {alphabetRun(55), "0d7ae056b2f015cd7dc67494efd658f1"},
    {alphabetRun(56), "31fcfb5165169eb55898e7e4cf34d19a"},
    {alphabetRun(64), "a2eaf6295c32adc403865fd96a2f182b"},
    {alphabetRun(65), "eba2cce0ca8df47e62414a736b3105a2"},
};

} // namespace

TEST(Md5, MatchesReferenceVectors)
{
    for (const auto& v : kVectors) {
        const MD5::Digest digest = MD5::digest(v.input.data(), v.input.size());
        EXPECT_EQ(hex(digest.data()), v.digest) << "length " << v.input.size();
    }
}

TEST(Md5, PiecewiseUpdatesEqualOneShot)
{
    const std::string text = alphabetRun(200);
    const MD5::Digest whole = MD5::digest(text.data(), text.size());
    // The sizes lie around the 64-byte block, so updates leave partly filled blocks and cross
    // their ends. With 55 the pieces are 55, 55, 55 and 35.
    for (std::size_t piece : {1u, 7u, 55u, 63u, 64u, 65u}) {
        MD5 context;
        for (std::size_t at = 0; at < text.size(); at += piece)
            MD5::update(context, text.data() + at, std::int32_t(std::min(piece, text.size() - at)));
        std::uint8_t out[16];
        MD5::final(context, out);
        EXPECT_EQ(hex(out), hex(whole.data())) << "piece " << piece;
    }
}

TEST(Md5, NonPositiveLengthAddsNothingAndFinalStartsOver)
{
    MD5 context;
    MD5::update(context, "ignored", 0);
    MD5::update(context, "ignored", -5);
    std::uint8_t out[16];
    MD5::final(context, out);
    EXPECT_EQ(hex(out), "d41d8cd98f00b204e9800998ecf8427e");

    // The context is used again without any setup; bytes or a length left from the first message
    // would change this digest.
    MD5::update(context, "abc", 3);
    MD5::final(context, out);
    EXPECT_EQ(hex(out), "900150983cd24fb0d6963f7d28e17f72");
}
