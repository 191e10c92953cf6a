// Building, sealing and opening discovery messages.
#include "responder/Message.h"

#include <algorithm>
#include <cstring>

#include "ResponderConstants.h"
#include "dravel/fw/util/BigEndian.h"
#include "dravel/fw/util/MD5.h"

namespace responder {
namespace {

namespace be = dravel::fw::be;
using dravel::fw::MD5;

Key finish(MD5& context)
{
    Key key;
    MD5::final(context, key.data());
    return key;
}

// Zeroes the digest, nine bytes from the length field on, and the header from kDigestedOffset to
// its end. The builders call this first and set type and status afterwards.
void clearRequestFields(Message& message)
{
    std::memset(&message[kDigestOffset], 0, 16);
    std::memset(&message[kLengthOffset], 0, 9);
    std::memset(&message[kDigestedOffset], 0, kHeaderSize - kDigestedOffset);
}

void putBody(Message& message, std::string_view text, std::size_t limit)
{
    // Zeroing the whole body first leaves no bytes of an earlier text behind a shorter one; a text
    // longer than limit is cut without notice.
    std::memset(&message[kHeaderSize], 0, kMessageSize - kHeaderSize);
    std::memcpy(&message[kHeaderSize], text.data(), std::min(text.size(), limit));
}

} // namespace

// Both known layouts keep length and inner size 96 bytes apart (512 - 416, 1302 - 1206); other
// types are sealed as a bare header with an empty inner part.
TypeLayout layoutOf(std::uint32_t type)
{
    switch (type) {
    case 1:
    case 2:
        return {512, 416};
    case 3:
    case 4:
        return {1302, 1206};
    default:
        return {kHeaderSize, 0};
    }
}

std::uint32_t typeOf(const Message& message)
{
    return be::get32(&message[kTypeOffset]);
}

std::uint32_t lengthOf(const Message& message)
{
    return be::get32(&message[kLengthOffset]);
}

// The status is copied in the machine's own byte order, while type and length go through the
// big-endian helpers. This must stay in step with setStatus.
std::int32_t statusOf(const Message& message)
{
    std::int32_t status;
    std::memcpy(&status, &message[kStatusOffset], sizeof(status));
    return status;
}

void setType(Message& message, std::uint32_t type)
{
    be::put32(&message[kTypeOffset], type);
}

void setStatus(Message& message, std::int32_t status)
{
    std::memcpy(&message[kStatusOffset], &status, sizeof(status));
}

void buildQuestion(Message& message, std::string_view question)
{
    clearRequestFields(message);
    setType(message, kTypeQuestion);
    putBody(message, question, kQuestionBytes);
}

void buildAnswer(Message& message, std::int32_t status, std::string_view text)
{
    clearRequestFields(message);
    setType(message, kTypeAnswer);
    setStatus(message, status);
    putBody(message, text, kAnswerTextLimit);
}

std::string answerText(const Message& message)
{
    const auto* body = reinterpret_cast<const char*>(&message[kHeaderSize]);
    // The bound is needed because a text that fills the limit has no terminator within it.
    return std::string(body, ::strnlen(body, kAnswerTextLimit));
}

Key messageKey(std::int64_t microseconds)
{
    MD5 context;
    MD5::update(context, constants::kKeySeed, constants::kKeySeedSize);
    std::uint8_t clock[8];
    for (int i = 0; i < 8; ++i) {
        // The lowest byte goes first whatever the machine's byte order: 0x0102 gives 02 01 and
        // then six zeros.
        clock[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(microseconds) >> (8 * i));
    }
    MD5::update(context, clock, sizeof(clock));
    return finish(context);
}

Key lengthKey(std::uint32_t length)
{
    // The byte order is a fixed shuffle, neither big-endian nor little-endian: 1302 is 0x00000516
    // and is hashed as 05 00 00 16.
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length >> 24),
                                   static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length)};
    MD5 context;
    MD5::update(context, bytes, sizeof(bytes));
    MD5::update(context, constants::kKeyMixingTable, constants::kKeyMixingTableSize);
    return finish(context);
}

Key digestOf(const Message& message, std::size_t length)
{
    MD5 context;
    // Without this test a short length would wrap around in the subtraction; in that case the
    // banner alone is hashed.
    if (length > kDigestedOffset) {
        MD5::update(context, &message[kDigestedOffset], static_cast<std::int32_t>(length - kDigestedOffset));
    }
    MD5::update(context, constants::kBanner, constants::kBannerSize);
    return finish(context);
}

// The type must be set beforehand, since it picks the layout. The body is enciphered before the
// digest is taken, and the digest is stored before the outer pass, so open can undo the steps in
// reverse and check the digest before its inner pass.
std::uint32_t seal(Message& message, const Key& key)
{
    std::copy(key.begin(), key.end(), message.begin() + kKeyOffset);
    const TypeLayout layout = layoutOf(typeOf(message));
    message[45] = 6;
    message[46] = 3;
    be::put32(&message[kLengthOffset], layout.length);
    encipher(key, &message[kHeaderSize], layout.innerSize);
    const Key digest = digestOf(message, layout.length);
    std::copy(digest.begin(), digest.end(), message.begin() + kDigestOffset);
    encipher(lengthKey(layout.length), message.data(), layout.length);
    return layout.length;
}

OpenResult open(Message& message, std::size_t size)
{
    // The bounds come first because deciphering works in place on size bytes.
    if (size < kHeaderSize || size > kLongestMessage) {
        return OpenResult::badSize;
    }
    // The outer key follows from the received size, so the length read back must match that size.
    // From here on the message is changed, even when a check below fails.
    decipher(lengthKey(static_cast<std::uint32_t>(size)), message.data(), size);
    if (lengthOf(message) != size) {
        return OpenResult::badLength;
    }
    const Key digest = digestOf(message, size);
    if (!std::equal(digest.begin(), digest.end(), message.begin() + kDigestOffset)) {
        return OpenResult::badDigest;
    }
    Key key;
    std::copy_n(message.begin() + kKeyOffset, key.size(), key.begin());
    decipher(key, &message[kHeaderSize], size - kHeaderSize);
    return OpenResult::ok;
}

} // namespace responder
