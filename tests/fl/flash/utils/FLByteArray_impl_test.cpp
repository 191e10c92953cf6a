// The byte array: little-endian values and text at one position, reads past
// the end that take what is left and leave later operations alone, byte runs
// between arrays, offsets moved apart by direct stream use refused, ends past
// 2^31 - 1 refused without a change, and storage that grows by half again.
#include "dravel/flcore/FLByteArray_impl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "ByteHex.h"
#include "dravel/flcore/fl_shared_ptr.h"
#include "dravel/flcore/fl_throw.h"

namespace dravel::fl::flash::utils {
namespace {

using flcore::fl_make_shared;

// Writing leaves the position at the end, so it is set back to 0 for the test to read from. A
// plain literal becomes a std::string only up to its first NUL, so zero bytes need a string built
// with an explicit length.
FLByteArrayPtr makeArray(const std::string& bytes = {})
{
    auto array = fl_make_shared<FLByteArray_impl>();
    array->writeRawBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    array->setPosition(0);
    return array;
}

// Shows all bytes up to length() whatever the position is, so zeros filled into a gap are seen
// too.
std::string hexOf(const FLByteArray_impl& array)
{
    return dravel::test::byteHex(array.streamBuff().data(), array.length());
}

// The text an operation throws, or "" when it throws nothing.
std::string thrownText(const std::function<void()>& operation)
{
    // Only a thrown FLString is turned into text; an exception of another type passes through and
    // fails the test.
    try {
        operation();
    } catch (const FLString& text) {
        return text.text();
    }
    return {};
}

TEST(FlBytes, FixedWidthLittleEndian)
{
    // Values wider than the field keep their low bytes: writeShort(0x12345) stores 0x2345 as 45
    // 23, and writeByte(-2) stores FE.
    const struct {
        std::function<void(FLByteArray_impl&)> write;
        const char* hex;
    } writes[] = {
        {[](FLByteArray_impl& a) { a.writeInt(1); }, "01 00 00 00"},
        {[](FLByteArray_impl& a) { a.writeShort(0x12345); }, "45 23"},
        {[](FLByteArray_impl& a) { a.writeByte(-2); }, "FE"},
        {[](FLByteArray_impl& a) { a.writeBoolean(true); }, "01"},
        {[](FLByteArray_impl& a) { a.writeUnsignedInt(0xDEADBEEF); }, "EF BE AD DE"},
        {[](FLByteArray_impl& a) { a.writeFloat(-2.0); }, "00 00 00 C0"},
        {[](FLByteArray_impl& a) { a.writeDouble(1.5); }, "00 00 00 00 00 00 F8 3F"},
    };
    for (const auto& w : writes) {
        const auto array = makeArray();
        w.write(*array);
        EXPECT_EQ(hexOf(*array), w.hex);
        EXPECT_EQ(array->position(), array->length()) << w.hex;
    }

    const auto ffff = makeArray("\xFF\xFF");
    EXPECT_EQ(ffff->readShort(), -1);
    ffff->setPosition(0);
    EXPECT_EQ(ffff->readUnsignedShort(), 65535u);
    const auto high = makeArray("\x80\x02");
    // The byte 80 is -128 when signed and 128 when unsigned. The 02 after it shows that a nonzero
    // byte other than 1 also reads as true.
    EXPECT_EQ(high->readByte(), -128);
    EXPECT_TRUE(high->readBoolean());
    high->setPosition(0);
    EXPECT_EQ(high->readUnsignedByte(), 128u);

    const auto values = makeArray();
    values->writeInt(-5);
    values->writeUnsignedInt(0xFFFFFFFF);
    values->writeFloat(0.1);
    values->writeDouble(-0.25);
    values->setPosition(0);
    EXPECT_EQ(values->readInt(), -5);
    EXPECT_EQ(values->readUnsignedInt(), 0xFFFFFFFFu);
    // 0.1 is narrowed to 32 bits when written and widened when read, so it equals 0.1f and not
    // 0.1. The value -0.25 is exact in either width.
    EXPECT_EQ(values->readFloat(), static_cast<double>(0.1f));
    EXPECT_EQ(values->readDouble(), -0.25);
}

TEST(FlBytes, ShortReadThenNormal)
{
    const auto array = makeArray("\x01\x02");
    EXPECT_EQ(array->readInt(), 0x0201) << "what is left makes the low bytes";
    EXPECT_EQ(array->position(), 2u);
    EXPECT_EQ(array->readInt(), 0) << "at the end nothing is read";
    EXPECT_EQ(array->position(), 2u);
    array->setPosition(0);
    EXPECT_EQ(array->readShort(), 0x0201);
    // The earlier reads ran into the end, yet this write must still append at position 2. A stream
    // left in a failed state would drop it.
    array->writeByte(7);
    EXPECT_EQ(hexOf(*array), "01 02 07");
    array->setPosition(0);
    EXPECT_EQ(array->readInt(), 0x070201);

    array->setPosition(10);
    // Position 10 lies past the three bytes. The read gives zero without moving, and
    // bytesAvailable() must give 0 rather than 3 - 10 wrapped round as unsigned.
    EXPECT_EQ(array->readDouble(), 0.0);
    EXPECT_EQ(array->position(), 10u);
    EXPECT_EQ(array->bytesAvailable(), 0u);
    // Writing past the end first fills the gap: bytes 3 to 9 become zero and the 09 lands at 10.
    array->writeByte(9);
    EXPECT_EQ(hexOf(*array), "01 02 07 00 00 00 00 00 00 00 09");
    EXPECT_EQ(array->position(), 11u);
}

TEST(FlBytes, SetLengthClampsPosition)
{
    const auto array = makeArray("abcdef");
    array->setPosition(5);
    // Shrinking pulls the position from 5 to 2, and growing again does not bring it back. The
    // bytes regained read as zero, not as the old "cdef".
    array->setLength(2);
    EXPECT_EQ(array->position(), 2u);
    array->setLength(8);
    EXPECT_EQ(array->position(), 2u);
    EXPECT_EQ(hexOf(*array), "61 62 00 00 00 00 00 00");

    const auto empty = makeArray();
    empty->setPosition(10);
    empty->writeByte(7);
    EXPECT_EQ(empty->length(), 11u);
    EXPECT_EQ(hexOf(*empty), "00 00 00 00 00 00 00 00 00 00 07");
    EXPECT_EQ(empty->position(), 11u);
    empty->setPosition(20);
    empty->setLength(4);
    EXPECT_EQ(empty->position(), 4u) << "a position beyond the data is clamped too";
}

TEST(FlBytes, ByteRuns)
{
    const auto source = makeArray("0123456789");
    const auto destination = makeArray("ab");
    source->setPosition(4);
    // A length of 0 given outright copies nothing, unlike a length left out, which takes all that
    // remains.
    source->readBytes(destination, 0, 0);
    EXPECT_EQ(hexOf(*destination), "61 62");
    EXPECT_EQ(source->position(), 4u);

    // The destination's position moves by the offset, clamped to its data.
    destination->setPosition(1);
    // Position 1 plus offset 5 is 6, past the two bytes held, so the copy starts at 2 and gives
    // "ab456". The source moves from 4 to 7, and the next call goes on from there.
    source->readBytes(destination, 5, 3);
    EXPECT_EQ(destination->toString().text(), "ab456");
    EXPECT_EQ(source->position(), 7u);
    source->readBytes(destination);
    EXPECT_EQ(destination->toString().text(), "ab456789");
    EXPECT_EQ(destination->position(), 8u);
    EXPECT_EQ(source->position(), 10u);

    const auto target = makeArray();
    source->setPosition(6);
    target->writeBytes(source, 0, 0);
    EXPECT_EQ(target->length(), 0u);
    // Offsets count from the source's position, 6: none gives "6789", 1 gives "789", and 2 with
    // length 1 gives "8". Offset 100 lies past the end and adds nothing.
    target->writeBytes(source);
    target->writeBytes(source, 1);
    target->writeBytes(source, 2, 1);
    target->writeBytes(source, 100, 5);
    EXPECT_EQ(target->toString().text(),
              "6789"
              "789"
              "8");
    EXPECT_EQ(source->position(), 6u) << "the source's position stays";

    // A copy onto itself reads what was there before the storage grew.
    const auto self = makeArray("xyz");
    // The array is source and destination at once: "xyz" is read from position 0 and written at
    // offset 3, which makes the storage grow in the middle of the copy.
    self->readBytes(self, 3, 3);
    EXPECT_EQ(self->toString().text(), "xyzxyz");
}

TEST(FlBytes, Text)
{
    const auto marked = makeArray(
        "\xEF\xBB\xBF"
        "AB");
    // The position ends at 5 because the skipped mark counts: three bytes for it and two for the
    // text.
    EXPECT_EQ(marked->readUTF().text(), "AB");
    EXPECT_EQ(marked->position(), 5u);
    const FLString atEnd = marked->readUTF();
    EXPECT_FALSE(atEnd.isNull());
    EXPECT_EQ(atEnd.text(), "");
    marked->setPosition(0);
    EXPECT_EQ(marked->readUTFBytes(4).text(),
              "\xEF\xBB\xBF"
              "A")
        << "no mark is skipped";
    EXPECT_EQ(marked->position(), 4u);
    // Asking for 9 bytes with one left gives that one; asking again at the end gives an empty
    // string, not null.
    EXPECT_EQ(marked->readUTFBytes(9).text(), "B");
    EXPECT_FALSE(marked->readUTFBytes(1).isNull());

    // Two bytes of the three-byte mark are no mark, so they stay in the text.
    EXPECT_EQ(makeArray("\xEF\xBB"
                        "A")
                  ->readUTF()
                  .text(),
              "\xEF\xBB"
              "A");

    marked->setPosition(2);
    // toString() takes the whole array from its start, here from a position inside the mark, and
    // puts the position back.
    EXPECT_EQ(marked->toString().text(), "AB");
    EXPECT_EQ(marked->position(), 2u);
    EXPECT_FALSE(makeArray()->toString().isNull());

    const auto written = makeArray();
    written->setPosition(3);
    // An empty string writes nothing at all: the gap up to position 3 is not filled and the length
    // stays 0. The next write, with real bytes, does fill it.
    written->writeUTF(FLString(""));
    EXPECT_EQ(written->length(), 0u);
    EXPECT_EQ(written->position(), 3u);
    written->writeUTFBytes(FLString(std::string("a\0b", 3)));
    EXPECT_EQ(hexOf(*written), "00 00 00 61 00 62");
}

// The array keeps a read and a write offset that normally agree. sputc moves the write offset to 1
// while the read offset stays at 0, and operations that rely on one common position then refuse to
// run.
TEST(FlBytes, OffsetsMovedApartAreRefused)
{
    const auto array = makeArray("abcd");
    // A write through the stream moves only the write offset.
    array->rdbuf()->sputc('X');
    for (const auto& operation : std::vector<std::function<void()>>{
             [&] { array->bytesAvailable(); },
             [&] { (void)array->toString(); },
             [&] { array->writeUTF(FLString("")); },
             [&] { array->setLength(1); },
             [&] { array->writeByte(1); },
             [&] { makeArray()->writeBytes(array); },
         }) {
        // A refusal does not bring the offsets together either, or the next operation in the list
        // would succeed.
        EXPECT_EQ(thrownText(operation), kByteArrayGetPosError);
    }
    EXPECT_EQ(hexOf(*array), "58 62 63 64") << "refused operations change nothing";
    // Fixed-width reads make no check and bring the write offset along.
    EXPECT_EQ(array->readByte(), 'X');
    EXPECT_EQ(array->position(), 1u);

    array->setPosition(4);
    // At the end of the data a direct stream put throws instead of making the array longer.
    EXPECT_EQ(thrownText([&] { array->rdbuf()->sputc('!'); }), kByteArrayOverflowError);
    EXPECT_EQ(array->length(), 4u);
}

TEST(FlBytes, EndPastLimitChangesNothing)
{
    constexpr std::uint32_t kMax = FLByteArray_impl::kMaxLength;
    const auto array = makeArray("ab");
    // Each end lies past the limit: kMax - 1 plus two bytes is kMax + 1. Position 1 plus
    // 0xFFFFFFFF would wrap to 0 in 32 bits, so the sum must not be taken that way. That row also
    // passes a far shorter buffer, so the refusal has to come before any byte is copied.
    const struct {
        std::uint32_t position;
        std::function<void()> operation;
    } cases[] = {
        {kMax, [&] { array->writeByte(1); }},
        {kMax - 1, [&] { array->writeShort(1); }},
        {0xFFFFFFF0u, [&] { array->writeRawBytes("x", 1); }},
        {kMax, [&] { array->writeUTF(FLString("a")); }},
        {1, [&] { array->writeRawBytes("x", 0xFFFFFFFFu); }},
        {1, [&] { array->setLength(kMax + 1); }},
    };
    for (const auto& c : cases) {
        // Setting a position past the limit is allowed; only the write that follows is refused,
        // and it leaves the position where it was.
        array->setPosition(c.position);
        EXPECT_EQ(thrownText(c.operation), kByteArrayOverflowError) << c.position;
        EXPECT_EQ(hexOf(*array), "61 62") << c.position;
        EXPECT_EQ(array->position(), c.position);
    }
}

TEST(FlBytes, GrowthByHalfAgain)
{
    const auto array = makeArray();
    std::uint32_t capacity = array->streamBuff().capacity();
    int reallocations = 0;
    for (int i = 0; i < (1 << 16); ++i) {
        array->writeByte(i);
        const std::uint32_t now = array->streamBuff().capacity();
        if (now == capacity) continue;
        ++reallocations;
        // The new capacity is the larger of the need and one and a half times the old, halves
        // rounded down. From 1 the half adds nothing and the need of 2 decides; then come 3, 4, 6,
        // 9 and 13.
        EXPECT_EQ(now, std::max<std::uint32_t>(array->length(), capacity + capacity / 2)) << "at " << i;
        capacity = now;
    }
    // Starting with no storage, the rule takes 29 steps to pass 65536, the last from 61447 to
    // 92170.
    EXPECT_LE(reallocations, 30);
    array->setPosition(array->length());
    // Four times 65536 is 262144, well above half again of the capacity reached, so the need
    // decides.
    array->setLength(array->length() * 4);
    EXPECT_EQ(array->streamBuff().capacity(), array->length()) << "a need above half again is met exactly";
}

} // namespace
} // namespace dravel::fl::flash::utils
