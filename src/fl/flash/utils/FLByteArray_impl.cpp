/*
 * Keeps a growable run of bytes in a stream buffer whose get and put areas lie over the same
 * storage, so that reading and writing share one position. place() lays out both areas again after
 * a move or a change of length. Fixed-width values go least significant byte first through
 * readLittleEndian and writeLittleEndian, and byte runs and text are written through
 * writeRawBytes, which grows the storage and moves the position. getPos() throws when stream use
 * has moved only one of the two offsets, so it is asked before bytes are changed.
 */
#include "dravel/flcore/FLByteArray_impl.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <string>

#include "dravel/flcore/fl_shared_ptr.h"
#include "dravel/flcore/fl_throw.h"

namespace dravel::fl::flash::utils {
namespace {

constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

// The end of an operation that reaches `end`; positions are 32-bit signed
// offsets, so nothing may lie past kMaxLength.
std::uint32_t checkedEnd(std::uint64_t end)
{
    // The sum arrives in 64 bits, so a position plus a count is compared before it could wrap.
    if (end > FLByteArray_impl::kMaxLength) throwString(kByteArrayOverflowError);
    return static_cast<std::uint32_t>(end);
}

} // namespace

// Storage and offsets -------------------------------------------------------

FLByteArray_impl::StreamBuff::StreamBuff() : bytes_(flcore::fl_make_shared<FLVector_impl<char>>())
{
    place(0);
}

FLByteArray_impl::StreamBuff::~StreamBuff()
{
    // The vector is held by a shared pointer, so another holder would see it emptied here.
    bytes_->clear();
}

std::uint32_t FLByteArray_impl::StreamBuff::readOffset() const
{
    return static_cast<std::uint32_t>(gptr() - eback()) + beyondEnd_;
}

std::uint32_t FLByteArray_impl::StreamBuff::writeOffset() const
{
    return static_cast<std::uint32_t>(pptr() - pbase()) + beyondEnd_;
}

std::uint32_t FLByteArray_impl::StreamBuff::getPos() const
{
    const std::uint32_t read = readOffset();
    // The offsets part when the stream interface moves one area alone, as a put does; there is
    // then no single position to return.
    if (read != writeOffset()) throwString(kByteArrayGetPosError);
    return read;
}

// Sets both areas to one position. With 10 bytes, position 13 puts both pointers at 10 and
// beyondEnd_ at 3, so readOffset() and writeOffset() both give 13. It has to run after a change of
// the storage, since the areas are raw pointers into it.
void FLByteArray_impl::StreamBuff::place(std::uint32_t position)
{
    char* begin = bytes_->data();
    const std::uint32_t size = length();
    // The areas never reach past the data: a position beyond it is kept as
    // a distance from the end.
    const std::uint32_t inside = std::min(position, size);
    beyondEnd_ = position - inside;
    setg(begin, begin + inside, begin + size);
    setp(begin, begin + size);
    pbump(static_cast<int>(inside));
}

void FLByteArray_impl::StreamBuff::setPosition(std::uint32_t position)
{
    place(position);
}

void FLByteArray_impl::StreamBuff::setLength(std::uint32_t newLength)
{
    const std::uint32_t position = getPos();
    checkedEnd(newLength);
    const std::size_t capacity = bytes_->capacity();
    // Growth is by at least half the capacity, which spares a run of small writes a new block each
    // time: from 100, a length of 101 reserves 150, while 400 reserves 400.
    if (newLength > capacity) bytes_->reserve(std::max<std::size_t>(newLength, capacity + capacity / 2));
    bytes_->resize(newLength, '\0');
    // Shortening pulls the position back to the new end: position 8 becomes 5 when the length
    // becomes 5.
    place(std::min(position, newLength));
}

// Copies at most width bytes and returns how many there were. The rest of the target is left as it
// was, so a caller that uses all of it must preset it. sgetn moves the read pointer alone, so the
// put area is brought to the same place afterwards.
std::uint32_t FLByteArray_impl::StreamBuff::readAtPosition(unsigned char* into, std::uint32_t width)
{
    std::uint32_t read = 0;
    if (beyondEnd_ == 0) read = static_cast<std::uint32_t>(sgetn(reinterpret_cast<char*>(into), width));
    setp(pbase(), epptr());
    pbump(static_cast<int>(gptr() - eback()));
    return read;
}

// Reached when a character is put and the put area has no room left. It throws instead of growing
// the array; writeRawBytes makes its room through setLength.
FLByteArray_impl::StreamBuff::int_type FLByteArray_impl::StreamBuff::overflow(int_type)
{
    throwString(kByteArrayOverflowError);
}

FLByteArray_impl::FLByteArray_impl() : std::iostream(&buff_) {}

FLByteArray_impl::~FLByteArray_impl() = default;

void FLByteArray_impl::writeRawBytes(const void* data, std::uint32_t count)
{
    const std::uint32_t position = buff_.getPos();
    const std::uint32_t end = checkedEnd(std::uint64_t{position} + count);
    const char* bytes = static_cast<const char*>(data);
    // Bytes of this very array (a copy onto itself) would move when the
    // storage grows.
    std::string held;
    // std::less orders pointers into unrelated blocks, which the built-in comparison does not
    // promise.
    const std::less<const char*> before;
    if (count > 0 && !before(bytes, buff_.data()) && before(bytes, buff_.data() + buff_.capacity())) {
        held.assign(bytes, count);
        bytes = held.data();
    }
    // A position past the end makes setLength fill the gap with zeros: length 4, position 6 and 2
    // bytes give length 8, with bytes 4 and 5 zero.
    if (length() < end) buff_.setLength(end);
    if (count > 0) std::memcpy(buff_.data() + position, bytes, count);
    buff_.setPosition(end);
}

// The result stays within the data: position 3 moved by -5 becomes 0, and a position past the end
// comes back to the length even for a distance of 0.
void FLByteArray_impl::movePosition(std::int32_t distance)
{
    const std::int64_t moved = std::int64_t{buff_.getPos()} + distance;
    buff_.setPosition(static_cast<std::uint32_t>(std::clamp<std::int64_t>(moved, 0, length())));
}

std::uint32_t FLByteArray_impl::bytesAvailable()
{
    const std::uint32_t position = buff_.getPos();
    return position < length() ? length() - position : 0;
}

// Fixed-width values ----------------------------------------------------------

std::uint64_t FLByteArray_impl::readLittleEndian(std::uint32_t width)
{
    unsigned char bytes[8] = {};
    // A short read raises no error, as the missing high bytes stay zero: 0x34 0x12 gives 0x1234,
    // but a lone 0x34 read with width 2 gives 0x0034.
    buff_.readAtPosition(bytes, width);
    std::uint64_t value = 0;
    for (std::uint32_t i = 0; i < width; ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
    return value;
}

void FLByteArray_impl::writeLittleEndian(std::uint64_t value, std::uint32_t width)
{
    unsigned char bytes[8];
    // Only the low bytes are kept, so signed and unsigned callers can share this; width must not
    // exceed the 8 bytes of the buffer.
    for (std::uint32_t i = 0; i < width; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    writeRawBytes(bytes, width);
}

bool FLByteArray_impl::readBoolean()
{
    return readLittleEndian(1) != 0;
}

std::int32_t FLByteArray_impl::readByte()
{
    // The cast to int8_t extends the sign: 0xFF is read as -1, where readUnsignedByte gives 255.
    return static_cast<std::int8_t>(readLittleEndian(1));
}

FLNumber FLByteArray_impl::readDouble()
{
    return std::bit_cast<double>(readLittleEndian(8));
}

FLNumber FLByteArray_impl::readFloat()
{
    return std::bit_cast<float>(static_cast<std::uint32_t>(readLittleEndian(4)));
}

std::int32_t FLByteArray_impl::readInt()
{
    return static_cast<std::int32_t>(readLittleEndian(4));
}

std::int32_t FLByteArray_impl::readShort()
{
    return static_cast<std::int16_t>(readLittleEndian(2));
}

std::uint32_t FLByteArray_impl::readUnsignedByte()
{
    return static_cast<std::uint32_t>(readLittleEndian(1));
}

std::uint32_t FLByteArray_impl::readUnsignedInt()
{
    return static_cast<std::uint32_t>(readLittleEndian(4));
}

std::uint32_t FLByteArray_impl::readUnsignedShort()
{
    return static_cast<std::uint32_t>(readLittleEndian(2));
}

void FLByteArray_impl::writeBoolean(bool value)
{
    writeLittleEndian(value ? 1 : 0, 1);
}

void FLByteArray_impl::writeByte(std::int32_t value)
{
    // Higher bits are dropped: 300 (0x12C) is stored as 0x2C, which reads back as 44.
    writeLittleEndian(static_cast<std::uint32_t>(value), 1);
}

void FLByteArray_impl::writeDouble(FLNumber value)
{
    writeLittleEndian(std::bit_cast<std::uint64_t>(value), 8);
}

void FLByteArray_impl::writeFloat(FLNumber value)
{
    writeLittleEndian(std::bit_cast<std::uint32_t>(static_cast<float>(value)), 4);
}

void FLByteArray_impl::writeInt(std::int32_t value)
{
    writeLittleEndian(static_cast<std::uint32_t>(value), 4);
}

void FLByteArray_impl::writeShort(std::int32_t value)
{
    writeLittleEndian(static_cast<std::uint32_t>(value), 2);
}

void FLByteArray_impl::writeUnsignedInt(std::uint32_t value)
{
    writeLittleEndian(value, 4);
}

// Byte runs and text ----------------------------------------------------------

void FLByteArray_impl::readBytes(const FLByteArrayPtr& destination, std::int32_t offset, std::uint32_t count)
{
    const std::uint32_t copied = std::min(count, bytesAvailable());
    if (copied == 0) return;
    // Taken before the write because the destination may be this very array, whose position the
    // write moves; the last setPosition then decides where it ends.
    const std::uint32_t position = buff_.getPos();
    // The destination's end is checked before its position moves, so a
    // refused copy changes nothing.
    const std::int64_t at = std::int64_t{destination->streamBuff().getPos()} + offset;
    // This repeats the clamp of movePosition: with a destination of length 10 at position 8,
    // offset 5 starts the copy at 10, and 4 bytes end at 14.
    checkedEnd(std::uint64_t(std::clamp<std::int64_t>(at, 0, destination->length())) + copied);
    destination->movePosition(offset);
    destination->writeRawBytes(buff_.data() + position, copied);
    buff_.setPosition(position + copied);
}

void FLByteArray_impl::readBytes(const FLByteArrayPtr& destination, std::int32_t offset)
{
    readBytes(destination, offset, bytesAvailable());
}

void FLByteArray_impl::readBytes(const FLByteArrayPtr& destination)
{
    readBytes(destination, 0, bytesAvailable());
}

// The offset counts from the source's current position, not from its start. The count is cut to
// what lies behind that point, and a start at or past the end writes nothing.
void FLByteArray_impl::writeBytes(const FLByteArrayPtr& source, std::uint32_t offset, std::uint32_t count)
{
    const std::uint64_t start = std::uint64_t{source->streamBuff().getPos()} + offset;
    const std::uint64_t available = start < source->length() ? source->length() - start : 0;
    const auto copied = static_cast<std::uint32_t>(std::min<std::uint64_t>(available, count));
    if (copied > 0) writeRawBytes(source->streamBuff().data() + start, copied);
}

void FLByteArray_impl::writeBytes(const FLByteArrayPtr& source, std::uint32_t offset)
{
    // Signed 64-bit arithmetic lets the difference go below zero: length 10, position 3 and offset
    // 9 give -2, which becomes a count of 0.
    const std::int64_t count = std::int64_t{source->length()} - offset - source->streamBuff().getPos();
    writeBytes(source, offset, static_cast<std::uint32_t>(std::max<std::int64_t>(count, 0)));
}

void FLByteArray_impl::writeBytes(const FLByteArrayPtr& source)
{
    writeBytes(source, 0, source->bytesAvailable());
}

FLString FLByteArray_impl::utfTextFrom(std::uint32_t position) const
{
    const std::uint32_t size = length();
    if (position >= size) return FLString(std::string());
    const char* begin = buff_.data() + position;
    const char* end = buff_.data() + size;
    if (size - position >= sizeof kByteOrderMark && std::memcmp(begin, kByteOrderMark, sizeof kByteOrderMark) == 0) {
        begin += sizeof kByteOrderMark;
    }
    return FLString(std::string(begin, end));
}

// Takes everything from the position to the end as text, with no length prefix, and moves to the
// end. A position at or past the end gives an empty text and stays.
FLString FLByteArray_impl::readUTF()
{
    const std::uint32_t position = buff_.getPos();
    FLString text = utfTextFrom(position);
    if (position < length()) buff_.setPosition(length());
    return text;
}

// The count is in bytes, not characters, and is cut to what is left. Unlike in readUTF, a leading
// byte order mark stays in the text.
FLString FLByteArray_impl::readUTFBytes(std::uint32_t count)
{
    const std::uint32_t position = buff_.getPos();
    if (position >= length()) return FLString(std::string());
    const std::uint32_t taken = std::min(count, length() - position);
    FLString text(std::string(buff_.data() + position, taken));
    buff_.setPosition(position + taken);
    return text;
}

void FLByteArray_impl::writeUTF(const FLString& text)
{
    // Called only for its check, so that an empty text also throws when the offsets have parted.
    buff_.getPos();
    const std::string& bytes = text.text();
    // writeRawBytes would lengthen an array whose position lies past its end even for no bytes, so
    // an empty text stops here.
    if (bytes.empty()) return;
    writeRawBytes(bytes.data(), checkedEnd(bytes.size()));
}

void FLByteArray_impl::writeUTFBytes(const FLString& text)
{
    writeUTF(text);
}

FLString FLByteArray_impl::toString() const
{
    // Read from the start without moving the position, which so stays where
    // it was whatever the read does.
    buff_.getPos();
    return utfTextFrom(0);
}

} // namespace dravel::fl::flash::utils
