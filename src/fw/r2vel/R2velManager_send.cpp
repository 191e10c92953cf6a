// What the bridge sends: requests through the paths' 64-slot queues (an
// overflow declares the path disconnected), long messages part by part, and
// bare log datagrams to the server's log port.
#include "fw/r2vel/R2velManager_local.h"

#include <cstdio>
#include <cstring>

#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::debug {
namespace {

// A log line that fails to send logs the failure, which comes back here:
// such a line is not forwarded again.
thread_local bool t_r2velSendingLog = false;

} // namespace

// Sends nothing itself: it queues the packet, lists the request that waits for its acknowledgement
// and wakes the send thread. When the path is not ready the command is dropped silently and
// onReply never runs.
void R2velManager::Local::sendCommandOn(R2velPath& path, const char* command, const std::uint8_t* body, int size,
                                        bool replyOnReceiveThread, const ReplyHandler& onReply)
{
    if (path.direct) {
        if (!directReady.load()) {
            return;
        }
        std::lock_guard lock(stateMutex);
        if (peerAddress.empty()) {
            return;
        }
    } else if (!connected.load()) {
        return;
    }
    const std::int32_t sequence = path.nextSequence.fetch_add(1);
    auto packet = std::make_shared<R2velPacket>(command, sequence, body, size, path.direct);
    {
        std::lock_guard lock(path.sendMutex);
        // One slot stays free so that head equal to tail can only mean empty. With head 0 and tail
        // 63, (63 + 1) % 64 is 0, so the queue is full at 63 packets.
        if ((path.tail + 1) % kSendQueueSlots == path.head) {
            declareDisconnected(path);
            return;
        }
        path.queue[path.tail] = packet;
        path.tail = static_cast<std::uint16_t>((path.tail + 1) % kSendQueueSlots);
        ++path.count;
        path.disconnected.store(false);
        // Listed under the same lock as the queued packet, so onAck cannot look for the request
        // before it is there.
        auto request = std::make_unique<PendingRequest>();
        request->packet = std::move(packet);
        request->onReply = onReply;
        request->replyOnReceiveThread = replyOnReceiveThread;
        path.pendingList.push_back(std::move(request));
    }
    path.sendSignal.postIfOpen();
}

// Called with the path's send mutex held.
void R2velManager::Local::declareDisconnected(R2velPath& path)
{
    path.disconnected.store(true);
    path.disconnectReported.store(false);
    path.queue.fill(nullptr);
    path.head = 0;
    path.tail = 0;
    path.count = 0;
    // The dropped requests get no reply: their handlers are destroyed without being called.
    path.pendingList.clear();
    if (path.direct) {
        directReady.store(false);
    } else {
        connected.store(false);
        std::int8_t step = connectStep.load();
        // A failed exchange reloads step, so the test is made again on the current value. A step
        // of 4 goes back to 1, while 0 and 1 stay as they are.
        while (step > 1 && !connectStep.compare_exchange_weak(step, 1)) {
        }
    }
    clearReceived(path);
}

void R2velManager::Local::sendLongMessageDirect(const char* command, const std::uint8_t* data, int size,
                                                const ReplyHandler& onComplete)
{
    LongMessage* message = nullptr;
    {
        std::lock_guard lock(longSendMutex_direct);
        // A list keeps its elements in place, so this pointer outlives the lock and later
        // additions; the acknowledgement callbacks hold it until the last part is answered.
        message = &longSendList_direct.emplace_back();
        message->assign(command, data, size, onComplete);
    }
    sendNextPart(*message, true);
}

void R2velManager::Local::sendNextPart(LongMessage& message, bool first)
{
    if (direct.disconnected.load()) {
        std::lock_guard lock(longSendMutex_direct);
        // This destroys the message passed in as well, so nothing may touch it afterwards. No
        // completion handler is called.
        longSendList_direct.clear();
        return;
    }
    // The first call skips this test, so a message whose partCount is 0 would still send its
    // opening part.
    if (!first && message.partIndex >= message.partCount()) {
        return;
    }
    std::int32_t size = 0;
    const std::uint8_t* part = message.buildPart(size);
    const std::int32_t count = message.partCount();
    // From here partIndex counts the parts sent, this one included. With three parts the first
    // call leaves 1, and 1 < 3 asks for the receive thread; the third leaves 3, so that reply
    // waits for update.
    if (message.partIndex < count) {
        ++message.partIndex;
    }
    // Every part but the last is chained on the receive thread the moment
    // its acknowledgement arrives; the last one's reaches update.
    LongMessage* target = &message;
    sendCommandOn(direct, message.command.c_str(), part, size, message.partIndex < count,
                  [this, target](const char* command, const std::uint8_t* body, std::int32_t bodySize) {
                      onPartAcked(*target, command, body, bodySize);
                  });
}

void R2velManager::Local::onPartAcked(LongMessage& message, const char* command, const std::uint8_t* body,
                                      std::int32_t size)
{
    if (message.partIndex < message.partCount()) {
        sendNextPart(message, false);
        return;
    }
    // Copied because the removal below destroys the message that owns it.
    const ReplyHandler completion = message.onComplete;
    {
        std::lock_guard lock(longSendMutex_direct);
        // Compared by address, since two messages in the list may carry the same command.
        longSendList_direct.remove_if([&message](const LongMessage& entry) { return &entry == &message; });
    }
    // Runs outside the lock, so a completion handler can start another long message, which takes
    // the same mutex.
    if (completion) {
        completion(command, body, size);
    }
}

void R2velManager::Local::sendLog(const char* prefix, const char* message)
{
    const std::uint16_t port = logPort.load(std::memory_order_acquire);
    if (port == 0 || t_r2velSendingLog) {
        return;
    }
    std::shared_ptr<tvnsock::Socket> target;
    tvnsock::Address address;
    {
        std::lock_guard lock(stateMutex);
        // The shared pointer is copied under the lock and keeps the socket alive through the send,
        // even if the member is replaced meanwhile.
        target = socket;
        address = serverAddress;
    }
    if (!target) {
        return;
    }
    const std::int32_t n = logCounter.fetch_add(1, std::memory_order_relaxed);
    char line[1024];
    // The printed number wraps at 10000: a counter of 12345 shows as [2345].
    const int written = std::snprintf(line, sizeof line, "[%04d] %s%s", static_cast<int>(n % 10000),
                                      prefix != nullptr ? prefix : "", message != nullptr ? message : "");
    line[sizeof line - 1] = '\0';
    // snprintf returns the length the full line would have had, so 1500 is cut to the 1023 bytes
    // really written; a negative result counts as empty.
    std::size_t length = written < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(written), sizeof line - 1);
    std::string_view text(line, length);
    bool isAscii = false;
    std::string converted;
    if (!StringUtil::isUtf8(text, isAscii)) {
        converted = StringUtil::consoleToUtf8(text);
        // The converted text can be longer than the original, so it is cut to 1023 bytes again.
        // The view points into converted, which must live until the send.
        text = std::string_view(converted).substr(0, sizeof line - 1);
    }
    if (text.empty()) {
        return;
    }
    t_r2velSendingLog = true;
    target->sendTo(text.data(), text.size(), address, port);
    t_r2velSendingLog = false;
}

} // namespace dravel::fw::debug
