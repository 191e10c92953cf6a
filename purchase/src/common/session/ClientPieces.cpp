// One step of a download (the worker's): up to 4096 bytes of the server file
// in pieces of chunkSize bytes (command 14), each answer (command 15)
// verified and placed by its index, so pieces may come in any order, twice
// or not at all. Missing pieces are asked for again in up to 12 cycles whose
// waits grow; a cycle that brings a piece starts the waits over.
#include <array>
#include <cerrno>
#include <cstring>

#include "dravel/fw/util/BigEndian.h"
#include "purchase/Client.h"
#include "ClientAnswers.h"
#include "Client_local.h"
#include "purchase/Entry.h"
#include "purchase/Socket.h"

namespace purchase {

namespace {

namespace be = dravel::fw::be;

// Command number of a piece request; fillPieceRequest writes it at packet_offset::kCommand.
constexpr int kPieceRequest = 14;
// Room for 4096 bytes in 512-byte pieces, the smaller of the two chunk sizes in Client_local.h:
// 4096 / 512 = 8. The received array is indexed by piece, so a smaller chunk would need more slots
// here.
constexpr int kMaxSlots = 8;
// Wait for one answer in each cycle, before scaledMs. With a scale of 1 and no answer at all, a
// datagram step gives up after about their sum, 34.8 seconds. A stream waits this long for every
// missing piece, so its cycles take longer.
constexpr std::array<std::uint32_t, 12> kCycleWaitMs = {1000, 1000, 1300, 1500, 2000, 2500,
                                                        3000, 3500, 4000, 4500, 5000, 5500};

// Builds one request from a zeroed packet, because the caller reuses the same buffer for each
// piece. The name sits in the first 256 payload bytes, then come the index, the length, the
// piece's own position and the step's start. With offset 8192, chunk 1024 and index 3, the
// position is 11264 and the start stays 8192. The account id and its 16-byte digest are copied in
// last, and the packet still has to go through sealPacket before it is sent.
void fillPieceRequest(std::uint8_t* packet, const char* name, int index, int length, std::int64_t offset, int chunk,
                      const AccountRecord& account)
{
    std::memset(packet, 0, kPacketMaxSize);
    be::put32(packet + packet_offset::kCommand, static_cast<std::uint32_t>(kPieceRequest));
    std::uint8_t* payload = packet + packet_offset::kPayload;
    // The copy stops one byte short of the capacity, so the zeros from the memset end the name.
    std::memcpy(payload, name, strnlen(name, Client::kFoundNameCapacity - 1));
    be::put32(payload + 256, static_cast<std::uint32_t>(index));
    be::put32(payload + 260, static_cast<std::uint32_t>(length));
    // The index is widened to 64 bits before the multiplication, so the position is computed in 64
    // bits throughout.
    be::put64(payload + 264, static_cast<std::uint64_t>(offset + std::int64_t{index} * chunk));
    be::put64(payload + 272, static_cast<std::uint64_t>(offset));
    std::memcpy(packet + packet_offset::kAccountRecord, account.accountId, kAccountIdSize);
    std::memcpy(packet + packet_offset::kAccountRecord + kAccountIdSize, account.accountDigest, 16);
}

// The log line of an answer that ends the pass or is skipped.
const char* refusalText(session::PieceVerdict verdict)
{
    // The caller logs kServerError and stores kTake itself, so the default is left for a piece
    // that is already held.
    switch (verdict) {
    case session::PieceVerdict::kWrongCommand:
        return "wrong command\n";
    case session::PieceVerdict::kHashError:
        return "hash error\n";
    case session::PieceVerdict::kWrongOffset:
        return "wrong offset\n";
    case session::PieceVerdict::kWrongSize:
        return "wrong size\n";
    case session::PieceVerdict::kWrongIndex:
        return "wrong index\n";
    default:
        return "same packet\n";
    }
}

} // namespace

// Returns 0 once every piece lies in chunkData_, otherwise an error code. The record of received
// pieces is local, so a call after a failure asks for all of them again. A size of 0 gives no
// pieces and succeeds without sending, provided the socket, address and account checks pass.
int Client::downloadFilePartial(int /*fileRef*/, int size, std::int64_t offset)
{
    log("downloadFilePartial <%d> \n", size);
    const int chunk = chunkSize();
    if (size > kChunkDataSize || size < 0 || chunk <= 0) {
        return kErrorNotStarted;
    }
    // Rounded up, so a short last piece counts: 3000 bytes in pieces of 1024 make 3 pieces, the
    // last one of 952 bytes.
    const int pieces = (size + chunk - 1) / chunk;
    // Pieces of a full step whatever this step's size is: 4 for a chunk of 1024, 8 for 512.
    const int slots = (chunk + kChunkDataSize - 1) / chunk;
    // This step opens nothing itself; ensureConnected must have found the server address and
    // opened the socket before.
    if (currentSocket() == nullptr) {
        return kErrorNoSocket;
    }
    if (serverAddress_.empty()) {
        return kErrorHostUnknown;
    }
    const AccountRecord account = this->account();
    if (!checkAccountRecord(account)) {
        return kErrorNoAccount;
    }
    const session::PieceRequestShape shape{offset, chunk, size, slots};
    std::array<bool, kMaxSlots> received{};
    int readCount = 0;
    alignas(16) std::array<std::uint8_t, kPacketMaxSize> packet{};
    alignas(16) std::array<std::uint8_t, kPacketMaxSize> answer{};
    const bool stream = tcpMode();

    for (int cycle = 0; cycle < static_cast<int>(kCycleWaitMs.size()) && readCount < pieces; ++cycle) {
        // Datagrams: every missing piece in one pass; a stream: a pass a piece.
        const int passes = stream ? pieces : 1;
        for (int pass = 0; pass < passes; ++pass) {
            // receiveResponse closes the connection after each answer, so a stream can have just
            // one request open at a time.
            const int first = stream ? pass : 0;
            const int last = stream ? pass + 1 : pieces;
            // One port serves the whole pass, because awaitAnswer drops datagrams from any other.
            // A late answer to an earlier pass is therefore taken only if both passes drew the
            // same port.
            const std::uint16_t port = portForRequest();
            int sent = 0;
            for (int index = first; index < last; ++index) {
                if (received[static_cast<std::size_t>(index)]) {
                    continue;
                }
                fillPieceRequest(packet.data(), downloadName_, index, std::min(chunk, size - index * chunk), offset,
                                 chunk, account);
                const int length = sealPacket(packet.data());
                const int result = length < 0 ? length : sendRequest(packet.data(), length, port);
                if (result < 0) {
                    log("sendto result <%d> %d\n", result, errno);
                }
                // A request whose send failed is counted too, so the pass still goes on to wait
                // for an answer.
                ++sent;
            }
            // At most one answer is awaited per request sent. A pass whose piece is already held
            // sends nothing and skips this loop.
            for (int taken = 0; taken < sent; ++taken) {
                if (abortRequested_.load(std::memory_order_acquire)) {
                    return kErrorAborted;
                }
                std::memset(answer.data(), 0, kPacketHeaderSize);
                // Each answer gets a fresh deadline, so a slow but steady row of answers is not
                // cut off by the first one's wait.
                const std::int64_t deadline =
                    monotonicNanoseconds() +
                    static_cast<std::int64_t>(scaledMs(kCycleWaitMs[static_cast<std::size_t>(cycle)])) *
                        session::kNsPerMs;
                const int got = awaitAnswer(answer.data(), port, deadline);
                if (got == kErrorAborted) {
                    return kErrorAborted;
                }
                // A time-out, a socket error or a packet that does not open ends this pass only;
                // the pieces still missing are asked for again in a later cycle.
                if (got == tvnsock::kErrorTimedOut) {
                    log("waitPacket error 1 <%d><%d> trycount = %d sendcount = %d\n", got, readCount, cycle, sent);
                    break;
                }
                if (got < 1) {
                    log("recvfrom error %d\n", got);
                    break;
                }
                if (openPacket(answer.data(), static_cast<std::size_t>(got)) != 0) {
                    log("recvfrom decrypt error at receive size = %d\n", got);
                    break;
                }
                const session::PieceAnswer piece =
                    session::readPieceAnswer(answer.data(), static_cast<std::size_t>(got), shape, received.data());
                if (piece.verdict == session::PieceVerdict::kServerError) {
                    log("server error1 %d\n", piece.status);
                } else if (piece.verdict != session::PieceVerdict::kTake) {
                    log("%s", refusalText(piece.verdict));
                } else {
                    // The index alone decides the place: piece 2 of 1024 bytes goes to byte 2048,
                    // whatever came before it.
                    std::memcpy(chunkData_.data() + static_cast<std::ptrdiff_t>(piece.index) * chunk, piece.data,
                                static_cast<std::size_t>(piece.length));
                    received[static_cast<std::size_t>(piece.index)] = true;
                    ++readCount;
                    // Progress starts the waits over.
                    if (cycle > 0) {
                        cycle = 0;
                    }
                }
                if (session::endsPiecePass(piece.verdict)) {
                    break;
                }
            }
            // Checked once more because a pass that sent nothing or broke off early may not have
            // looked at the flag since.
            if (abortRequested_.load(std::memory_order_acquire)) {
                return kErrorAborted;
            }
        }
    }
    if (readCount < pieces) {
        log("recv timed out dl %d\n", size);
        return kErrorNoAnswer;
    }
    log("downloadFilePartial readcount <%d> \n", readCount);
    return 0;
}

} // namespace purchase
