// The matching queue's message handler over arbitrary text, as the
// message-queue client would deliver it: each line of the input is one
// message body. None may crash it; a room handed on has a room id, and at
// least as many members as it asked to be established with.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "KuvFuzzHost.h"
#include "fw/kuv/KuvManagerImpl.h"

namespace {

constexpr std::size_t kMaxMessages = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static dravel::fuzz::KuvFuzzHost host;
    static dravel::fw::kuv::KuvManagerImpl client(host);
    client.setEventHandler([](dravel::fw::kuv::KuvEventType, std::shared_ptr<dravel::fw::kuv::KuvObject>) {});
    const auto check = [](const std::shared_ptr<dravel::fw::kuv::KuvRoom>& room) {
        if (!room || room->roomId.empty() || room->members.size() < room->establishMember) std::abort();
    };
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t messages = 0;
    for (std::size_t start = 0; start <= input.size() && messages < kMaxMessages; ++messages) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        client.handleMatchingMessage(dravel::fw::net::AmqpClient::kEventMessage, input.substr(start, end - start),
                                     check);
        start = end + 1;
    }
    return 0;
}
