#pragma once
// The player's end of the remote debug bridge to the desktop debug tool, over
// UDP on the loopback interface only. Two paths:
// - relayed: a handshake finds a bridge server on the configured host (which
//   must resolve to 127.0.0.1 or ::1), then the player announces itself,
//   pings once a second, answers the server's pings and forwards every log
//   line to the server's log port;
// - direct: the player listens on the first free port of 61000...61900 and
//   the tool sends it commands there.
// Commands run on the main thread in update(); long replies go out in parts.
// Sockets and threads are started by the standby sub-frame (startThreads,
// connect) and stopped in two passes by the root frame (doTerminate).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "dravel/fw/debug/R2velPacket.h"

namespace dravel::fw::debug {

// Command text, body bytes, body size, reply to fill.
using CommandHandler = std::function<void(const char*, const std::uint8_t*, std::int32_t, std::vector<std::uint8_t>&)>;

class R2velManager {
public:
    using Packet = R2velPacket;
    using Task = std::function<void()>;

    // The root frame's bridge: made in the first start-up step, which also
    // hands its sendLog to the console sink; released in the shutdown steps
    // after doTerminate has joined its threads.
    static R2velManager& createInstance(bool releaseEnvironment);
    static R2velManager* getInstance();
    static void releaseInstance();

    // With `releaseEnvironment` the direct path never starts.
    explicit R2velManager(bool releaseEnvironment);
    ~R2velManager();
    R2velManager(const R2velManager&) = delete;
    R2velManager& operator=(const R2velManager&) = delete;

    // Called every frame until non-zero: starts the direct receive thread,
    // then, once it has its socket, the direct send thread.
    int startThreads();
    // One step of the resumable connect to the bridge server; 1 when
    // finished or when `host` is null or empty.
    int connect(const char* host, const char* serial);
    // Per-frame work on the main thread: tasks, received commands, replies,
    // pings, reconnects.
    void update(float dt);
    // Registers a direct command handler; a name already present keeps its.
    void registerHandler(const char* name, const CommandHandler& handler);
    void sendCommand(const char* command, const std::uint8_t* body, int size, bool replyOnReceiveThread,
                     const ReplyHandler& onReply);
    void sendCommandDirect(const char* command, const std::uint8_t* body, int size, bool replyOnReceiveThread,
                           const ReplyHandler& onReply);
    // Data of any length to the tool on the direct path; `onComplete` runs
    // on the main thread with the acknowledgement of the last part.
    void sendLongMessageDirect(const char* command, const std::uint8_t* data, int size, const ReplyHandler& onComplete);
    // Work for the main thread at the start of the next update; any thread.
    void postTask(const Task& task);
    // One log line to the server's log port; any thread. Nothing before the
    // handshake has found the log port.
    void sendLog(const char* prefix, const char* message);
    // 0 on the first call (stop flag set), 1 once every thread is joined.
    int doTerminate();

    // 0 none, 1 reboot, -1 shutdown; taken (and cleared) by the root frame
    // after each update.
    void setExitRequest(std::int32_t request);
    std::int32_t takeExitRequest();
    // The direct path's listening port; 0 while it is off.
    std::uint16_t localPort_direct() const;

    // What the tool's commands ask of the engine's root frame, which hands
    // them in when it makes the bridge: a remote key (action, key,
    // modifiers) and the note that the configuration was read again. Unset,
    // the commands are answered all the same. Main thread.
    struct FrameCalls {
        std::function<void(int action, int key, int modifiers)> queueRemoteKeyAction;
        std::function<void()> configReloaded;
    };
    void setFrameCalls(FrameCalls calls);

    // The bridge's private house (R2velManager_local.h), shared by its split
    // sources and read by its tests.
    struct Local;
    Local& local() { return *local_; }

private:
    std::unique_ptr<Local> local_;
};

} // namespace dravel::fw::debug
