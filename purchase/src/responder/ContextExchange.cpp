// One exchange on the worker: sealing, the port of each attempt, the send and
// receive steps over UDP or TCP, and opening the answer.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "Context_local.h"
#include "dravel/fw/util/BigEndian.h"
#include "dravel/fw/util/MD5.h"
#include "purchase/SocketStartup.h"

namespace responder {
namespace {

namespace be = dravel::fw::be;

// sendStep reacts to this socket result by rebuilding the socket and trying again.
constexpr int kErrorRebuild = -11093;
constexpr int kSendAttempts = 2;
// A whole answer over TCP comes within this many answer waits, however its
// bytes are spread: a peer that trickles a byte now and then would
// otherwise hold the worker for as long as it likes.
constexpr std::int64_t kStreamAnswerWaits = 2;

// Raised once per attempt by every context of the process.
std::atomic<std::int32_t> gAttemptCounter{0};

const auto gProcessStart = std::chrono::steady_clock::now();

std::int64_t microsecondsSinceStart()
{
    // Only the input for messageKey; it counts from the program's start and not from any calendar
    // time.
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - gProcessStart)
        .count();
}

const char* refusal(OpenResult result)
{
    switch (result) {
    case OpenResult::badSize:
        return "size";
    case OpenResult::badLength:
        return "length";
    case OpenResult::badDigest:
        return "digest";
    case OpenResult::ok:
        break;
    }
    return "";
}

} // namespace

// Picks the port by hashing a process-wide counter and the current second, then folding the MD5
// digest to 32 bits by XOR. The counter makes the seeds of two attempts within the same second
// differ.
std::uint16_t Context::State::nextPort() const
{
    std::uint8_t seed[12];
    const auto counter = static_cast<std::uint32_t>(gAttemptCounter.fetch_add(1));
    const auto seconds = static_cast<std::uint64_t>(std::time(nullptr));
    for (int i = 0; i < 4; ++i) {
        // The seed has a fixed layout on every machine: the counter in bytes 0 to 3 and the
        // seconds in bytes 4 to 11, both lowest byte first.
        seed[i] = static_cast<std::uint8_t>(counter >> (8 * i));
    }
    for (int i = 0; i < 8; ++i) {
        seed[4 + i] = static_cast<std::uint8_t>(seconds >> (8 * i));
    }
    const auto digest = dravel::fw::MD5::digest(seed, sizeof(seed));
    std::uint32_t value = 0;
    for (int word = 0; word < 4; ++word) {
        value ^= static_cast<std::uint32_t>(digest[word * 4]) | digest[word * 4 + 1] << 8 | digest[word * 4 + 2] << 16 |
                 static_cast<std::uint32_t>(digest[word * 4 + 3]) << 24;
    }
    // Both ends belong to the range. For example, 7000 to 7009 gives 10 ports, and a value of 23
    // picks 7000 + 3 = 7003.
    const std::uint32_t range = static_cast<std::uint32_t>(porthigh) - portlow + 1;
    // A range whose top lies just below its bottom has no ports to pick from.
    return static_cast<std::uint16_t>(range == 0 ? portlow : portlow + value % range);
}

void Context::State::closeSocket()
{
    if (socket) {
        socket->close();
    }
    socket.reset();
    // Cleared together with the socket; otherwise sendStep would skip the connect on the next one.
    connected = false;
    connectedPort = 0;
}

// Replaces the socket with one that fits the current TCP setting and the server's family, so the
// server must be resolved first. Creation can fail, which exchange checks before it sends.
void Context::State::rebuildSocket()
{
    closeSocket();
    std::uint32_t flags = tcp.load() ? tvnsock::Socket::kFlagTcp : 0;
    if (server.family == tvnsock::Address::kFamilyIpv6) {
        flags |= tvnsock::Socket::kFlagIpv6;
    }
    socket = tvnsock::Socket::create(flags);
}

