// The answer readers against payloads laid out here by hand at the protocol's
// offsets (numbers big-endian), independent of the loopback server's writer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../../purchase/src/common/session/ClientAnswers.h"
#include "ServerClientServer.h"
#include "dravel/fw/util/BigEndian.h"

namespace dravel::test::session {
namespace {

namespace answers = purchase::session;
using Payload = std::vector<std::uint8_t>;

// Copies the text without a terminator and without a bounds check: offset plus length must stay
// within the payload. In a zeroed payload the rest of the field stays NUL.
void put(Payload& payload, std::size_t offset, const std::string& text)
{
    std::memcpy(payload.data() + offset, text.data(), text.size());
}

TEST(SessionAnswers, VersionAnswerOffsets)
{
    Payload payload(answers::kVersionAnswerSize, 0);
    // Four version fields of 32 bytes start at 0, 32, 64 and 96, the URL takes 256 bytes from 128,
    // and the time follows at 128 + 256 = 384.
    put(payload, 0, "ap_001.000.0000");
    put(payload, 32, "bs_002.000.0000");
    put(payload, 64, "10.0");
    put(payload, 96, std::string(32, 'n')); // fills its field: no NUL
    put(payload, 128, std::string(256, 'u'));
    // Eight different bytes, so a wrong byte order or a shifted offset changes the number.
    fw::be::put64(payload.data() + 384, 0x0102030405060708ull);
    const answers::VersionAnswer answer = answers::readVersionAnswer(payload.data());
    EXPECT_EQ(answer.versions[0], "ap_001.000.0000");
    EXPECT_EQ(answer.versions[1], "bs_002.000.0000");
    EXPECT_EQ(answer.versions[2], "10.0");
    EXPECT_EQ(answer.versions[3], std::string(32, 'n'));
    // The URL also fills its field but loses its last character, 255 of 256, whereas a full
    // version field keeps all 32.
    EXPECT_EQ(answer.storeUrl, std::string(255, 'u'));
    EXPECT_EQ(answer.serverTime, 0x0102030405060708ll);

    // The system versions compare as numbers, 10.0 above 6.2.
    const std::string local[4] = {"ap_001.000.0000", "bs_002.000.0000", "6.2", std::string(32, 'n')};
    // Only the third text differs, and 3 is returned. Compared as text, 10.0 would sort below 6.2,
    // because 1 comes before 6.
    EXPECT_EQ(answers::versionStatus(local, answer.versions), 3);
}

TEST(SessionAnswers, AccountAnswerOffsets)
{
    const purchase::AccountRecord expected = net::ServerClientServer::accountFor("offsets");
    Payload payload(answers::kAccountAnswerSize, 0);
    std::memcpy(payload.data(), expected.accountId, 16);
    std::memcpy(payload.data() + 16, expected.accountDigest, 16);
    std::memcpy(payload.data() + 32, expected.keyData, 128);
    purchase::AccountRecord record;
    ASSERT_TRUE(answers::readAccountAnswer(payload.data(), record));
    // Compares the whole record, including bytes outside the three fields copied into the payload.
    EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);
    // Offset 16 is the digest's first byte; one flipped bit there and it no longer fits the id.
    payload[16] ^= 1;
    EXPECT_FALSE(answers::readAccountAnswer(payload.data(), record));
}

TEST(SessionAnswers, KeysAndTokenAreCopiedBounded)
{
    Payload keys(answers::kKeysAnswerSize, 0);
    put(keys, 0, "tvn_dev_a");
    put(keys, 256, std::string(256, 'k'));
    put(keys, 768, "st_dev_d");
    struct Case {
        int count;
        int copied;
    };
    // A count of 9 is capped at the answer's 4 keys. The out array has just four pointers, so
    // going further would read past it.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{9, 4}}) {
        char buffers[4][256];
        // The filler shows whether the reader ends each text itself, since no NUL is there
        // beforehand.
        std::memset(buffers, '#', sizeof buffers);
        char* out[] = {buffers[0], buffers[1], buffers[2], buffers[3]};
        EXPECT_EQ(answers::readKeysAnswer(keys.data(), out, c.count), c.copied);
        EXPECT_STREQ(buffers[0], "tvn_dev_a");
        if (c.copied == 4) {
            EXPECT_EQ(std::string(buffers[1]), std::string(255, 'k'));
            EXPECT_STREQ(buffers[2], "");
            EXPECT_STREQ(buffers[3], "st_dev_d");
        }
    }

    // The token fills its answer without a NUL, so the reader must add one: 8 bytes of room give 7
    // characters.
    Payload token(answers::kTokenAnswerSize, 't');
    char shortCopy[8];
    answers::readTokenAnswer(token.data(), shortCopy, sizeof shortCopy);
    EXPECT_STREQ(shortCopy, "ttttttt");
    std::vector<char> longCopy(2000, '#');
    answers::readTokenAnswer(token.data(), longCopy.data(), static_cast<int>(longCopy.size()));
    EXPECT_EQ(std::string(longCopy.data()), std::string(1302, 't'));
}

TEST(SessionAnswers, StreamLengthAboveOnePacketIsRefused)
{
    struct Case {
        std::uint32_t announced;
        int length;
    };
    // 1408 is the largest length accepted. 0xFFFFFFFF would become -1 if converted to int first
    // and slip under an upper limit, so it has to be refused as an unsigned number.
    for (const Case c : {Case{0, 0}, Case{1408, 1408}, Case{1409, -11}, Case{0xFFFFFFFFu, -11}}) {
        std::uint8_t prefix[4];
        fw::be::put32(prefix, c.announced);
        EXPECT_EQ(answers::streamAnswerLength(prefix), c.length) << c.announced;
    }
}

} // namespace
} // namespace dravel::test::session
