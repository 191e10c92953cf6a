// Long messages: a message of any length travels as parts of at most 1008
// data bytes behind a 16-byte little-endian header ("#L*&", total, part
// size, part count, part index, part length), each the body of one packet.
#include "dravel/fw/debug/R2velPacket.h"

#include <cstring>
#include <vector>

namespace dravel::fw::debug {
namespace {

constexpr char kLongPartMagic[4] = {'#', 'L', '*', '&'};

void storePartNumber16(std::uint8_t* out, std::uint32_t value)
{
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

// The low half goes first, and storePartNumber16 drops the bits above 16, so 0x12345678 is stored
// as 78 56 34 12.
void storePartNumber32(std::uint8_t* out, std::uint32_t value)
{
    storePartNumber16(out, value);
    storePartNumber16(out + 2, value >> 16);
}

std::uint32_t loadPartNumber16(const std::uint8_t* in)
{
    return std::uint32_t(in[0]) | (std::uint32_t(in[1]) << 8);
}

std::uint32_t loadPartNumber32(const std::uint8_t* in)
{
    return loadPartNumber16(in) | (loadPartNumber16(in + 2) << 16);
}

// Rounds up: 2500 bytes at 1008 per part give (2500 + 1007) / 1008 = 3. An empty message still
// counts one part, whose header carries the zero total. A part size of 0 also gives 1 and never
// reaches the division.
std::int32_t longMessageParts(std::size_t total, std::int32_t partSize)
{
    if (total == 0 || partSize <= 0) {
        return 1;
    }
    return static_cast<std::int32_t>((total + static_cast<std::size_t>(partSize) - 1) /
                                     static_cast<std::size_t>(partSize));
}

} // namespace

void LongMessage::reset()
{
    command.clear();
    // Released, not only emptied: a dropped message keeps no memory.
    data = std::vector<std::uint8_t>();
    onComplete = nullptr;
    partSize = 0;
    partIndex = 0;
    total = 0;
    partBuffer.reset();
}

// Copies the bytes, so the caller may free them afterwards. They must not point into this
// message's own data, which reset releases before the copy.
void LongMessage::assign(const char* commandName, const std::uint8_t* bytes, std::int32_t size, ReplyHandler completion)
{
    reset();
    command = commandName != nullptr ? commandName : "";
    if (bytes != nullptr && size > 0) {
        data.assign(bytes, bytes + size);
    }
    onComplete = std::move(completion);
}

std::int32_t LongMessage::partCount() const
{
    return longMessageParts(data.size(), partSize);
}

// Builds the part that partIndex names without moving partIndex on; that is left to the caller.
// The returned bytes belong to partBuffer and last until the next buildPart or reset. A message of
// 2500 bytes gives parts of 1008, 1008 and 484 bytes, the last from offset 2016.
const std::uint8_t* LongMessage::buildPart(std::int32_t& outSize)
{
    // Set first, because partCount divides by it and would give 1 while it is 0.
    partSize = kPartSize;
    const std::size_t whole = data.size();
    const std::int32_t count = partCount();
    const std::size_t offset = static_cast<std::size_t>(partIndex) * kPartSize;
    // The test against whole keeps the subtraction from wrapping below zero when partIndex lies
    // past the end.
    const std::size_t length =
        partIndex < count - 1 ? static_cast<std::size_t>(kPartSize) : (offset < whole ? whole - offset : 0);
    auto part = std::make_unique<std::uint8_t[]>(kPartHeaderSize + length);
    std::memcpy(part.get(), kLongPartMagic, sizeof kLongPartMagic);
    storePartNumber32(part.get() + 4, static_cast<std::uint32_t>(whole));
    storePartNumber16(part.get() + 8, kPartSize);
    storePartNumber16(part.get() + 10, static_cast<std::uint32_t>(count));
    storePartNumber16(part.get() + 12, static_cast<std::uint32_t>(partIndex));
    storePartNumber16(part.get() + 14, static_cast<std::uint32_t>(length));
    if (length > 0) {
        std::memcpy(part.get() + kPartHeaderSize, data.data() + offset, length);
    }
    partBuffer = std::move(part);
    outSize = static_cast<std::int32_t>(kPartHeaderSize + length);
    return partBuffer.get();
}

bool LongMessage::isPart(const std::uint8_t* body, std::int32_t size)
{
    // The size test comes before memcmp, so a body shorter than the header is never read.
    return body != nullptr && size >= static_cast<std::int32_t>(kPartHeaderSize) &&
           std::memcmp(body, kLongPartMagic, sizeof kLongPartMagic) == 0;
}

// Collects parts in their order until the message is whole. commandName must not be null, as it is
// compared with and copied into a std::string. A body that is no part and a refused part both
// discard what was gathered so far.
int LongMessage::acceptPart(const char* commandName, const std::uint8_t* partBody, std::int32_t size)
{
    if (!isPart(partBody, size)) {
        reset();
        return kNotAPart;
    }
    const std::uint32_t announced = loadPartNumber32(partBody + 4);
    const std::uint32_t index = loadPartNumber16(partBody + 12);
    const std::uint32_t length = loadPartNumber16(partBody + 14);
    // After the last part partIndex equals the part count, so another part with the same command
    // starts a new message. A part with a different command also drops the unfinished one.
    const bool continues = !command.empty() && command == commandName && partIndex < longMessageParts(total, partSize);
    if (!continues) {
        reset();
        // Checked before anything is stored, which also bounds the final resize to the total.
        if (announced > kMaxMessageBytes) {
            return kRefused;
        }
        command = commandName;
        total = announced;
        // Total and part size come from the first part alone; the later headers' values for them
        // are not read.
        partSize = static_cast<std::int32_t>(loadPartNumber16(partBody + 8));
    }
    // The part's bytes must lie inside the packet body and inside the
    // message, and continue the bytes so far.
    const std::int32_t parts = longMessageParts(total, partSize);
    const std::size_t offset = static_cast<std::size_t>(index) * static_cast<std::size_t>(partSize);
    // With parts of 1008 bytes, the part with index 1 must find exactly 1008 bytes gathered. A
    // repeated or skipped part fails on the index, and a short part in the middle makes the next
    // one fail on the offset.
    if (static_cast<std::int32_t>(index) != partIndex || offset != data.size() ||
        kPartHeaderSize + length > static_cast<std::size_t>(size) || offset + length > total) {
        reset();
        return kRefused;
    }
    data.insert(data.end(), partBody + kPartHeaderSize, partBody + kPartHeaderSize + length);
    partIndex = static_cast<std::int32_t>(index) + 1;
    if (partIndex < parts) {
        return kMorePartsExpected;
    }
    // A last part short of the total leaves zeros at the end, as before the
    // buffer grew with its parts.
    data.resize(total);
    return kComplete;
}

} // namespace dravel::fw::debug
