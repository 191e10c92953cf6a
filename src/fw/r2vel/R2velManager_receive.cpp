// What the bridge receives: the intake of commands into the received lists,
// their answering on the main thread (handlers run under the receive mutex,
// acknowledgements go out at once), the reassembly of long commands, and
// acknowledgements reaching the pending requests.
#include "fw/r2vel/R2velManager_local.h"

#include <algorithm>
#include <chrono>

#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::debug {

// Incoming commands wait in a path's received list until the main thread answers them, and the
// acknowledgement stays with the context so that a repeated number gets the same answer without
// running again. takeIntoReceived keeps that list, processReceived passes each unanswered context
// to dispatchCommand, and the reply bytes filled there become the body of the "_ack" packet.
// Acknowledgements from the tool take the opposite way: onAck matches them by number to the
// requests that sendCommandOn listed. The received list belongs to recvMutex, the pending list to
// sendMutex and the handler table to handlerMutex.
void takeIntoReceived(RecvList& list, const std::shared_ptr<R2velPacket>& packet, bool direct)
{
    const auto sequence = static_cast<std::int32_t>(packet->sequence());
    // With 7 and 8 kept, an arriving 3 clears the list, while a 7 does not, since an equal number
    // ends the search.
    bool lowerThanAll = !list.empty();
    for (const auto& context : list) {
        if (static_cast<std::int32_t>(context->packet->sequence()) <= sequence) {
            lowerThanAll = false;
            break;
        }
    }
    if (lowerThanAll) {
        list.clear();
    } else {
        // With 4 answered and 5 unanswered, an arriving 6 drops only 4 on the direct path; on the
        // relayed path 5 goes too and is never run.
        std::erase_if(list, [sequence, direct](const std::shared_ptr<RecvContext>& context) {
            return static_cast<std::int32_t>(context->packet->sequence()) < sequence &&
                   (!direct || context->state == 1);
        });
    }
    for (const auto& context : list) {
        if (static_cast<std::int32_t>(context->packet->sequence()) == sequence) {
            context->resendAck = 1;
            return;
        }
    }
    auto context = std::make_shared<RecvContext>();
    context->packet = packet;
    list.push_back(std::move(context));
}

void R2velManager::Local::processReceived(R2velPath& path)
{
    if (path.direct && (stopRequested.load() || directDisabled || !socketOf(path))) {
        return;
    }
    std::lock_guard lock(path.recvMutex);
    for (const auto& context : path.recvList) {
        if (context->state == 0) {
            const R2velPacket& packet = *context->packet;
            std::vector<std::uint8_t> reply;
            const std::string command(packet.commandName());
            dispatchCommand(path, command.c_str(), packet.body, static_cast<std::int32_t>(packet.bodySize()), reply);
            // The acknowledgement carries the command's own number. It is stored before state
            // becomes 1, so the resend branch below finds a packet to send.
            context->ack =
                std::make_shared<R2velPacket>("_ack", static_cast<std::int32_t>(packet.sequence()), reply.data(),
                                              static_cast<std::int32_t>(reply.size()), path.direct);
            sendPacket(path, *context->ack);
            context->state = 1;
        } else if (context->resendAck != 0) {
            sendPacket(path, *context->ack);
            context->resendAck = 0;
        }
    }
}

// An empty or unregistered name leaves the reply empty, and processReceived still acknowledges it.
void R2velManager::Local::dispatchCommand(R2velPath& path, const char* command, const std::uint8_t* body,
                                          std::int32_t size, std::vector<std::uint8_t>& reply)
{
    if (command == nullptr || *command == '\0') {
        return;
    }
    CommandHandler handler;
    {
        std::lock_guard lock(path.handlerMutex);
        if (const auto found = path.handlers.find(command); found != path.handlers.end()) {
            // The handler is copied so that handlerMutex is free again while it runs.
            handler = found->second;
        }
    }
    // Only a registered command is put together from parts: parts of any
    // other name would keep memory that no handler ever reads.
    if (!handler) {
        return;
    }
    // A name with a leading underscore skips reassembly: its handler gets the body as it came,
    // even if it looks like a part.
    if (command[0] == '_') {
        handler(command, body, size, reply);
        return;
    }
    LongMessage& message = path.longRecv;
    if (!LongMessage::isPart(body, size)) {
        // A whole body replaces the unfinished message of the same command; one for another
        // command leaves those parts in place.
        if (message.command == command) {
            message.reset();
        }
        handler(command, body, size, reply);
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // Runs before acceptPart, so a new part is never joined to parts that have timed out.
    dropStaleLongMessage(path, now);
    switch (message.acceptPart(command, body, size)) {
    case LongMessage::kComplete: {
        // The bytes are moved out and the path's message reset first, so the slot is free when the
        // handler runs.
        const std::vector<std::uint8_t> whole = std::move(message.data);
        message.reset();
        handler(command, whole.data(), static_cast<std::int32_t>(whole.size()), reply);
        break;
    }
    case LongMessage::kMorePartsExpected:
        path.longRecvLastPart = now;
        setReplyText(reply, kNextPartRequest);
        break;
    default:
        // Refused: the message is dropped and the reply stays empty.
        break;
    }
}

void R2velManager::Local::dropStaleLongMessage(R2velPath& path, std::chrono::steady_clock::time_point now)
{
    // An empty command name means no message is under way. A gap of exactly 30 seconds is still
    // accepted.
    if (!path.longRecv.command.empty() && now - path.longRecvLastPart > kLongMessagePartTimeout) {
        path.longRecv.reset();
    }
}

void R2velManager::Local::onAck(R2velPath& path, const std::shared_ptr<R2velPacket>& ack)
{
    std::unique_ptr<PendingRequest> removed;
    {
        std::lock_guard lock(path.sendMutex);
        const auto found = std::find_if(path.pendingList.begin(), path.pendingList.end(), [&ack](const auto& request) {
            // Requests already marked acked are passed over, so a duplicate acknowledgement cannot
            // replace the first or run the reply handler twice.
            return request->acked == 0 && request->packet->sequence() == ack->sequence();
        });
        if (found == path.pendingList.end()) {
            return;
        }
        (*found)->packet = ack;
        (*found)->acked = 1;
        // Other requests stay listed with acked set and the acknowledgement in place of their
        // packet, ready for the main thread.
        if ((*found)->replyOnReceiveThread) {
            removed = std::move(*found);
            path.pendingList.erase(found);
        }
    }
    // Called after sendMutex is released: the handler may be onPartAcked, which queues the next
    // part and takes that mutex again.
    if (removed && removed->onReply) {
        const std::string command(ack->commandName());
        removed->onReply(command.c_str(), ack->body, static_cast<std::int32_t>(ack->bodySize()));
    }
}

void R2velManager::Local::clearReceived(R2velPath& path)
{
    std::lock_guard lock(path.recvMutex);
    path.recvList.clear();
}

void R2velManager::Local::onServerPing(std::vector<std::uint8_t>& reply)
{
    ++serverPingCount;
    setReplyText(reply, "hage");
    debugPrint("ping from server cnt = %d\n", serverPingCount);
}

} // namespace dravel::fw::debug
