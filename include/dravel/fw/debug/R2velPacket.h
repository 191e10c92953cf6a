#pragma once
// The debug bridge's wire format: one fixed 1088-byte packet per datagram
// (its memory layout is its wire layout, numbers big-endian), the framing of
// messages longer than one body into numbered parts (little-endian part
// header), and the helpers command handlers read bodies and write replies
// with.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dravel::fw::debug {

// Command text, body bytes, body size.
using ReplyHandler = std::function<void(const char*, const std::uint8_t*, std::int32_t)>;

struct R2velPacket {
    static constexpr std::size_t kHeaderSize = 64;
    static constexpr std::size_t kBodyCapacity = 1024;
    static constexpr std::size_t kTagSize = 16;
    static constexpr std::size_t kCommandSize = 16;

    // Builds a packet in place; `body` may be null when `inbodysize` is 0. A
    // body above 1024 bytes is a caller error: it is asserted and cut to 1024.
    R2velPacket(const char* command, std::int32_t sequence, const std::uint8_t* body, std::int32_t inbodysize,
                bool direct);
    // An empty buffer for receiving into; only the first body byte is set.
    R2velPacket() { body[0] = 0; }

    std::uint32_t sequence() const;
    std::uint32_t bodySize() const;
    // The command field up to its first NUL, at most 16 characters.
    std::string_view commandName() const;
    // True when the first four command bytes are "_ack".
    bool isAck() const;
    bool hasDirectTag() const;
    // True when the 16 tag bytes equal the process's device id.
    bool hasDeviceTag() const;
    // Bytes of the datagram: the header and the announced body.
    std::size_t datagramSize() const { return kHeaderSize + bodySize(); }

    std::uint8_t tag[kTagSize];
    std::uint8_t command[kCommandSize];
    std::uint8_t sequenceBytes[4];
    std::uint8_t bodySizeBytes[4];
    std::uint8_t reserved[24];
    std::uint8_t body[kBodyCapacity];
};
static_assert(sizeof(R2velPacket) == 1088);

// Whether `received` bytes read into `packet` form a packet whose announced
// body lies inside what was received: at least the header, a body size of at
// most 1024 and no more than the bytes behind the header. Anything else is
// dropped by the receivers unread.
bool isWholePacket(const R2velPacket& packet, std::size_t received);

// The process-wide device id: "hogehoge" until a connect gives a serial,
// then the serial cut or NUL-padded to 16 bytes. Any thread may read it.
void setDeviceId(const char* serial);
std::array<std::uint8_t, 16> deviceId();

// "{{request to send next part of long-message}}": the reply to every part
// of a long message but its last.
inline constexpr std::string_view kNextPartRequest = "{{request to send next part of long-message}}";

// Makes `reply` hold exactly `text` and one NUL byte.
void setReplyText(std::vector<std::uint8_t>& reply, std::string_view text);
// The body's bytes up to its first NUL, or all of them when there is none.
std::string bodyText(const std::uint8_t* body, std::int32_t size);

// One long message, sent in parts or put together from them.
class LongMessage {
public:
    static constexpr std::size_t kPartHeaderSize = 16;
    static constexpr std::int32_t kPartSize = 1008;
    // A received message longer than this is refused: its name's state is
    // reset and the part gets an empty reply, so an announced total of up to
    // 4 GiB allocates nothing.
    static constexpr std::uint32_t kMaxMessageBytes = 1u << 20;

    // acceptPart results.
    static constexpr int kComplete = 0;
    static constexpr int kMorePartsExpected = 1;
    static constexpr int kNotAPart = 2;
    // A part whose bytes lie outside its body, its total or the limit.
    static constexpr int kRefused = 3;

    void reset();
    void assign(const char* commandName, const std::uint8_t* bytes, std::int32_t size, ReplyHandler completion);
    // Builds part `partIndex` into a fresh partBuffer and returns it; the
    // sender advances partIndex itself.
    const std::uint8_t* buildPart(std::int32_t& outSize);
    // Parts are taken in order, each starting where the bytes so far end:
    // the buffer grows with the parts that came, never to the announced
    // total before they do.
    int acceptPart(const char* commandName, const std::uint8_t* partBody, std::int32_t size);
    // Whether a command body is a part of a long message (its magic).
    static bool isPart(const std::uint8_t* body, std::int32_t size);
    // ceil(data size / partSize), 1 when either is 0.
    std::int32_t partCount() const;

    std::string command;
    std::vector<std::uint8_t> data;
    ReplyHandler onComplete;
    std::int32_t partSize = 0;
    std::int32_t partIndex = 0;
    // Receiving side: the total the first part announced.
    std::uint32_t total = 0;
    std::unique_ptr<std::uint8_t[]> partBuffer;
};

} // namespace dravel::fw::debug