// Carries one request through to its answer on the worker thread. On success it queues the answer
// itself and returns 0; any other result is an error that runWorker turns into an answer, so the
// waiting query hears of either outcome.
int Context::State::exchange(Message& request)
{
    // The server is chosen once and kept for later exchanges; a reconnect request replaces the
    // socket but does not look the host up again.
    if (server.empty() && tvnsock::chooseHostAddress(host, server) <= 0) {
        std::printf("** %s\n", host);
        server.clear();
        return kErrorHostNotFound;
    }
    // Read and cleared in one step, so a request that arrives just afterwards is kept for the next
    // exchange.
    if (reconnect.exchange(false)) {
        closeSocket();
    }
    if (!socket) {
        rebuildSocket();
    }
    if (!socket || !socket->isOpen()) {
        // Dropped so that the next exchange creates a fresh socket.
        socket.reset();
        return kErrorNoSocket;
    }
    // Sealed once, before the loop: a second attempt sends the same bytes and only the port is
    // new.
    const std::uint32_t length = seal(request, messageKey(microsecondsSinceStart()));
    for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
        const std::uint16_t port = nextPort();
        // A failing send may leave errno alone, and an old EPIPE would then cause a needless
        // rebuild and resend.
        errno = 0;
        if (sendStep(request, length, port) < 0) {
            // EPIPE means the connection was already closed at the other end, so one more try on a
            // new socket is worthwhile. Other send failures end the exchange at once.
            if (errno == EPIPE && attempt + 1 < kSendAttempts) {
                rebuildSocket();
                continue;
            }
            return kErrorSendFailed;
        }
        Message answer{};
        const int received = receiveStep(answer, port);
        // Silence is reported apart from a bad answer.
        if (received == tvnsock::kErrorTimedOut) {
            return kErrorNoAnswer;
        }
        // The sign is tested first, because a negative result cast to size_t would become a huge
        // length.
        if (received < 0 || static_cast<std::size_t>(received) > kLongestMessage) {
            tvnsock::logf("discovery answer refused: %d bytes\n", received);
            return kErrorBadAnswer;
        }
        const OpenResult opened = open(answer, static_cast<std::size_t>(received));
        if (opened != OpenResult::ok) {
            tvnsock::logf("discovery answer refused: %s\n", refusal(opened));
            return kErrorBadAnswer;
        }
        // The main thread scans this queue in query, so the push needs the lock.
        std::lock_guard lock(answerLock);
        answers.push(answer);
        return 0;
    }
    return kErrorSendFailed;
}

// Sends the sealed request and returns the last socket result or, over TCP, the bytes of the
// message sent; negative means failure. UDP sends one datagram to the port. TCP connects if
// needed, then sends a length frame and the message. Either way a result of kErrorRebuild uses up
// one of the kSendAttempts rounds.
int Context::State::sendStep(const Message& request, std::uint32_t length, std::uint16_t port)
{
    if (!tcp.load()) {
        int result = 0;
        for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
            result = socket->sendTo(request.data(), length, server, port);
            if (result != kErrorRebuild) {
                break;
            }
            rebuildSocket();
        }
        return result;
    }
    int result = 0;
    for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
        // The port matters only for a new connection; one that is still open is used as it is.
        if (!connected) {
            std::printf("connect port %d\n", port);
            if (!socket) {
                rebuildSocket();
            }
            result = socket->connect(server, port);
            std::printf("connect port %d ret %d\n", port, result);
            if (result == kErrorRebuild) {
                tvnsock::logf("reconnect socket\n");
                rebuildSocket();
                continue;
            }
            if (result < 0) {
                tvnsock::logf("connect error %d port = %d\n", result, port);
                return result;
            }
            connected = true;
            connectedPort = port;
        }
        std::uint8_t frame[4];
        // TCP keeps no message boundaries, so the length goes first, highest byte leading: 300 is
        // sent as 00 00 01 2C.
        be::put32(frame, length);
        result = socket->send(frame, sizeof(frame));
        if (result < 0) {
            tvnsock::logf("send error = %d\n", result);
            if (result == kErrorRebuild) {
                tvnsock::logf("reconnect socket\n");
                rebuildSocket();
                continue;
            }
            tvnsock::logf("sendt error %d %d\n", result, connectedPort);
            return result;
        }
        std::size_t sent = 0;
        // One send may take only part of the message: of 300 bytes, 200 may go first and the next
        // round then starts at offset 200.
        while (sent < length && result >= 0) {
            result = socket->send(request.data() + sent, length - sent);
            sent += result > 0 ? static_cast<std::size_t>(result) : 0;
        }
        if (result >= 0) {
            return static_cast<int>(sent);
        }
        tvnsock::logf("send error = %d\n", result);
        if (result == kErrorRebuild) {
            tvnsock::logf("reconnect socket\n");
            // The rebuild clears `connected`, so the next round connects again and repeats both
            // the frame and the message from the start.
            rebuildSocket();
        }
    }
    return result;
}

