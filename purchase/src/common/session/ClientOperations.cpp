// The pattern every operation follows: the gates, then phase 0 (write the
// request, queue the exchange), phase 1 (wait for the worker's result) and
// phase 2 (read the answer, release the session). Called on the main thread.
#include <cstring>

#include "dravel/fw/util/BigEndian.h"
#include "purchase/Client.h"
#include "Client_local.h"

namespace purchase {

int Client::openSession()
{
    sessionOpen_.store(true, std::memory_order_release);
    return 1;
}

int Client::gateOperation(int code) const
{
    if (!isSessionOpen()) {
        return kErrorSessionClosed;
    }
    const int current = currentOperation();
    // A second caller with the same code shares the operation.
    if (current != kNoOperation && phase_ != 0 && current != code) {
        return kErrorBusy;
    }
    return 0;
}

void Client::beginOperation(int code)
{
    // The whole request is cleared, not only its header: a payload never
    // carries bytes of an earlier request.
    request_.fill(0);
    std::memset(response_.data(), 0, kPacketHeaderSize);
    taskResult_.store(0, std::memory_order_release);
    currentOperation_.store(code, std::memory_order_release);
    expectedResponse_.store(code + 1, std::memory_order_release);
    abortRequested_.store(false, std::memory_order_release);
    dravel::fw::be::put32(request_.data() + packet_offset::kCommand, static_cast<std::uint32_t>(code));
}

int Client::runOperation(int code, const std::function<void(std::uint8_t* payload)>& writeRequest,
                         const std::function<int(int taskResult, const std::uint8_t* payload)>& readAnswer)
{
    if (const int gate = gateOperation(code); gate < 0) {
        return gate;
    }
    switch (phase_) {
    case 0:
        beginOperation(code);
        writeRequest(request_.data() + packet_offset::kPayload);
        phase_ = 1;
        pushTask(session::kExchangeTask);
        return 0;
    case 1:
        if (taskResult() != 0) {
            phase_ = 2;
        }
        return 0;
    default: {
        const int result = readAnswer(taskResult(), response_.data() + packet_offset::kPayload);
        currentOperation_.store(kNoOperation, std::memory_order_release);
        phase_ = 0;
        if (tcpMode()) {
            closeConnection();
        }
        return result;
    }
    }
}

int Client::runTask(int code, const std::function<void()>& writeRequest, const std::function<void()>& readAnswer)
{
    return runOperation(
        code, [&](std::uint8_t*) { writeRequest(); },
        [&](int result, const std::uint8_t*) {
            readAnswer();
            return result;
        });
}

} // namespace purchase
