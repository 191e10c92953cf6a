#pragma once
// A bridge without sockets or threads whose command handlers are registered
// as on a real direct socket: commands go straight into its dispatch, and
// what it sends waits in the direct queue, where the test plays the tool and
// acknowledges each part.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fw/r2vel/R2velManager_local.h"

namespace dravel::test {

class R2velHandlerBridge {
public:
    R2velHandlerBridge() : local_(bridge_.local())
    {
        local_.registerCommandHandlers();
        local_.directReady = true;
        local_.peerAddress = tvnsock::Address::ipv4Loopback();
    }

    fw::debug::R2velManager& bridge() { return bridge_; }
    fw::debug::R2velManager::Local& local() { return local_; }

    // The raw reply bytes of one command with `body`.
    std::vector<std::uint8_t> run(const char* command, const std::string& body = {})
    {
        std::vector<std::uint8_t> reply;
        local_.dispatchCommand(local_.direct, command, reinterpret_cast<const std::uint8_t*>(body.data()),
                               static_cast<std::int32_t>(body.size()), reply);
        return reply;
    }
    // The reply as the tool reads it: the text before the NUL, or
    // "(empty)" for an acknowledgement without a body.
    std::string reply(const char* command, const std::string& body = {})
    {
        const std::vector<std::uint8_t> bytes = run(command, body);
        if (bytes.empty()) {
            return "(empty)";
        }
        EXPECT_EQ(bytes.back(), 0) << command << ": a reply word ends with a NUL";
        return std::string(bytes.begin(), bytes.end() - 1);
    }

    // Runs one update (the posted tasks), then plays the tool for the long
    // message `command`: every part is acknowledged, the last one with
    // `lastAck`, and one more update delivers the completion. The data of
    // the message, or none when nothing of it was queued.
    std::optional<std::string> takeLongMessage(const char* command, const std::string& lastAck = "ok")
    {
        bridge_.update(0.0f);
        std::string data;
        bool any = false;
        for (;;) {
            std::shared_ptr<fw::debug::R2velPacket> part;
            {
                std::lock_guard lock(local_.direct.sendMutex);
                for (const auto& request : local_.direct.pendingList) {
                    if (request->acked == 0) {
                        part = request->packet;
                        break;
                    }
                }
            }
            if (!part) {
                break;
            }
            any = true;
            EXPECT_EQ(part->commandName(), command);
            const std::uint32_t length = part->bodySize() - 16;
            data.append(reinterpret_cast<const char*>(part->body) + 16, length);
            const std::uint8_t partIndex = part->body[12];
            const std::uint8_t partCount = part->body[10];
            const bool last = partIndex + 1 == partCount;
            std::vector<std::uint8_t> ack;
            if (last) {
                ack.assign(lastAck.begin(), lastAck.end());
                ack.push_back(0);
            }
            local_.onAck(local_.direct, std::make_shared<fw::debug::R2velPacket>(
                                            "_ack", static_cast<std::int32_t>(part->sequence()), ack.data(),
                                            static_cast<std::int32_t>(ack.size()), true));
        }
        bridge_.update(0.0f);
        return any ? std::optional<std::string>(data) : std::nullopt;
    }

private:
    fw::debug::R2velManager bridge_{false};
    fw::debug::R2velManager::Local& local_;
};

} // namespace dravel::test
