// The worker's request exchange (task 0): make sure the session has an
// account, seal the request, send it up to twice and wait for the answer with
// the expected command code, each try until one absolute deadline.
#include <array>
#include <cerrno>
#include <cstring>

#include "dravel/fw/util/BigEndian.h"
#include "purchase/Client.h"
#include "ClientAnswers.h"
#include "Client_local.h"
#include "purchase/IPurchaseApplication.h"
#include "purchase/Socket.h"

namespace purchase {

namespace be = dravel::fw::be;

namespace {

// Answers carry the request's code plus one, so this is the answer to command 10. It earns the
// longer wait in exchangeRequest.
constexpr int kFileSearchAnswer = 11;
constexpr std::uint32_t kShortAccountRequest = 6;
constexpr std::uint32_t kExtendedAccountRequest = 68;

// The deadline is a fixed point on the monotonic clock, so a wait that is resumed does not start
// its time again.
std::int64_t deadlineAfter(std::uint32_t ms)
{
    return monotonicNanoseconds() + static_cast<std::int64_t>(ms) * session::kNsPerMs;
}

std::int32_t statusOf(const std::uint8_t* packet)
{
    return static_cast<std::int32_t>(be::get32(packet + packet_offset::kResult));
}

int commandOf(const std::uint8_t* packet)
{
    return static_cast<int>(be::get32(packet + packet_offset::kCommand));
}

} // namespace

// The outcome travels in taskResult_, not in the return value, which is -1 only when the client is
// not started. runOperation stays in phase 1 while taskResult_ is 0, so every path here must store
// a nonzero value: 1 for success, a negative code otherwise.
int Client::exchangeRequest()
{
    if (!isStarted()) {
        taskResult_.store(kErrorNotStarted, std::memory_order_release);
        return -1;
    }
    // The release store comes after all writes to response_, so a thread that reads the result
    // with acquire also sees the complete answer.
    const auto finish = [this](int result) {
        taskResult_.store(result, std::memory_order_release);
        return 0;
    };
    if (const int connected = ensureConnected(); connected < 0) {
        return finish(connected);
    }
    if (currentSocket() == nullptr) {
        return finish(kErrorNotStarted);
    }
    const std::uint16_t port = portForRequest();
    int fetched = 0;
    if (isAccountAbsent(account())) {
        fetched = fetchUserKey(port);
        log("initialize user key <%d>\n", fetched);
    }
    // Read again after the fetch, which may have just set the account. The local copy keeps the
    // check and the packet on the same record.
    const AccountRecord record = account();
    if (!checkAccountRecord(record)) {
        // A failed fetch says why there is no account.
        return finish(fetched < 0 ? fetched : kErrorNoAccount);
    }
    std::uint8_t* packet = request_.data();
    // The version check request has one more field: getStoreUrl fills payload offsets 0 and 32,
    // and the record's extra bytes follow at 64.
    if (commandOf(packet) == session::kVersionCheck) {
        std::memcpy(packet + packet_offset::kPayload + 64, record.extra, sizeof record.extra);
    }
    // The account fields must be in place before sealPacket. They are added here and not in
    // beginOperation because the account may only have been fetched a moment ago.
    std::memcpy(packet + packet_offset::kAccountRecord, record.accountId, kAccountIdSize);
    std::memcpy(packet + packet_offset::kAccountRecord + kAccountIdSize, record.accountDigest, 16);
    const int length = sealPacket(packet);
    if (length < 0) {
        return finish(kErrorNoAccount);
    }

    // beginOperation stored the request's code plus one, so command 90 waits for 91.
    const int expected = expectedResponse_.load(std::memory_order_acquire);
    const std::uint32_t base = expected == kFileSearchAnswer ? 15000 : 3000;
    std::uint8_t* answer = response_.data();
    // Both tries send the same sealed bytes. Only a timeout leads to the second one; a failed send
    // or a bad answer ends the exchange at once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int sent = sendRequest(packet, length, port);
        if (sent < 0) {
            log("result <%d> %d\n", sent, errno);
            return finish(kErrorSend);
        }
        // Clears what the previous try left in the header and presets the status to "no answer",
        // so an old header cannot pass for a new reply.
        std::memset(answer, 0, kPacketHeaderSize);
        be::put32(answer + packet_offset::kResult, static_cast<std::uint32_t>(kErrorNoAnswer));
        // Before scaling, the tries wait 3000 and 3500 ms, or 15000 and 15500 ms for a file
        // search. The deadline is set outside the inner loop, so packets that are skipped do not
        // extend it.
        const std::int64_t deadline = deadlineAfter(scaledMs(base + (attempt == 0 ? 0 : 500)));
        for (;;) {
            const int received = awaitAnswer(answer, port, deadline);
            if (received == kErrorAborted) {
                return finish(kErrorAborted);
            }
            if (received == tvnsock::kErrorTimedOut) {
                break;
            }
            if (received == kErrorBadAnswer) {
                return finish(kErrorBadAnswer);
            }
            if (received < 1) {
                return finish(kErrorReceive);
            }
            if (openPacket(answer, static_cast<std::size_t>(received)) != 0) {
                return finish(kErrorBadAnswer);
            }
            // An answer to some other command, such as a late one to an earlier request, is
            // dropped and the wait goes on until the same deadline.
            if (commandOf(answer) != expected) {
                continue;
            }
            // A negative server status becomes the operation's result. Zero and positive ones are
            // all reported as 1, since 0 would read as still running.
            const std::int32_t status = statusOf(answer);
            if (status < 0) {
                log("server error at response %d\n", status);
                return finish(status);
            }
            return finish(1);
        }
    }
    log("server error at response %d\n", kErrorNoAnswer);
    return finish(kErrorNoAnswer);
}

