/*
 * Builds and reads the bridge's datagrams: a 16-byte tag, a 16-byte command name, a sequence
 * number and a body size, then the body. The tag is either a fixed text for the direct path or the
 * process-wide device id, and receivers compare it against the same source. That id is shared
 * between threads behind its own mutex, so changing it changes which packets hasDeviceTag accepts
 * from then on. A received datagram has to pass isWholePacket before its stated body size is used
 * as a length.
 */
#include "dravel/fw/debug/R2velPacket.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "dravel/fw/util/Assert.h"

namespace dravel::fw::debug {
namespace {

constexpr char kR2velDirectTag[] = "#R2VEL-DIRECT#";

std::mutex& deviceIdMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::array<std::uint8_t, 16>& deviceIdBytes()
{
    static std::array<std::uint8_t, 16> bytes = {'h', 'o', 'g', 'e', 'h', 'o', 'g', 'e'};
    return bytes;
}

// strncpy with a limit of 16: NUL padding, no terminator at full length.
void copyPacketField(std::uint8_t* field, const char* text)
{
    std::memset(field, 0, 16);
    if (text != nullptr) {
        std::memcpy(field, text, strnlen(text, 16));
    }
}

// Most significant byte first whatever the host's order: 258 is stored as 0, 0, 1, 2.
// loadPacketNumber is the inverse.
void storePacketNumber(std::uint8_t* out, std::uint32_t value)
{
    out[0] = static_cast<std::uint8_t>(value >> 24);
    out[1] = static_cast<std::uint8_t>(value >> 16);
    out[2] = static_cast<std::uint8_t>(value >> 8);
    out[3] = static_cast<std::uint8_t>(value);
}

std::uint32_t loadPacketNumber(const std::uint8_t* in)
{
    return (std::uint32_t(in[0]) << 24) | (std::uint32_t(in[1]) << 16) | (std::uint32_t(in[2]) << 8) | in[3];
}

} // namespace

// A body size beyond the capacity is reported and cut to fit, and a negative one becomes 0, so the
// stored size never exceeds the body array.
R2velPacket::R2velPacket(const char* commandName, std::int32_t sequenceNumber, const std::uint8_t* bodyBytes,
                         std::int32_t inbodysize, bool direct)
{
    body[0] = 0;
    if (direct) {
        copyPacketField(tag, kR2velDirectTag);
    } else {
        const std::array<std::uint8_t, 16> id = deviceId();
        std::memcpy(tag, id.data(), id.size());
    }
    if (inbodysize > static_cast<std::int32_t>(sizeof(body))) {
        assertionFailed(__FILE__, __LINE__, nullptr, "inbodysize <= (int)sizeof(body)");
        inbodysize = static_cast<std::int32_t>(sizeof(body));
    }
    inbodysize = std::max(inbodysize, 0);
    copyPacketField(command, commandName);
    storePacketNumber(sequenceBytes, static_cast<std::uint32_t>(sequenceNumber));
    storePacketNumber(bodySizeBytes, static_cast<std::uint32_t>(inbodysize));
    if (inbodysize > 0 && bodyBytes != nullptr) {
        std::memcpy(body, bodyBytes, static_cast<std::size_t>(inbodysize));
    }
}

std::uint32_t R2velPacket::sequence() const
{
    return loadPacketNumber(sequenceBytes);
}

std::uint32_t R2velPacket::bodySize() const
{
    return loadPacketNumber(bodySizeBytes);
}

// The view points into the packet and is valid only as long as the packet is. A name of full
// length has no terminator, hence the bounded length.
std::string_view R2velPacket::commandName() const
{
    const char* text = reinterpret_cast<const char*>(command);
    return {text, strnlen(text, sizeof(command))};
}

bool R2velPacket::isAck() const
{
    return std::memcmp(command, "_ack", 4) == 0;
}

bool R2velPacket::hasDirectTag() const
{
    std::uint8_t expected[16];
    copyPacketField(expected, kR2velDirectTag);
    return std::memcmp(tag, expected, sizeof(tag)) == 0;
}

bool R2velPacket::hasDeviceTag() const
{
    return std::memcmp(tag, deviceId().data(), sizeof(tag)) == 0;
}

// The stated body may be shorter than what arrived but not longer: with 10 bytes behind the
// header, sizes 0 to 10 pass and 11 fails. The first test keeps the subtraction from wrapping.
bool isWholePacket(const R2velPacket& packet, std::size_t received)
{
    if (received < R2velPacket::kHeaderSize || received > sizeof(R2velPacket)) {
        return false;
    }
    const std::uint32_t size = packet.bodySize();
    return size <= R2velPacket::kBodyCapacity && size <= received - R2velPacket::kHeaderSize;
}

void setDeviceId(const char* serial)
{
    std::uint8_t bytes[16];
    copyPacketField(bytes, serial);
    std::lock_guard lock(deviceIdMutex());
    std::copy(std::begin(bytes), std::end(bytes), deviceIdBytes().begin());
}

std::array<std::uint8_t, 16> deviceId()
{
    std::lock_guard lock(deviceIdMutex());
    return deviceIdBytes();
}

// The terminating NUL is part of the reply, so "ok" becomes 3 bytes.
void setReplyText(std::vector<std::uint8_t>& reply, std::string_view text)
{
    reply.assign(text.begin(), text.end());
    reply.push_back(0);
}

// Ends at the first NUL or at size, whichever comes first, so the body need not be terminated.
std::string bodyText(const std::uint8_t* bodyBytes, std::int32_t size)
{
    if (bodyBytes == nullptr || size <= 0) {
        return {};
    }
    const char* text = reinterpret_cast<const char*>(bodyBytes);
    return {text, strnlen(text, static_cast<std::size_t>(size))};
}

} // namespace dravel::fw::debug
