#pragma once
// The bridge's private house: the state of its two paths and the internal
// operations its split sources share (R2velManager.cpp: life, connect and
// update; R2velManager_send.cpp: queues, long messages, log lines;
// R2velManager_receive.cpp: intake, dispatch, acknowledgements;
// R2velManager_sockets.cpp: sockets, handshake and the thread bodies;
// R2velStandardRequests.cpp, R2velConfigTransfer.cpp, R2velGuiInspection.cpp:
// the tool's commands).
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dravel/fw/debug/R2velManager.h"
#include "dravel/fw/thread/Semaphore.h"
#include "purchase/Socket.h"

namespace dravel::fw::debug {

// Candidate command ports of the bridge server, tried in this order.
inline constexpr std::array<std::uint16_t, 13> kServerCommandPorts = {60000, 60002, 60004, 60008, 60100, 60200, 60300,
                                                                      60400, 60500, 60600, 60700, 60800, 60900};
// Direct listening ports, tried in this order before any free port.
inline constexpr std::array<std::uint16_t, 10> kDirectPorts = {61000, 61100, 61200, 61300, 61400,
                                                               61500, 61600, 61700, 61800, 61900};
inline constexpr int kSendQueueSlots = 64;
// The tool sends each part of a long message as the last one is
// acknowledged: a message with no part for this long is abandoned.
inline constexpr std::chrono::seconds kLongMessagePartTimeout{30};
// The platform's fault error: a send that can never succeed.
inline constexpr int kErrorBadAddress = -11026;
inline constexpr int kErrorConnectionReset = -11019;

// Every wait and pause of the bridge is multiplied by this factor (1 in the
// player); tests shorten the handshake's seconds with it.
void setR2velWaitScale(double scale);
// Dotted decimal, IPv6 text, or empty for no address.
std::string r2velAddressText(const tvnsock::Address& address);

struct PendingRequest {
    std::shared_ptr<R2velPacket> packet;
    ReplyHandler onReply;
    std::int32_t acked = 0;
    bool replyOnReceiveThread = false;
};

struct RecvContext {
    std::shared_ptr<R2velPacket> packet;
    std::shared_ptr<R2velPacket> ack;
    std::int32_t state = 0; // 0 received, 1 answered
    std::int32_t resendAck = 0;
};
using RecvList = std::vector<std::shared_ptr<RecvContext>>;

// The intake rules for a command packet: a newer number drops the older
// contexts (relayed: all; direct: only answered ones), a number lower than
// every kept one clears the list, a repeat asks for its acknowledgement
// again instead of running twice.
void takeIntoReceived(RecvList& list, const std::shared_ptr<R2velPacket>& packet, bool direct);

// One path to the tool: relayed (device-id tag) or direct ("#R2VEL-DIRECT#").
struct R2velPath {
    explicit R2velPath(bool isDirect) : direct(isDirect) {}

    const bool direct;
    std::atomic<std::int32_t> nextSequence{1};

    std::mutex sendMutex; // queue and pending list
    std::array<std::shared_ptr<R2velPacket>, kSendQueueSlots> queue;
    std::uint16_t head = 0;
    std::uint16_t tail = 0;
    std::uint16_t count = 0;
    std::vector<std::unique_ptr<PendingRequest>> pendingList;

    std::mutex recvMutex;
    RecvList recvList;

    std::mutex handlerMutex;
    std::map<std::string, CommandHandler, std::less<>> handlers;
    // The one long message being put together on this path, for a
    // registered command, and when its last part came; main thread only.
    LongMessage longRecv;
    std::chrono::steady_clock::time_point longRecvLastPart;

    thread::Semaphore sendSignal;
    std::mutex socketMutex; // serialises creation
    std::thread recvThread;
    std::thread sendThread;

    std::atomic<bool> disconnected{false};
    std::atomic<bool> disconnectReported{false};
};

struct R2velManager::Local {
    explicit Local(bool releaseEnvironment) : directDisabled(releaseEnvironment) {}

    // --- R2velManager.cpp
    void registerHandler(const char* name, const CommandHandler& handler);
    void postTask(const R2velManager::Task& task);
    int startThreads();
    int connect(const char* host, const char* serial);
    void update(float dt);
    void deliverOneReply(R2velPath& path);
    void runTasks();
    void notifyConnected();
    int doTerminate();

    // --- R2velManager_send.cpp
    void sendCommandOn(R2velPath& path, const char* command, const std::uint8_t* body, int size,
                       bool replyOnReceiveThread, const ReplyHandler& onReply);
    void declareDisconnected(R2velPath& path);
    void sendLongMessageDirect(const char* command, const std::uint8_t* data, int size, const ReplyHandler& onComplete);
    void sendNextPart(LongMessage& message, bool first);
    void onPartAcked(LongMessage& message, const char* command, const std::uint8_t* body, std::int32_t size);
    void sendLog(const char* prefix, const char* message);

    // --- R2velManager_receive.cpp
    void processReceived(R2velPath& path);
    void dispatchCommand(R2velPath& path, const char* command, const std::uint8_t* body, std::int32_t size,
                         std::vector<std::uint8_t>& reply);
    // Drops the path's unfinished long message once no part came for
    // kLongMessagePartTimeout.
    static void dropStaleLongMessage(R2velPath& path, std::chrono::steady_clock::time_point now);
    void onAck(R2velPath& path, const std::shared_ptr<R2velPacket>& ack);
    void clearReceived(R2velPath& path);
    void onServerPing(std::vector<std::uint8_t>& reply);

