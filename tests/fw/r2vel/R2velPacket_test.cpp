/*
 * Checks the bytes of a bridge packet and the splitting of long messages against fixed offsets and
 * hand-written headers. A packet is a 64-byte header followed by its body, and the object's own
 * memory is compared, since that is what goes over the wire. Long messages make the round trip
 * from a sender's `buildPart` to a receiver's `acceptPart`, where the parts go in by rising index.
 * Malformed parts are built by hand, because the sender would not produce them. The device id is
 * global state, which the layout test changes and sets back.
 */
#include "dravel/fw/debug/R2velPacket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using dravel::fw::debug::LongMessage;
using dravel::fw::debug::R2velPacket;

// The explicit length keeps NUL bytes in the result, so padding is compared as well.
std::string bytesAt(const void* base, std::size_t offset, std::size_t length)
{
    return std::string(static_cast<const char*>(base) + offset, length);
}

// The values repeat only after 256 bytes, and a part's 1008 bytes are no multiple of that, so data
// put in the wrong part's place shows up as a mismatch.
std::vector<std::uint8_t> pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    return bytes;
}

// A part header as the tool writes it (little-endian numbers).
std::vector<std::uint8_t> partHeader(std::uint32_t total, std::uint16_t partSize, std::uint16_t index,
                                     std::uint16_t length)
{
    std::vector<std::uint8_t> part = {'#', 'L', '*', '&'};
    for (int i = 0; i < 4; ++i) {
        part.push_back(static_cast<std::uint8_t>(total >> (8 * i)));
    }
    // The fixed 0 stands where `buildPart` writes the part count, at offset 10; index and length
    // follow at 12 and 14, which makes 16 bytes in all.
    for (const std::uint16_t value : {partSize, std::uint16_t(0), index, length}) {
        part.push_back(static_cast<std::uint8_t>(value));
        part.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    return part;
}

TEST(R2velPacket, FieldsAtTheirOffsets)
{
    dravel::fw::debug::setDeviceId("hogehoge");
    const std::uint8_t body[] = {'a', 'b', 'c'};
    const R2velPacket relayed("0123456789ABCDEFxyz", 0x01020304, body, 3, false);
    EXPECT_EQ(bytesAt(&relayed, 0, 16), std::string("hogehoge\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(bytesAt(&relayed, 16, 16), "0123456789ABCDEF") << "cut at 16, no terminator";
    EXPECT_EQ(relayed.commandName(), "0123456789ABCDEF");
    // Sequence and body size are big-endian in the packet header, unlike the little-endian numbers
    // of a part header.
    EXPECT_EQ(bytesAt(&relayed, 32, 8), std::string("\x01\x02\x03\x04\0\0\0\x03", 8));
    EXPECT_EQ(bytesAt(&relayed, 64, 3), "abc");
    EXPECT_EQ(relayed.datagramSize(), 67u);

    const R2velPacket direct("_ack", 7, nullptr, 0, true);
    EXPECT_EQ(bytesAt(&direct, 0, 16), std::string("#R2VEL-DIRECT#\0\0", 16));
    EXPECT_EQ(bytesAt(&direct, 16, 16), std::string("_ack\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(direct.datagramSize(), 64u);
    EXPECT_TRUE(direct.hasDirectTag());
    EXPECT_FALSE(relayed.hasDirectTag());

    // A packet keeps the tag it was built with, so after the id changes the older packet no longer
    // matches and a new one does.
    dravel::fw::debug::setDeviceId("ABC");
    EXPECT_FALSE(relayed.hasDeviceTag()) << "the tag must equal the current device id";
    EXPECT_TRUE(R2velPacket("x", 1, nullptr, 0, false).hasDeviceTag());
    dravel::fw::debug::setDeviceId("hogehoge");
}

// A longer name such as "_ackLater" counts as an acknowledgement as well, while "_ac" fails on its
// fourth byte, which is padding.
TEST(R2velPacket, AckByItsFirstFourBytes)
{
    EXPECT_TRUE(R2velPacket("_ack", 1, nullptr, 0, true).isAck());
    EXPECT_TRUE(R2velPacket("_ackLater", 1, nullptr, 0, true).isAck());
    EXPECT_FALSE(R2velPacket("_ac", 1, nullptr, 0, true).isAck());
    EXPECT_FALSE(R2velPacket("ack", 1, nullptr, 0, true).isAck());
}

// The size field is cut along with the body: 2000 bytes become 1024 in both, so a receiver is not
// told of bytes that were left out.
TEST(R2velPacket, BodyAboveCapacityIsCut)
{
    const std::vector<std::uint8_t> big = pattern(2000);
    const R2velPacket packet("big", 1, big.data(), 2000, true);
    EXPECT_EQ(packet.bodySize(), 1024u);
    EXPECT_EQ(std::memcmp(packet.body, big.data(), 1024), 0);
}

TEST(R2velPacket, OversizeSizeFieldDropped)
{
    struct Case {
        std::size_t received;
        std::uint32_t sizeField;
        bool whole;
    };
    // 70 bytes received leave 6 after the header, so a size field of 6 passes and 7 does not.
    const Case cases[] = {
        {63, 0, false},                         // shorter than a header
        {64, 0, true},                          // empty body
        {1088, 5000, false}, {70, 1024, false}, // the size field claims more than arrived
        {70, 6, true},       {70, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.received << " bytes, size " << c.sizeField);
        R2velPacket packet("cmd", 1, nullptr, 0, true);
        const std::uint32_t size = c.sizeField;
        // Written by hand, high byte first, because the constructor would cut a size such as 5000
        // to the capacity.
        packet.bodySizeBytes[0] = static_cast<std::uint8_t>(size >> 24);
        packet.bodySizeBytes[1] = static_cast<std::uint8_t>(size >> 16);
        packet.bodySizeBytes[2] = static_cast<std::uint8_t>(size >> 8);
        packet.bodySizeBytes[3] = static_cast<std::uint8_t>(size);
        EXPECT_EQ(dravel::fw::debug::isWholePacket(packet, c.received), c.whole);
    }
}

// 1009 is one byte more than a part holds, so the second part is 17 bytes: 16 of header and 1 of
// data. In the header, F1 03 is the total 1009 and F0 03 the part size 1008.
TEST(R2velPacket, LongMessage1009InTwo)
{
    const std::vector<std::uint8_t> message = pattern(1009);
    LongMessage sender;
    sender.assign("GUI", message.data(), 1009, nullptr);
    std::int32_t size = 0;
    const std::uint8_t* first = sender.buildPart(size);
    ASSERT_EQ(size, 1024);
    EXPECT_EQ(bytesAt(first, 0, 16), std::string("#L*&\xF1\x03\0\0\xF0\x03\x02\0\0\0\xF0\x03", 16));
    // Copied before the next `buildPart` call, so the first part does not depend on the sender's
    // buffer staying unchanged.
    const std::vector<std::uint8_t> part0(first, first + size);

    sender.partIndex = 1;
    const std::uint8_t* second = sender.buildPart(size);
    ASSERT_EQ(size, 17);
    EXPECT_EQ(bytesAt(second, 0, 16), std::string("#L*&\xF1\x03\0\0\xF0\x03\x02\0\x01\0\x01\0", 16));
    EXPECT_EQ(second[16], message[1008]);

    LongMessage receiver;
    EXPECT_EQ(receiver.acceptPart("GUI", part0.data(), 1024), LongMessage::kMorePartsExpected);
    EXPECT_EQ(receiver.acceptPart("GUI", second, 17), LongMessage::kComplete);
    EXPECT_EQ(receiver.data, message);
}

TEST(R2velPacket, LongMessagePartSizes)
{
    struct Case {
        std::size_t total;
        std::int32_t firstPartSize;
        std::int32_t parts;
    };
    // 1008 bytes exactly fill one part, an empty message still needs one part made of the header
    // alone, and 2017 is twice 1008 plus 1, which takes a third part.
    for (const Case& c : {Case{1008, 1024, 1}, Case{0, 16, 1}, Case{2017, 1024, 3}}) {
        SCOPED_TRACE(c.total);
        const std::vector<std::uint8_t> message = pattern(c.total);
        LongMessage sender;
        sender.assign("M", message.data(), static_cast<std::int32_t>(c.total), nullptr);
        LongMessage receiver;
        int result = -1;
        for (std::int32_t index = 0; index < c.parts; ++index) {
            sender.partIndex = index;
            std::int32_t size = 0;
            const std::uint8_t* part = sender.buildPart(size);
            if (index == 0) {
                EXPECT_EQ(size, c.firstPartSize);
                EXPECT_EQ(part[10], c.parts) << "part count";
            }
            result = receiver.acceptPart("M", part, size);
            EXPECT_EQ(result, index + 1 < c.parts ? LongMessage::kMorePartsExpected : LongMessage::kComplete);
        }
        EXPECT_EQ(receiver.data, message);
    }
}

TEST(R2velPacket, MalformedPartsRefused)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> body;
        int result;
    };
    // Claims 1008 bytes of data, but only 40 - 16 = 24 follow the header.
    std::vector<std::uint8_t> shortBody = partHeader(2000, 1008, 0, 1008);
    shortBody.resize(40);
    // Index 1 starts at byte 1008, far past the total of 10. The body is resized to 16 + 5 bytes
    // to match its length field, so a short body cannot be the reason for the refusal.
    std::vector<std::uint8_t> pastTotal = partHeader(10, 1008, 1, 5);
    pastTotal.resize(21);
    // 11 bytes of data for a total of 10, with all 11 present for the same reason.
    std::vector<std::uint8_t> longerThanTotal = partHeader(10, 1008, 0, 11);
    longerThanTotal.resize(27);
    const Case cases[] = {
        {"plain body", {'h', 'e', 'l', 'l', 'o'}, LongMessage::kNotAPart},
        {"total 0xFFFFFFFF", partHeader(0xFFFFFFFFu, 1008, 0, 0), LongMessage::kRefused},
        {"just above the limit", partHeader(LongMessage::kMaxMessageBytes + 1, 1008, 0, 0), LongMessage::kRefused},
        {"index 65535", partHeader(100, 1008, 65535, 0), LongMessage::kRefused},
        {"part past its total", pastTotal, LongMessage::kRefused},
        {"part longer than the total", longerThanTotal, LongMessage::kRefused},
        {"length beyond the body", shortBody, LongMessage::kRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LongMessage receiver;
        EXPECT_EQ(receiver.acceptPart("M", c.body.data(), static_cast<std::int32_t>(c.body.size())), c.result);
        EXPECT_TRUE(receiver.command.empty()) << "the name's state is reset";
        EXPECT_TRUE(receiver.data.empty());
    }
}

// A reply text replaces what the buffer held and ends with one NUL, so the request for the next
// part is 45 characters long. Reading a body stops at the first NUL or at the given size,
// whichever comes first.
TEST(R2velPacket, ReplyAndBodyText)
{
    std::vector<std::uint8_t> reply = {9, 9, 9, 9, 9};
    dravel::fw::debug::setReplyText(reply, "ok");
    EXPECT_EQ(reply, (std::vector<std::uint8_t>{'o', 'k', 0}));
    dravel::fw::debug::setReplyText(reply, dravel::fw::debug::kNextPartRequest);
    EXPECT_EQ(reply.size(), 46u);

    const std::uint8_t text[] = {'a', 'b', 'c', 0, 'd', 'e', 'f'};
    EXPECT_EQ(dravel::fw::debug::bodyText(text, 7), "abc");
    EXPECT_EQ(dravel::fw::debug::bodyText(text + 4, 3), "def");
    EXPECT_EQ(dravel::fw::debug::bodyText(text, 0), "");
}

} // namespace