// Tries the stored key first and asks the server only when that fails. Returns 0 on success or a
// negative code, which exchangeRequest passes on if there is still no usable account.
int Client::fetchUserKey(std::uint16_t port)
{
    if (!isAccountAbsent(account())) {
        log("adata is null?\n");
        return 0;
    }
    if (readUserKeyStorage() == 0) {
        return 0;
    }
    log("*** readUserKeyStorage() error occured\n");
    // A packet of its own, because request_ already holds the operation's payload, which is sealed
    // and sent after this fetch.
    alignas(16) std::array<std::uint8_t, kPacketMaxSize> packet{};
    const bool shortRequest = usesShortAccountRequest();
    if (shortRequest) {
        be::put32(packet.data() + packet_offset::kCommand, kShortAccountRequest);
    } else {
        be::put32(packet.data() + packet_offset::kCommand, kExtendedAccountRequest);
        std::uint8_t* payload = packet.data() + packet_offset::kPayload;
        be::put32(payload + 4, static_cast<std::uint32_t>(application_->getTimeZoneOffset()));
        // Eight bytes go into the packet; the ninth leaves room for a terminator.
        char environment[9] = {};
        application_->getServerEnvironment(environment, sizeof environment);
        std::memcpy(payload + 8, environment, 8);
    }
    const int length = sealPacket(packet.data());
    if (length < 0) {
        return kErrorAccountRefused;
    }
    int received = tvnsock::kErrorTimedOut;
    int tries = 0;
    // Repeats only after a timeout. The waits grow from 3000 to 5000 ms in steps of 500, so five
    // silent tries take 20 seconds before scaling.
    while (tries < 5 && received == tvnsock::kErrorTimedOut) {
        const int sent = sendRequest(packet.data(), length, port);
        if (sent < 0) {
            log("sendto error %d %d\n", sent, errno);
            return kErrorSend;
        }
        received = awaitAnswer(packet.data(), port, deadlineAfter(scaledMs(3000 + 500 * tries)));
        ++tries;
    }
    if (received == tvnsock::kErrorTimedOut || received == kErrorAborted) {
        log("waitPacket error <%d> trycount = %d\n", received, tries);
        return received == kErrorAborted ? kErrorAborted : kErrorNoAnswer;
    }
    if (received < 1) {
        log("recvfrom error <%d>\n", received);
        return kErrorReceive;
    }
    if (openPacket(packet.data(), static_cast<std::size_t>(received)) != 0) {
        log("decrypt error\n");
        return kErrorBadAnswer;
    }
    if (const std::int32_t status = statusOf(packet.data()); status < 0) {
        log("server error %d\n", status);
        return kErrorAccountRefused;
    }
    const int command = commandOf(packet.data());
    // The answer must be command 7 for the short request or 69 for the extended one. The length
    // check keeps readAccountAnswer from parsing bytes that this answer did not bring.
    if (command != static_cast<int>(shortRequest ? kShortAccountRequest + 1 : kExtendedAccountRequest + 1) ||
        received < static_cast<int>(kPacketHeaderSize + session::kAccountAnswerSize)) {
        log("wrong packet\n");
        return kErrorAccountRefused;
    }
    AccountRecord record;
    if (!session::readAccountAnswer(packet.data() + packet_offset::kPayload, record)) {
        log("account data error\n");
        return kErrorAccountRefused;
    }
    // Stored before it is adopted: if the write fails, the session does not take on an account
    // that storage does not hold.
    if (writeUserKeyStorage(record) != 0) {
        return kErrorAccountWrite;
    }
    setAccount(record);
    return 0;
}

} // namespace purchase
