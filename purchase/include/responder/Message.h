#pragma once
// The discovery protocol's messages: fixed 1304-byte slots of which the first
// L bytes (the length field) travel, enciphered twice. Client and server seal
// and open them with the same code.
//
//   0  16 message key (K1)          40  4 status, little-endian int32
//   16 16 digest                    44  3 0, 6, 3
//   32  4 type, big-endian          47  1 reserved
//   36  4 length L, big-endian      48 48 zero in requests; 96.. body
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace responder {

inline constexpr std::size_t kMessageSize = 1304;
inline constexpr std::size_t kHeaderSize = 96;
// The longest message a receiver takes: one of 1303 or 1304 bytes is refused.
inline constexpr std::size_t kLongestMessage = 1302;
inline constexpr std::size_t kQuestionBytes = 1206;
inline constexpr std::size_t kAnswerTextLimit = 1205;
inline constexpr std::uint32_t kTypeQuestion = 3;
inline constexpr std::uint32_t kTypeAnswer = 4;

inline constexpr std::size_t kKeyOffset = 0;
inline constexpr std::size_t kDigestOffset = 16;
inline constexpr std::size_t kTypeOffset = 32;
inline constexpr std::size_t kLengthOffset = 36;
inline constexpr std::size_t kStatusOffset = 40;
// The digest covers the bytes from here to the end of the message.
inline constexpr std::size_t kDigestedOffset = 48;

using Message = std::array<std::uint8_t, kMessageSize>;
using Key = std::array<std::uint8_t, 16>;

// What the type decides: the bytes sent and the body bytes inner-enciphered.
struct TypeLayout {
    std::uint32_t length;
    std::uint32_t innerSize;
};
TypeLayout layoutOf(std::uint32_t type);

std::uint32_t typeOf(const Message& message);
std::uint32_t lengthOf(const Message& message);
std::int32_t statusOf(const Message& message);
void setType(Message& message, std::uint32_t type);
void setStatus(Message& message, std::int32_t status);

// A type-3 request: the question cut to 1206 bytes and NUL-padded to them
// (a question of 1206 bytes or more has no terminator).
void buildQuestion(Message& message, std::string_view question);
// A type-4 answer as a server sends it: the text cut to 1205 bytes, NUL-padded.
void buildAnswer(Message& message, std::int32_t status, std::string_view text);
// The body's text up to its first NUL, at most 1205 characters.
std::string answerText(const Message& message);

// The buffer cipher every key shares: the mask table, whole 8-byte blocks,
// then a forward chain; a final 1 to 7 bytes are masked and chained only.
void encipher(const Key& key, std::uint8_t* bytes, std::size_t count);
void decipher(const Key& key, std::uint8_t* bytes, std::size_t count);

// K1: MD5 of the seed text and the microseconds (little-endian int64).
Key messageKey(std::int64_t microseconds);
// K2 / K3: MD5 of the length bytes L>>8, L>>24, L>>16, L and the mixing table.
Key lengthKey(std::uint32_t length);
// MD5 of bytes 48 to length - 1 and the banner text.
Key digestOf(const Message& message, std::size_t length);

// Sets the length and fixed bytes by the type, inner-enciphers the body with
// `key` (which goes to offset 0), writes the digest and enciphers the whole
// message with its length key. The bytes to send: L.
std::uint32_t seal(Message& message, const Key& key);

// Why a received message was refused.
enum class OpenResult { ok, badSize, badLength, badDigest };
// Opens `size` received bytes in place: the outer cipher, the length and
// digest checks, then the body with the message's own key. Nothing of a
// refused message is to be read.
OpenResult open(Message& message, std::size_t size);

} // namespace responder