    // --- R2velStandardRequests.cpp: the tool's commands, registered when the
    // direct socket is made; each runs on the main thread with (command,
    // body, size, reply).
    void registerCommandHandlers();
    void onConnectRequest(const char* command, const std::uint8_t* body, std::int32_t size,
                          std::vector<std::uint8_t>& reply);
    void onRebootRequest(const char* command, const std::uint8_t* body, std::int32_t size,
                         std::vector<std::uint8_t>& reply);
    void onShutdownRequest(const char* command, const std::uint8_t* body, std::int32_t size,
                           std::vector<std::uint8_t>& reply);
    void onKeyAction(const char* command, const std::uint8_t* body, std::int32_t size,
                     std::vector<std::uint8_t>& reply);
    void onTimeScaleRequest(const char* command, const std::uint8_t* body, std::int32_t size,
                            std::vector<std::uint8_t>& reply);

    // --- R2velConfigTransfer.cpp
    void onSendConfigRequest(const char* command, const std::uint8_t* body, std::int32_t size,
                             std::vector<std::uint8_t>& reply);
    void onGetConfigRequest(const char* command, const std::uint8_t* body, std::int32_t size,
                            std::vector<std::uint8_t>& reply);
    void onDeleteConfigRequest(const char* command, const std::uint8_t* body, std::int32_t size,
                               std::vector<std::uint8_t>& reply);
    void onConfigSendComplete(const char* command, const std::uint8_t* body, std::int32_t size);

    // --- R2velGuiInspection.cpp
    void onGuiGetInfo(const char* command, const std::uint8_t* body, std::int32_t size,
                      std::vector<std::uint8_t>& reply);
    void onGuiShowHide(const char* command, const std::uint8_t* body, std::int32_t size,
                       std::vector<std::uint8_t>& reply);
    void onGuiShowHideDetail(const char* command, const std::uint8_t* body, std::int32_t size,
                             std::vector<std::uint8_t>& reply);
    void onGuiViewWire(const char* command, const std::uint8_t* body, std::int32_t size,
                       std::vector<std::uint8_t>& reply);
    void onGuiGetErrorText(const char* command, const std::uint8_t* body, std::int32_t size,
                           std::vector<std::uint8_t>& reply);
    void onGuiViewErrorText(const char* command, const std::uint8_t* body, std::int32_t size,
                            std::vector<std::uint8_t>& reply);
    void onGuiListSendComplete(const char* command, const std::uint8_t* body, std::int32_t size);
    // The long answer `command` as a task of the next update.
    void postGuiText(const char* command, std::string text);

    // --- R2velManager_sockets.cpp
    void createSocket();
    void createDirectSocket();
    void flush();
    int sendPacket(R2velPath& path, const R2velPacket& packet);
    // One datagram of the path within `waitMs`: a command packet, or null
    // when nothing came, the datagram was dropped or it was an
    // acknowledgement (handed to onAck).
    std::shared_ptr<R2velPacket> receiveCommand(R2velPath& path, std::uint32_t waitMs, tvnsock::Address& source,
                                                std::uint16_t& sourcePort);
    void runRecv();
    void runRecvDirect();
    void runSend(R2velPath& path);
    std::shared_ptr<tvnsock::Socket> socketOf(const R2velPath& path) const;

    const bool directDisabled;
    std::atomic<std::int8_t> connectStep{0};
    std::int8_t directStep = 0;
    std::int8_t terminateStep = 0;
    float pingTimer = 0.0f;

    std::atomic<bool> connected{false};
    std::atomic<bool> directReady{false};
    std::atomic<bool> handshakeDone{false};
    std::atomic<bool> directReceiverStarted{false};
    std::atomic<bool> handshaking{false};
    std::atomic<bool> stopRequested{false};
    std::atomic<std::int32_t> logCounter{0};
    std::int32_t pingAckCount = 0;
    std::int32_t serverPingCount = 0;

    // Written by one thread and read by others: the addresses, the host and
    // the sockets under stateMutex, the ports as atomics.
    mutable std::mutex stateMutex;
    std::shared_ptr<tvnsock::Socket> socket;
    std::shared_ptr<tvnsock::Socket> socket_direct;
    tvnsock::Address serverAddress;
    tvnsock::Address peerAddress;
    std::string hostName;
    // The host resolved to an address off this machine: the relayed path
    // stays idle until connect names another host.
    bool hostRefused = false;
    // Set by the tool's connect request; read by the handshake.
    std::string recvPortOverride;
    std::string logPortOverride;
    std::atomic<std::uint16_t> commandPort{0};
    std::atomic<std::uint16_t> logPort{0};
    std::atomic<std::uint16_t> localPort{0};
    std::atomic<std::uint16_t> localPort_direct{0};
    std::atomic<std::uint16_t> peerPort{0};

    // Main thread only.
    bool reconnectRequested = false;
    std::string requestedHost;
    std::string requestedSerial;
    // The handshake's candidates; tests point them at ports they own.
    std::vector<std::uint16_t> serverPorts{kServerCommandPorts.begin(), kServerCommandPorts.end()};

    R2velPath relayed{false};
    R2velPath direct{true};

    std::mutex listenerMutex;
    std::vector<std::function<void(const char*, const char*, std::uint16_t)>> listeners;

    std::mutex longSendMutex_direct;
    std::list<LongMessage> longSendList_direct;

    std::mutex taskMutex;
    std::deque<R2velManager::Task> taskQueue;

    std::atomic<std::int32_t> exitRequest{0};
    // Read by the commands on the main thread.
    R2velManager::FrameCalls frameCalls;
};

} // namespace dravel::fw::debug
