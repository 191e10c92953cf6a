/*
 * Turns the payloads of server answers into plain values and judges them, keeping no state between
 * calls. The readers take a pointer just past the packet header, except readPieceAnswer, which
 * gets the whole packet because it also checks status and command. Text fields pass through
 * fieldText, which stops at the first NUL or the field's end. For a download, readPieceAnswer
 * classifies one packet and endsPiecePass tells whether its verdict stops the pass.
 */
#include "ClientAnswers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "dravel/fw/util/BigEndian.h"
#include "dravel/fw/util/MD5.h"
#include "purchase/Packet.h"

namespace purchase::session {

namespace be = dravel::fw::be;

std::string fieldText(const std::uint8_t* field, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(field);
    return std::string(text, strnlen(text, size));
}

VersionAnswer readVersionAnswer(const std::uint8_t* payload)
{
    VersionAnswer answer;
    for (std::size_t i = 0; i < 4; ++i) {
        answer.versions[i] = fieldText(payload + Client::kVersionSize * i, Client::kVersionSize);
    }
    answer.storeUrl = fieldText(payload + 128, kStoreUrlSize - 1);
    // The time is the last field: 128 + 256 puts it at 384, and its 8 bytes end at
    // kVersionAnswerSize, 392.
    answer.serverTime = static_cast<std::int64_t>(be::get64(payload + 384));
    return answer;
}

int versionStatus(const std::string (&local)[4], const std::string (&server)[4])
{
    // Checked first, so a higher system requirement hides the other differences: local "10"
    // against server "11.5" gives 3 even when base and app are behind too. Text that is no number
    // counts as 0.
    if (std::strtof(server[2].c_str(), nullptr) > std::strtof(local[2].c_str(), nullptr)) {
        return 3;
    }
    if (local[1] < server[1]) {
        return 2;
    }
    if (local[0] < server[0]) {
        return 1;
    }
    if (local[3] < server[3]) {
        return 4;
    }
    return 0;
}

bool readAccountAnswer(const std::uint8_t* payload, AccountRecord& record)
{
    // The caller's record is overwritten even when the check fails, so it is usable only after a
    // true result.
    record = AccountRecord{};
    std::memcpy(record.accountId, payload, kAccountIdSize);
    std::memcpy(record.accountDigest, payload + 16, sizeof record.accountDigest);
    std::memcpy(record.keyData, payload + 32, kPayloadKeySize);
    return checkAccountRecord(record);
}

int readKeysAnswer(const std::uint8_t* payload, char** keys, int count)
{
    // Four keys of 256 bytes fill the 1024-byte payload. A count of 6 is cut to 4; a negative
    // count copies nothing and is returned as it is.
    const int copied = std::min(count, kMaxListedKeys);
    for (int i = 0; i < copied; ++i) {
        const std::string key = fieldText(payload + kKeySize * static_cast<std::size_t>(i), kKeySize - 1);
        std::memcpy(keys[i], key.data(), key.size());
        keys[i][key.size()] = '\0';
    }
    return copied;
}

void readTokenAnswer(const std::uint8_t* payload, char* destination, int length)
{
    if (destination == nullptr || length < 1) {
        return;
    }
    const std::string token = fieldText(payload, kTokenAnswerSize);
    // One byte is kept for the NUL: a length of 1 gives an empty text.
    const std::size_t copied = std::min(token.size(), static_cast<std::size_t>(length - 1));
    std::memcpy(destination, token.data(), copied);
    destination[copied] = '\0';
}

PieceAnswer readPieceAnswer(const std::uint8_t* packet, std::size_t size, const PieceRequestShape& shape,
                            const bool* received)
{
    constexpr std::size_t kPieceFields = 32;
    constexpr int kPieceAnswer = 15;
    PieceAnswer answer;
    answer.status = static_cast<std::int32_t>(be::get32(packet + packet_offset::kResult));
    // The status comes before size and command, so an error answer need not carry the piece
    // fields.
    if (answer.status < 0) {
        answer.verdict = PieceVerdict::kServerError;
        return answer;
    }
    // This also keeps the subtraction in the length check below from wrapping around.
    if (size < kPacketHeaderSize + kPieceFields ||
        be::get32(packet + packet_offset::kCommand) != static_cast<std::uint32_t>(kPieceAnswer)) {
        answer.verdict = PieceVerdict::kWrongCommand;
        return answer;
    }
    const std::uint8_t* payload = packet + kPacketHeaderSize;
    const auto length = static_cast<std::int32_t>(be::get32(payload));
    const auto index = static_cast<std::int32_t>(be::get32(payload + 4));
    const auto base = static_cast<std::int64_t>(be::get64(payload + 8));
    answer.index = index;
    answer.length = length;
    // The data's digest can only be taken over bytes the packet holds.
    if (length < 0 || length > shape.chunk ||
        static_cast<std::size_t>(length) > size - kPacketHeaderSize - kPieceFields) {
        answer.verdict = PieceVerdict::kWrongSize;
        return answer;
    }
    const dravel::fw::MD5::Digest digest =
        dravel::fw::MD5::digest(payload + kPieceFields, static_cast<std::size_t>(length));
    // Checked before offset and index: damaged data ends the pass, while an intact piece of
    // another request is merely skipped.
    if (std::memcmp(digest.data(), payload + 16, digest.size()) != 0) {
        answer.verdict = PieceVerdict::kHashError;
        return answer;
    }
    if (base != shape.offset) {
        answer.verdict = PieceVerdict::kWrongOffset;
        return answer;
    }
    // Rounded up so that a short last piece counts: size 2500 with chunk 1024 gives 3 pieces, and
    // index 2 must carry 2500 - 2048 = 452 bytes.
    const int pieces = shape.chunk > 0 ? (shape.size + shape.chunk - 1) / shape.chunk : 0;
    if (index < 0 || index >= shape.slots || index >= pieces) {
        answer.verdict = PieceVerdict::kWrongIndex;
        return answer;
    }
    // A short piece would leave a gap in the file: only the asked length fits.
    if (length != std::min(shape.chunk, shape.size - index * shape.chunk)) {
        answer.verdict = PieceVerdict::kWrongSize;
        return answer;
    }
    // Safe to index only after the check against shape.slots above.
    if (received[index]) {
        answer.verdict = PieceVerdict::kSamePacket;
        return answer;
    }
    answer.verdict = PieceVerdict::kTake;
    // Points into the caller's packet, so the data must be copied before that buffer is reused.
    answer.data = payload + kPieceFields;
    return answer;
}

bool endsPiecePass(PieceVerdict verdict)
{
    return verdict == PieceVerdict::kServerError || verdict == PieceVerdict::kWrongCommand ||
           verdict == PieceVerdict::kHashError;
}

int streamAnswerLength(const std::uint8_t prefix[4])
{
    const std::uint32_t length = be::get32(prefix);
    // Compared while unsigned: 0xFFFFFFFF is refused here instead of turning into a negative
    // length.
    return length > kPacketMaxSize ? Client::kErrorBadAnswer : static_cast<int>(length);
}

} // namespace purchase::session
