// One received debug-bridge datagram through what the receive threads and
// the main thread do with it: the size check, the intake into a received
// list, the dispatch with its long-message reassembly, and acceptPart on its
// own. Nothing may read past the datagram or allocate without bound.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fw/r2vel/R2velManager_local.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using dravel::fw::debug::R2velManager;
    using dravel::fw::debug::R2velPacket;
    // No threads are started: the manager only lends its paths and maps.
    static R2velManager bridge(false);
    static const bool registered = [] {
        // A handler, so that complete messages are handed over as well.
        bridge.registerHandler("CFG",
                               [](const char*, const std::uint8_t*, std::int32_t, std::vector<std::uint8_t>& reply) {
                                   dravel::fw::debug::setReplyText(reply, "ok");
                               });
        return true;
    }();
    (void)registered;
    R2velManager::Local& local = bridge.local();
    if (size > sizeof(R2velPacket)) {
        return 0; // cannot be received whole
    }
    auto packet = std::make_shared<R2velPacket>();
    std::memcpy(packet.get(), data, size);
    if (!dravel::fw::debug::isWholePacket(*packet, size)) {
        return 0;
    }
    if (packet->datagramSize() > size) {
        std::abort();
    }
    dravel::fw::debug::R2velPath& path = packet->hasDirectTag() ? local.direct : local.relayed;
    dravel::fw::debug::takeIntoReceived(path.recvList, packet, path.direct);
    if (path.recvList.size() > 64) {
        path.recvList.clear();
    }
    std::vector<std::uint8_t> reply;
    const std::string command(packet->commandName());
    const auto bodySize = static_cast<std::int32_t>(packet->bodySize());
    local.dispatchCommand(path, command.c_str(), packet->body, bodySize, reply);
    if (reply.size() > R2velPacket::kBodyCapacity) {
        std::abort();
    }
    dravel::fw::debug::LongMessage message;
    message.acceptPart(command.c_str(), packet->body, bodySize);
    if (message.data.size() > dravel::fw::debug::LongMessage::kMaxMessageBytes) {
        std::abort();
    }
    return 0;
}
