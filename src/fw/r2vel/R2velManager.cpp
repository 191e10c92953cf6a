// The bridge's life on the main thread: the root frame's instance, the
// direct path's start, the resumable connect, the per-frame update and the
// two-pass stop.
#include "fw/r2vel/R2velManager_local.h"

#include <chrono>

#include "dravel/fw/net/AddressText.h"
#include "dravel/fw/platform/ConsoleSink.h"
#include "dravel/fw/platform/ThreadName.h"
#include "dravel/fw/time/ScopeTimer.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::debug {
namespace {

// Made and released on the main thread; read by every thread that logs.
std::atomic<R2velManager*> g_r2velInstance{nullptr};
// Log lines on their way into the bridge: the release waits for them, so
// no thread is left inside a bridge that is gone.
std::atomic<int> g_r2velLinesInFlight{0};

// The console sink's bridge: every log line of every thread.
void forwardLogLine(const char* prefix, const char* message)
{
    // Counted before the pointer is read. In the other order releaseInstance could see no line in
    // flight and delete the bridge between the read and sendLog.
    g_r2velLinesInFlight.fetch_add(1);
    if (R2velManager* bridge = g_r2velInstance.load()) {
        bridge->sendLog(prefix, message);
    }
    g_r2velLinesInFlight.fetch_sub(1);
}

// The usual way is 0, 2, 3, 4, 5, 99; a reconnect enters at 1 and goes on with 2. kConnectFinish
// must stay one above kConnectWaitAnnounced, because the reply to "_connected" moves the step by
// adding 1.
enum ConnectStep : std::int8_t {
    kConnectStart = 0,
    kConnectReconnect = 1,
    kConnectWaitHandshake = 2,
    kConnectAnnounce = 3,
    kConnectWaitAnnounced = 4,
    kConnectFinish = 5,
    kConnectDone = 99,
};

// Does nothing while the thread object still holds a thread, so steps that are repeated start no
// second one. name is kept as a pointer and must live until the new thread has used it; body is
// copied.
template <class Body>
void startBridgeThread(std::thread& thread, const char* name, Body body)
{
    if (!thread.joinable()) {
        thread = std::thread([name, body] {
            platform::setThreadName(name);
            body();
        });
    }
}

void joinBridgeThread(std::thread& thread, const char* label)
{
    // A thread that was never started or is already joined is skipped, so doTerminate can be
    // called again.
    if (thread.joinable()) {
        const time::ScopeTimer timer(label, 1000.0, 200.0);
        thread.join();
    }
}

} // namespace

// Test and store are separate steps, so two threads must not call this at once. Once an instance
// exists, releaseEnvironment has no effect.
R2velManager& R2velManager::createInstance(bool releaseEnvironment)
{
    if (g_r2velInstance.load() == nullptr) {
        // Stored before the sink gets its bridge, so the first forwarded line already finds the
        // instance.
        g_r2velInstance.store(new R2velManager(releaseEnvironment));
        platform::setLogBridge(&forwardLogLine);
    }
    return *g_r2velInstance.load();
}

R2velManager* R2velManager::getInstance()
{
    return g_r2velInstance.load();
}

void R2velManager::releaseInstance()
{
    // The sink stops calling before the bridge goes.
    platform::setLogBridge(nullptr);
    // Cleared before the wait: lines that arrive from now on find no bridge, and the loop waits
    // just for those that may have read the old pointer. Pointers from getInstance are invalid
    // afterwards.
    R2velManager* bridge = g_r2velInstance.exchange(nullptr);
    while (g_r2velLinesInFlight.load() != 0) {
        std::this_thread::yield();
    }
    delete bridge;
}

R2velManager::R2velManager(bool releaseEnvironment) : local_(std::make_unique<Local>(releaseEnvironment))
{
    setDeviceId("hogehoge");
}

R2velManager::~R2velManager()
{
    // Threads still running (doTerminate never finished) must not outlive
    // the state they use.
    if (local_->terminateStep == 0) {
        local_->doTerminate();
    }
    local_->doTerminate();
    // Destroyed after the joins, when no bridge thread is left to use the signals.
    local_->relayed.sendSignal.destroy();
    local_->direct.sendSignal.destroy();
}

