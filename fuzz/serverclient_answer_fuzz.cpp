// Server answers of the server-client session. Byte 0 picks the path:
//   even: the stream framing, bytes 1-4 the announced length, then the
//         packet, opened as received;
//   odd:  byte 1 picks the answer's command, byte 2 the caller's count or
//         length, the rest is the payload: sealed, opened, and read by that
//         command's reader from a copy of exactly the payload's length. The
//         piece answer (15) is read as received, unsealed, against a request
//         that byte 2 shapes: bit 0 chunks of 512 (else 1024), bits 1-3 the
//         pieces asked for, bit 7 piece 0 already received.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../purchase/src/common/session/ClientAnswers.h"
#include "dravel/fw/util/BigEndian.h"
#include "purchase/Client.h"
#include "purchase/Packet.h"

namespace {

namespace be = dravel::fw::be;
namespace session = purchase::session;

// The command byte is taken modulo these 16 entries, so every byte value lands on one: 17 gives 7.
// Apart from 15, commands without a case in readAnswer are only sealed and opened.
constexpr std::uint32_t kAnswers[] = {1, 7, 9, 11, 55, 69, 71, 73, 75, 77, 83, 85, 91, 95, 117, 15};
constexpr std::uint32_t kPieceAnswer = 15;
constexpr std::int64_t kPieceBase = 2048;

// downloadFilePartial's checks of one opened answer: a piece it takes lies
// inside the packet and is one it asked for and still misses, whole.
void checkPieceAnswer(std::uint8_t parameter, const std::uint8_t* payload, std::size_t size)
{
    std::vector<std::uint8_t> packet(purchase::kPacketHeaderSize + std::min(size, purchase::kPacketMaxSize), 0);
    be::put32(packet.data() + purchase::packet_offset::kCommand, kPieceAnswer);
    std::memcpy(packet.data() + purchase::kPacketHeaderSize, payload, packet.size() - purchase::kPacketHeaderSize);
    const int chunk = (parameter & 1) != 0 ? 512 : 1024;
    // 4096 / chunk rounded up: 8 slots for 512 and 4 for 1024, so an index below slots fits
    // received. The modulo below keeps pieces between 1 and slots.
    const int slots = (chunk + 4095) / chunk;
    const int pieces = 1 + ((parameter >> 1) & 7) % slots;
    // Bit 6 takes 64 bytes off the request, which makes its last piece short. Parameter 0x45 gives
    // chunk 512, 3 pieces and size 1472, so piece 2 must be 448 bytes long.
    const session::PieceRequestShape shape{kPieceBase, chunk, pieces * chunk - (parameter & 0x40), slots};
    // Only element 0 takes the bit, the others start false. With one piece asked for and bit 7 set
    // nothing is missing, and any piece taken aborts.
    bool received[8] = {(parameter & 0x80) != 0};
    const session::PieceAnswer answer = session::readPieceAnswer(packet.data(), packet.size(), shape, received);
    if (answer.verdict != session::PieceVerdict::kTake) {
        return;
    }
    const int expected = std::min(chunk, shape.size - answer.index * chunk);
    // The range tests on index must stay ahead of received[answer.index], which they guard by
    // short-circuiting.
    if (answer.index < 0 || answer.index >= pieces || received[answer.index] || answer.length != expected ||
        answer.data + answer.length > packet.data() + packet.size()) {
        std::abort();
    }
}

void checkFraming(const std::uint8_t* data, std::size_t size)
{
    if (size < 4) {
        return;
    }
    const int length = session::streamAnswerLength(data);
    // A refusal is accepted only when the announced length is above kPacketMaxSize.
    if (length == purchase::Client::kErrorBadAnswer) {
        if (be::get32(data) <= purchase::kPacketMaxSize) {
            std::abort();
        }
        return;
    }
    if (length < 0 || static_cast<std::size_t>(length) > purchase::kPacketMaxSize) {
        std::abort();
    }
    // The input may end before the announced length: 100 announced with 20 bytes present makes a
    // 20-byte packet. The result of openPacket is ignored, since arbitrary bytes may be refused.
    const std::size_t available = std::min(static_cast<std::size_t>(length), size - 4);
    std::vector<std::uint8_t> packet(data + 4, data + 4 + available);
    purchase::openPacket(packet.data(), packet.size());
}

void readAnswer(std::uint32_t command, std::uint8_t parameter, const std::vector<std::uint8_t>& payload)
{
    switch (command) {
    case 9: {
        const session::VersionAnswer answer = session::readVersionAnswer(payload.data());
        if (answer.storeUrl.size() > 255) {
            std::abort();
        }
        const std::string local[4] = {"ap_000.001.0000", "bs_000.000.0000", "6.1", "nt_000.000.0000"};
        const int status = session::versionStatus(local, answer.versions);
        if (status < 0 || status > 4) {
            std::abort();
        }
        break;
    }
    case 7:
    case 69:
    case 75: {
        purchase::AccountRecord record;
        // The reader's status must agree with a separate check of the record it filled in.
        if (session::readAccountAnswer(payload.data(), record) != purchase::checkAccountRecord(record)) {
            std::abort();
        }
        break;
    }
    case 77: {
        char buffers[4][256];
        char* keys[] = {buffers[0], buffers[1], buffers[2], buffers[3]};
        // Counts run from 0 to 5, one more than there are buffers, so a count of 5 must still copy
        // only 4 keys.
        const int count = parameter % 6;
        const int copied = session::readKeysAnswer(payload.data(), keys, count);
        if (copied != std::min(count, 4)) {
            std::abort();
        }
        // The buffers start uninitialised, so only the copied keys are searched for a terminator.
        for (int i = 0; i < copied; ++i) {
            if (strnlen(keys[i], 256) == 256) {
                std::abort();
            }
        }
        break;
    }
    case 85: {
        const int length = parameter;
        // The non-zero fill means that a terminator found below was written by the reader. The
        // extra byte keeps data() usable at length 0, where the reader gets a null pointer
        // instead.
        std::vector<char> token(static_cast<std::size_t>(length) + 1, '\x7f');
        session::readTokenAnswer(payload.data(), length > 0 ? token.data() : nullptr, length);
        if (length > 0 && strnlen(token.data(), static_cast<std::size_t>(length)) == static_cast<std::size_t>(length)) {
            std::abort();
        }
        break;
    }
    default:
        break;
    }
}

void checkAnswer(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return;
    }
    const std::uint32_t command = kAnswers[data[0] % (sizeof kAnswers / sizeof kAnswers[0])];
    const std::uint8_t parameter = data[1];
    // Piece answers leave before the sealing below, because their reader takes the whole packet,
    // header included.
    if (command == kPieceAnswer) {
        checkPieceAnswer(parameter, data + 2, size - 2);
        return;
    }
    std::uint8_t packet[purchase::kPacketMaxSize] = {};
    be::put32(packet + purchase::packet_offset::kCommand, command);
    packet[purchase::packet_offset::kFlags] = purchase::kPacketFlagFixedKey;
    // Input beyond the command's payload size is dropped, and a shorter input leaves zeros in the
    // rest of the payload.
    const std::uint64_t payloadSize = purchase::packetPayloadSize(packet + purchase::kPacketHeaderSize, command);
    std::memcpy(packet + purchase::kPacketHeaderSize, data + 2, std::min<std::size_t>(size - 2, payloadSize));
    const int total = purchase::sealPacket(packet);
    // A packet sealed here has to open again, whatever its payload holds.
    if (total < 0 || purchase::openPacket(packet, static_cast<std::size_t>(total)) != 0) {
        std::abort();
    }
    // Cut to the sealed length, so a reader that runs past the payload leaves the allocation
    // instead of reading on in the larger packet array.
    const std::vector<std::uint8_t> payload(packet + purchase::kPacketHeaderSize, packet + total);
    readAnswer(command, parameter, payload);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    // Both paths get the input without its first byte, so their data[0] is byte 1 of the layout
    // above.
    if (data[0] % 2 == 0) {
        checkFraming(data + 1, size - 1);
    } else {
        checkAnswer(data + 1, size - 1);
    }
    return 0;
}