int Context::State::receiveStep(Message& answer, std::uint16_t port)
{
    if (tcp.load()) {
        // Taken before the first wait, so that wait counts too. With an answer wait of 600 ms the
        // whole answer has 1200 ms.
        const std::int64_t deadlineNs = steadyNs() + kStreamAnswerWaits * std::int64_t(answerWaitMs()) * 1'000'000;
        // A failed wait counts as no answer, as a timed-out one does.
        if (socket->waitReadable(answerWaitMs()) < 0) {
            return tvnsock::kErrorTimedOut;
        }
        return receiveStream(answer, deadlineNs);
    }
    // Only the server's own datagram from the port of this attempt counts;
    // anyone else's is dropped until the wait ends.
    const int received = socket->receiveFromPeer(answer.data(), answer.size(), server, port, answerWaitMs());
    // A timeout passes through unchanged, because exchange reports it as no answer; other failures
    // become a bad answer.
    return received < 0 && received != tvnsock::kErrorTimedOut ? kErrorBadAnswer : received;
}

// Reads the length frame and then that many bytes into `answer`. Returns the body's size, 0 for an
// empty frame, or the result that stopped the read. Once reading has begun, every way out rebuilds
// the socket, so the rest of a half-read answer cannot be taken for the next frame.
int Context::State::receiveStream(Message& answer, std::int64_t deadlineNs)
{
    if (!socket || !socket->isOpen()) {
        return tvnsock::kErrorClosedOrEmpty;
    }
    // Every read waits at most the answer wait and never past the deadline,
    // so a peer that stops halfway, or trickles, cannot hold the worker.
    auto receiveExactly = [this, deadlineNs](std::uint8_t* into, std::size_t wanted) {
        std::size_t have = 0;
        while (have < wanted) {
            // Whole milliseconds only: less than 1 ms left counts as expired.
            const std::int64_t leftMs = (deadlineNs - steadyNs()) / 1'000'000;
            const bool waited =
                leftMs > 0 &&
                socket->waitReadable(static_cast<std::uint32_t>(std::min<std::int64_t>(leftMs, answerWaitMs()))) >= 0;
            // With an answer wait of 600 ms and 900 ms left, a failed wait is the peer's silence
            // and gives -1. With 400 ms left the wait was shortened to 400, so the result is a
            // timeout.
            if (!waited) {
                // A wait cut short by the deadline is the deadline's.
                if (leftMs > answerWaitMs()) {
                    return -1; // the peer stopped
                }
                tvnsock::logf("discovery answer not complete in time: %d bytes\n", static_cast<int>(have));
                return int(tvnsock::kErrorTimedOut);
            }
            tvnsock::Address from;
            std::uint16_t fromPort = 0;
            const int got = socket->receiveFrom(into + have, wanted - have, from, fromPort);
            // Ends the read even if some bytes have arrived, so a partial frame or body is never
            // returned as a complete one.
            if (got <= 0) {
                if (got < 0) {
                    tvnsock::logf("recv error = %d\n", got);
                }
                return got;
            }
            have += static_cast<std::size_t>(got);
        }
        return static_cast<int>(have);
    };
    std::uint8_t frame[4];
    int result = receiveExactly(frame, sizeof(frame));
    if (result == static_cast<int>(sizeof(frame))) {
        const std::uint32_t size = be::get32(frame);
        // The size comes from the peer, so it is checked before it decides how much is written
        // into `answer`.
        if (size > kMessageSize) {
            tvnsock::logf("recv data size error %d/%d\n", static_cast<int>(size), static_cast<int>(kMessageSize));
            rebuildSocket();
            return kErrorFrameTooLarge;
        }
        result = size == 0 ? 0 : receiveExactly(answer.data(), size);
    } else if (result > 0) {
        result = -1;
    }
    // One exchange per connection.
    rebuildSocket();
    return result;
}

} // namespace responder