int R2velManager::startThreads()
{
    return local_->startThreads();
}
int R2velManager::connect(const char* host, const char* serial)
{
    return local_->connect(host, serial);
}
void R2velManager::update(float dt)
{
    local_->update(dt);
}
void R2velManager::registerHandler(const char* name, const CommandHandler& handler)
{
    local_->registerHandler(name, handler);
}
void R2velManager::sendCommand(const char* command, const std::uint8_t* body, int size, bool replyOnReceiveThread,
                               const ReplyHandler& onReply)
{
    local_->sendCommandOn(local_->relayed, command, body, size, replyOnReceiveThread, onReply);
}
void R2velManager::sendCommandDirect(const char* command, const std::uint8_t* body, int size, bool replyOnReceiveThread,
                                     const ReplyHandler& onReply)
{
    local_->sendCommandOn(local_->direct, command, body, size, replyOnReceiveThread, onReply);
}
void R2velManager::sendLongMessageDirect(const char* command, const std::uint8_t* data, int size,
                                         const ReplyHandler& onComplete)
{
    local_->sendLongMessageDirect(command, data, size, onComplete);
}
void R2velManager::postTask(const Task& task)
{
    local_->postTask(task);
}
void R2velManager::sendLog(const char* prefix, const char* message)
{
    local_->sendLog(prefix, message);
}
int R2velManager::doTerminate()
{
    return local_->doTerminate();
}
void R2velManager::setExitRequest(std::int32_t request)
{
    local_->exitRequest.store(request);
}
// Reads and clears in one atomic step, so a request is taken once. 0 means none, and of several
// requests set in between, the last one counts.
std::int32_t R2velManager::takeExitRequest()
{
    return local_->exitRequest.exchange(0);
}
std::uint16_t R2velManager::localPort_direct() const
{
    return local_->localPort_direct.load();
}
void R2velManager::setFrameCalls(FrameCalls calls)
{
    local_->frameCalls = std::move(calls);
}

void R2velManager::Local::registerHandler(const char* name, const CommandHandler& handler)
{
    // Handlers go to the direct path alone. try_emplace keeps the first handler of a name, and a
    // later one for the same name is ignored.
    std::lock_guard lock(direct.handlerMutex);
    direct.handlers.try_emplace(name, handler);
}

void R2velManager::Local::postTask(const R2velManager::Task& task)
{
    std::lock_guard lock(taskMutex);
    taskQueue.push_back(task);
}

// To be called again until it returns 1. The first call starts the receiver, later ones return 0
// until it reports that it has started, and then the sender starts. With the direct path disabled
// it returns 1 and starts nothing.
int R2velManager::Local::startThreads()
{
    if (directDisabled) {
        return 1;
    }
    if (directStep == 0) {
        startBridgeThread(direct.recvThread, "dravel.r2vel.recv.direct", [this] { runRecvDirect(); });
        directStep = 1;
        return 0;
    }
    if (!directReceiverStarted.load()) {
        return 0;
    }
    startBridgeThread(direct.sendThread, "dravel.r2vel.send.direct", [this] { runSend(direct); });
    // From here on update handles the direct path's packets and replies.
    directReady.store(true);
    return 1;
}

// Takes one step per call and never waits, so the caller repeats it until it returns 1. An empty
// host returns 1 at once, so 1 means that nothing is left to do, not that a connection stands.
// Calls after the finished one return 0.
int R2velManager::Local::connect(const char* host, const char* serial)
{
    if (host == nullptr || *host == '\0') {
        return 1;
    }
    switch (connectStep.load()) {
    case kConnectStart: {
        debugPrint("[r2vel] try connect server hostname %s\n", host);
        {
            std::lock_guard lock(stateMutex);
            hostName = host;
            hostRefused = false;
        }
        if (serial != nullptr) {
            setDeviceId(serial);
        }
        // Cleared before the receive thread starts; clearing later could wipe out a handshake it
        // had already finished.
        handshakeDone.store(false);
        handshaking.store(false);
        startBridgeThread(relayed.recvThread, "dravel.r2vel.recv", [this] { runRecv(); });
        connectStep.store(kConnectWaitHandshake);
        return 0;
    }
    // Works from requestedHost and requestedSerial, not from the arguments. An empty one keeps the
    // value in force.
    case kConnectReconnect:
        if (!requestedHost.empty()) {
            debugPrint("[r2vel] try reconnect server hostname %s\n", requestedHost.c_str());
            std::lock_guard lock(stateMutex);
            hostName = requestedHost;
            hostRefused = false;
        }
        if (!requestedSerial.empty()) {
            setDeviceId(requestedSerial.c_str());
        }
        handshakeDone.store(false);
        handshaking.store(false);
        connectStep.store(kConnectWaitHandshake);
        return 0;
    case kConnectWaitHandshake:
        if (handshakeDone.load()) {
            // On a reconnect a send thread that still runs is kept, and try_emplace likewise keeps
            // the ping handler already there.
            startBridgeThread(relayed.sendThread, "dravel.r2vel.send", [this] { runSend(relayed); });
            {
                std::lock_guard lock(relayed.handlerMutex);
                relayed.handlers.try_emplace(
                    "_ping", [this](const char*, const std::uint8_t*, std::int32_t, std::vector<std::uint8_t>& reply) {
                        onServerPing(reply);
                    });
            }
            // Set after the handler is in place, since update begins to process the relayed path's
            // packets once this is true.
            connected.store(true);
            connectStep.store(kConnectAnnounce);
        }
        return 0;
    case kConnectAnnounce:
        debugPrint("[r2vel] connected.\n");
        // The step moves on before the send, because the reply's handler adds 1 to whatever step
        // it finds: 4 becomes 5. That reply is delivered by deliverOneReply, so update must keep
        // running while connect waits.
        connectStep.store(kConnectWaitAnnounced);
        sendCommandOn(relayed, "_connected", nullptr, 0, false,
                      [this](const char*, const std::uint8_t*, std::int32_t) { connectStep.fetch_add(1); });
        return 0;
    case kConnectFinish:
        connectStep.store(kConnectDone);
        notifyConnected();
        return 1;
    default:
        return 0;
    }
}

