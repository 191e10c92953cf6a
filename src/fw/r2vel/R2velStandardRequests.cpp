// The tool's standard requests on the direct path: the registry of every
// command name, the connect request that points the relayed path at the
// tool's bridge server, reboot and shutdown, the remote function and page
// keys, and the time-scale switch the player acknowledges only.
#include <array>
#include <string_view>

#include "dravel/fw/util/LogOutput.h"
#include "fw/r2vel/R2velCommandText.h"
#include "fw/r2vel/R2velManager_local.h"

namespace dravel::fw::debug {
namespace {

// The name serves twice: it is registered as a command, and onKeyAction looks the code up by it.
struct RemoteKey {
    std::string_view name;
    int code; // the window library's key code
};
// A row added here is registered as a command without further changes. The array size has to match
// the rows, as a larger one would add entries with an empty name and code 0.
constexpr std::array<RemoteKey, 14> kRemoteKeys = {{{"F1", 290},
                                                    {"F2", 291},
                                                    {"F3", 292},
                                                    {"F4", 293},
                                                    {"F5", 294},
                                                    {"F6", 295},
                                                    {"F7", 296},
                                                    {"F8", 297},
                                                    {"F9", 298},
                                                    {"F10", 299},
                                                    {"F11", 300},
                                                    {"F12", 301},
                                                    {"PAGE_UP", 266},
                                                    {"PAGE_DOWN", 267}}};
constexpr int kShiftModifier = 1;
constexpr int kKeyPress = 1;
constexpr int kKeyRelease = 0;

using LocalHandler = void (R2velManager::Local::*)(const char*, const std::uint8_t*, std::int32_t,
                                                   std::vector<std::uint8_t>&);

struct NamedHandler {
    const char* name;
    LocalHandler handler;
};
using Local = R2velManager::Local;
// The count has to equal the number of rows: spare entries would hold a null name and a null
// handler, and both would be registered.
constexpr std::array<NamedHandler, 13> kNamedHandlers = {{
    {"STDREQ_Connect", &Local::onConnectRequest},
    {"STDREQ_SendCfg", &Local::onSendConfigRequest},
    {"STDREQ_GetCfg", &Local::onGetConfigRequest},
    {"STDREQ_DelCfg", &Local::onDeleteConfigRequest},
    {"STDREQ_Reboot", &Local::onRebootRequest},
    {"STDREQ_Shutdown", &Local::onShutdownRequest},
    {"CHGDBG_TScale", &Local::onTimeScaleRequest},
    {"tvnguiGetInfo", &Local::onGuiGetInfo},
    {"tvnguiShowHide", &Local::onGuiShowHide},
    {"tvnguiShowHideD", &Local::onGuiShowHideDetail},
    {"tvnguiViewWire", &Local::onGuiViewWire},
    {"tvnguiGetErrTxt", &Local::onGuiGetErrorText},
    {"tvnguiViewErrTxt", &Local::onGuiViewErrorText},
}};

} // namespace

// Ties every command name to a member function of this object. The stored callables hold the bare
// this pointer, so they must not be called after the object is gone. createDirectSocket calls this
// before it publishes its socket.
void R2velManager::Local::registerCommandHandlers()
{
    const auto bind = [this](LocalHandler handler) {
        return [this, handler](const char* command, const std::uint8_t* body, std::int32_t size,
                               std::vector<std::uint8_t>& reply) { (this->*handler)(command, body, size, reply); };
    };
    for (const NamedHandler& named : kNamedHandlers) {
        registerHandler(named.name, bind(named.handler));
    }
    // All keys share one handler, which tells them apart by the command name. The std::string
    // supplies a terminated name, and its pointer is valid only during the call.
    for (const RemoteKey& key : kRemoteKeys) {
        registerHandler(std::string(key.name).c_str(), bind(&Local::onKeyAction));
    }
}

// Prepares the relayed connection but does not open it: it notes the host, port overrides and
// serial, then sets connectStep and reconnectRequested for the connecting side. The reply is
// "already" when connected, "ng" when no peer address is known and "ok" otherwise.
void R2velManager::Local::onConnectRequest(const char*, const std::uint8_t* body, std::int32_t size,
                                           std::vector<std::uint8_t>& reply)
{
    if (connected.load()) {
        debugPrint("DBT direct connect is through(already connected)\n");
        setReplyText(reply, "already");
        return;
    }
    const ConnectBody request = parseConnectBody(body, size);
    bool peerKnown = false;
    {
        // No log line inside: a log line takes this lock on its way out.
        std::lock_guard lock(stateMutex);
        peerKnown = !peerAddress.empty();
        if (peerKnown) {
            // The tool's own machine is the bridge server unless one is
            // known; the command port stays as it was.
            if (serverAddress.empty()) {
                serverAddress = peerAddress;
            }
            // Taken from serverAddress, not from the peer, so a server known earlier stays the
            // host even if the tool now calls from another address. The overrides stay text until
            // flush parses them.
            requestedHost = r2velAddressText(serverAddress);
            recvPortOverride = request.recvPort;
            logPortOverride = request.logPort;
        }
    }
    if (!peerKnown) {
        debugPrint("DBT direct connect failed(DBT address unknown)\n");
        setReplyText(reply, "ng");
        return;
    }
    requestedSerial = request.serial;
    // Step 2 is only set back to 1, without a reconnect request. A step of 3 gets the request and
    // goes back to 1, while 0 or 1 gets the request and keeps its value.
    const std::int8_t step = connectStep.load();
    if (step != 2) {
        reconnectRequested = true;
    }
    if (step > 1) {
        connectStep.store(1);
    }
    debugPrint("DBT direct connect success : host=%s recport=%s logport=%s serial=%s\n", requestedHost.c_str(),
               request.recvPort.c_str(), request.logPort.c_str(), requestedSerial.c_str());
    setReplyText(reply, "ok");
}

// Only records the wish: 1 in exitRequest means reboot and -1 means shutdown, and the handler
// still returns to give its reply. A later request of either kind replaces the earlier one.
void R2velManager::Local::onRebootRequest(const char*, const std::uint8_t*, std::int32_t,
                                          std::vector<std::uint8_t>& reply)
{
    exitRequest.store(1);
    sendLog("", "Reboot from DBT");
    setReplyText(reply, "ok");
}

void R2velManager::Local::onShutdownRequest(const char*, const std::uint8_t*, std::int32_t,
                                            std::vector<std::uint8_t>& reply)
{
    exitRequest.store(-1);
    sendLog("", "Shutdown from DBT");
    setReplyText(reply, "ok");
}

// Turns a command named after a key into a press and a release queued right behind it. F5 with the
// body "shift" queues press 294 and release 294, both with modifier 1. The reply is left
// untouched.
void R2velManager::Local::onKeyAction(const char* command, const std::uint8_t* body, std::int32_t size,
                                      std::vector<std::uint8_t>&)
{
    const std::string text = bodyText(body, size);
    debugPrint("KeyAction[%s:%s] from DBT\n", command, text.c_str());
    // The match is exact, so "Shift" or an empty body gives no modifier.
    const int modifier = text == "shift" ? kShiftModifier : 0;
    int key = 0;
    for (const RemoteKey& entry : kRemoteKeys) {
        if (entry.name == command) {
            key = entry.code;
            break;
        }
    }
    // The callback is optional; without it the key is only logged.
    if (frameCalls.queueRemoteKeyAction) {
        frameCalls.queueRemoteKeyAction(kKeyPress, key, modifier);
        frameCalls.queueRemoteKeyAction(kKeyRelease, key, modifier);
    }
}

void R2velManager::Local::onTimeScaleRequest(const char*, const std::uint8_t*, std::int32_t,
                                             std::vector<std::uint8_t>& reply)
{
    setReplyText(reply, "ok");
}

} // namespace dravel::fw::debug
