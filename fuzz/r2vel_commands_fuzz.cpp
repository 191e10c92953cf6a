// The tool's command bodies through the readers of the bridge's handlers:
// the connect body's serial and port overrides, the TAB field split and the
// integer reading, then the connect, key and GUI handlers themselves (no GUI
// system, no root frame). Nothing may read past the body.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fw/r2vel/R2velCommandText.h"
#include "fw/r2vel/R2velManager_local.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace debug = dravel::fw::debug;
    if (size > (1u << 20)) {
        return 0; // above what a long message may carry
    }
    const auto length = static_cast<std::int32_t>(size);
    const debug::ConnectBody body = debug::parseConnectBody(data, length);
    if (body.serial.size() + body.recvPort.size() + body.logPort.size() > size) {
        std::abort();
    }
    const std::string text = debug::bodyText(data, length);
    std::size_t fieldBytes = 0;
    for (const std::string& field : debug::splitTabFields(text)) {
        fieldBytes += field.size();
        debug::readFieldInteger(field);
    }
    if (fieldBytes > text.size()) {
        std::abort();
    }
    debug::readFieldInteger(body.recvPort);
    debug::readFieldInteger(body.logPort);

    // No threads are started; the handlers only read the body.
    static debug::R2velManager bridge(false);
    debug::R2velManager::Local& local = bridge.local();
    static const bool registered = [&local] {
        local.registerCommandHandlers();
        local.peerAddress = tvnsock::Address::ipv4Loopback();
        return true;
    }();
    (void)registered;
    // A handler's answer is a short word; the first parts of a long message
    // are answered with the request for the next one.
    static const std::vector<std::uint8_t> nextPart = [] {
        std::vector<std::uint8_t> text;
        debug::setReplyText(text, debug::kNextPartRequest);
        return text;
    }();
    for (const char* command : {"STDREQ_Connect", "tvnguiShowHide", "tvnguiShowHideD", "F5", "tvnguiViewWire"}) {
        std::vector<std::uint8_t> reply;
        local.connected = false;
        local.dispatchCommand(local.direct, command, data, length, reply);
        if (reply.size() > 8 && reply != nextPart) {
            std::abort();
        }
    }
    return 0;
}