// The per-frame work on the main thread: posted tasks, stale long messages, the direct path, a
// pending reconnect and last the relayed path. Each path delivers at most one reply per call, so
// several waiting replies spread over as many frames.
void R2velManager::Local::update(float dt)
{
    runTasks();
    const auto now = std::chrono::steady_clock::now();
    dropStaleLongMessage(direct, now);
    dropStaleLongMessage(relayed, now);
    if (directReady.load()) {
        processReceived(direct);
        deliverOneReply(direct);
    }
    // An overflow switches its path off, so each report stands outside its
    // path's guard: inside it, it could never be reached.
    if (direct.disconnected.load() && !direct.disconnectReported.exchange(true)) {
        debugPrint("[r2vel](direct) disconnected\n");
    }
    // Carries the connect one step further each frame until it returns non-zero.
    if (reconnectRequested && connect(requestedHost.c_str(), requestedSerial.c_str()) != 0) {
        reconnectRequested = false;
    }
    if (relayed.disconnected.load() && !relayed.disconnectReported.exchange(true)) {
        debugPrint("[r2vel] disconnected\n");
    }
    // Returning any earlier would hold up the direct path and the reconnect too, although neither
    // needs the relayed connection.
    if (!connected.load()) {
        return;
    }
    processReceived(relayed);
    pingTimer += dt;
    // The timer restarts at 0 and drops the excess: with a dt of 0.4 it passes 1.0 at 1.2, so a
    // ping goes out on each third update.
    if (pingTimer > 1.0f) {
        sendCommandOn(relayed, "_ping", nullptr, 0, false,
                      [this](const char*, const std::uint8_t*, std::int32_t) { ++pingAckCount; });
        pingTimer = 0.0f;
    }
    deliverOneReply(relayed);
}

// Picks the first answered request in list order, passing over those whose reply belongs to the
// receive thread. A request without a handler is just removed.
void R2velManager::Local::deliverOneReply(R2velPath& path)
{
    std::unique_ptr<PendingRequest> ready;
    {
        std::lock_guard lock(path.sendMutex);
        for (auto it = path.pendingList.begin(); it != path.pendingList.end(); ++it) {
            if ((*it)->acked != 0 && !(*it)->replyOnReceiveThread) {
                // Taken off the list under the lock but called after it is released, so the
                // handler can use the path again without waiting for itself.
                ready = std::move(*it);
                path.pendingList.erase(it);
                break;
            }
        }
    }
    if (ready && ready->onReply) {
        const R2velPacket& ack = *ready->packet;
        const std::string command(ack.commandName());
        // The texts belong to the request, which is freed when this method returns; a handler that
        // needs them later must copy them.
        ready->onReply(command.c_str(), ack.body, static_cast<std::int32_t>(ack.bodySize()));
    }
}

void R2velManager::Local::runTasks()
{
    std::deque<R2velManager::Task> tasks;
    {
        std::lock_guard lock(taskMutex);
        // The swap lets the tasks run without the lock, so a task may post another. That one lands
        // in the emptied queue and waits for the next update, which keeps this loop finite.
        tasks.swap(taskQueue);
    }
    for (const R2velManager::Task& task : tasks) {
        task();
    }
}

void R2velManager::Local::notifyConnected()
{
    std::string host;
    std::string server;
    {
        // Copied under stateMutex, which is released before the listeners run. The pointers they
        // get last only for the call.
        std::lock_guard lock(stateMutex);
        host = hostName;
        server = r2velAddressText(serverAddress);
    }
    std::lock_guard lock(listenerMutex);
    for (const auto& listener : listeners) {
        listener(host.c_str(), server.c_str(), localPort.load());
    }
}

// The first call raises the stop request and returns 0 at once, which gives the threads time to
// end. The next call blocks until they are joined and returns 1.
int R2velManager::Local::doTerminate()
{
    if (terminateStep == 0) {
        stopRequested.store(true);
        terminateStep = 1;
        return 0;
    }
    joinBridgeThread(relayed.recvThread, "<R2velManager::doTerminate.recvThread.join> %g ms");
    joinBridgeThread(direct.recvThread, "<R2velManager::doTerminate.recvThread_direct.join> %g ms");
    // Each send signal is closed after both receive threads are gone and before its own sender is
    // joined.
    relayed.sendSignal.close();
    joinBridgeThread(relayed.sendThread, "<R2velManager::doTerminate.sendThread.join> %g ms");
    direct.sendSignal.close();
    joinBridgeThread(direct.sendThread, "<R2velManager::doTerminate.sendThread_direct.join> %g ms");
    return 1;
}

// An address of any other family gives an empty text.
std::string r2velAddressText(const tvnsock::Address& address)
{
    switch (address.family) {
    case tvnsock::Address::kFamilyIpv4:
        return net::ipv4ToString(address.address.data());
    case tvnsock::Address::kFamilyIpv6:
        return net::ipv6ToString(address.address.data());
    default:
        return {};
    }
}

} // namespace dravel::fw::debug
