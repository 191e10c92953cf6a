// The bridge's sockets and threads. Both sockets bind the loopback address
// only: the direct one 127.0.0.1, the relayed one 127.0.0.1 or ::1 by the
// server's family, and a server host that resolves off this machine is
// refused. Otherwise any host could replace the configuration, press keys or
// shut the player down.
#include "fw/r2vel/R2velManager_local.h"

#include <cmath>

#include "dravel/fw/time/ThreadUtil.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::debug {
namespace {

std::atomic<double> g_r2velWaitScale{1.0};

// Longest single wait for a datagram on each path. It also bounds how late a receiving thread
// notices a stop, which is tested only between waits.
constexpr std::uint32_t kRelayedWaitMs = 1000;
constexpr std::uint32_t kDirectWaitMs = 300;
constexpr std::uint32_t kFailurePauseMs = 100;
constexpr std::uint32_t kHandshakeAnswerMs = 100;
constexpr std::uint32_t kHandshakeWaitErrorPauseMs = 1000;
constexpr std::uint32_t kHandshakeRoundPauseMs = 1000;
constexpr std::uint32_t kSendRetryMs = 20;

std::uint32_t scaledBridgeWait(std::uint32_t milliseconds)
{
    return static_cast<std::uint32_t>(std::lround(milliseconds * g_r2velWaitScale.load(std::memory_order_relaxed)));
}

void pauseBridge(std::uint32_t milliseconds)
{
    time::ThreadUtil::sleepMilliseconds(scaledBridgeWait(milliseconds));
}

bool isLoopbackAddress(const tvnsock::Address& address)
{
    if (address.family == tvnsock::Address::kFamilyIpv4) {
        return address.address[0] == 127;
    }
    return address == tvnsock::Address::ipv6Loopback();
}

} // namespace

void setR2velWaitScale(double scale)
{
    g_r2velWaitScale.store(scale);
}

// Hands out a shared pointer, so the object outlives a reset by runRecvDirect while the caller
// uses it without stateMutex. It may still have been closed meanwhile.
std::shared_ptr<tvnsock::Socket> R2velManager::Local::socketOf(const R2velPath& path) const
{
    std::lock_guard lock(stateMutex);
    return path.direct ? socket_direct : socket;
}

// Makes the relayed socket once a host is named and not refused, otherwise does nothing. The
// receiving and the sending thread both call it repeatedly; a failure leaves socket empty, so the
// next call tries again.
void R2velManager::Local::createSocket()
{
    std::string host;
    tvnsock::Address address;
    {
        std::lock_guard lock(stateMutex);
        if (socket || hostName.empty() || hostRefused) {
            return;
        }
        host = hostName;
        address = serverAddress;
    }
    // socketMutex comes before stateMutex here, in createDirectSocket and in runRecvDirect. Taking
    // them the other way round could deadlock.
    std::lock_guard creating(relayed.socketMutex);
    // The other thread of the path may have made it while this one waited.
    if (socketOf(relayed)) {
        return;
    }
    if (address.empty()) {
        if (tvnsock::chooseHostAddress(host, address) < 0) {
            debugPrint("[r2vel] gethostbyname_l error\n");
            return;
        }
        const std::string text = r2velAddressText(address);
        if (!isLoopbackAddress(address)) {
            debugPrint("[r2vel] non-loopback host refused %s\n", text.c_str());
            std::lock_guard lock(stateMutex);
            hostRefused = true;
            return;
        }
        debugPrint("[r2vel] getHostByName %s\n", text.c_str());
        std::lock_guard lock(stateMutex);
        serverAddress = address;
    }
    const bool ipv6 = address.family == tvnsock::Address::kFamilyIpv6;
    auto made = tvnsock::Socket::create(ipv6 ? tvnsock::Socket::kFlagIpv6 : 0);
    if (!made || !made->isOpen()) {
        debugPrint("[r2vel] createsocket_l error\n");
        return;
    }
    const tvnsock::Address local = ipv6 ? tvnsock::Address::ipv6Loopback() : tvnsock::Address::ipv4Loopback();
    if (const int result = made->bind(local, 0); result != 0) {
        debugPrint("[r2vel] bind_l error %d\n", result);
        return;
    }
    tvnsock::Address bound;
    std::uint16_t port = 0;
    if (const int result = made->getLocalAddress(bound, port); result != 0) {
        debugPrint("[r2vel] getsockname_l error %d\n", result);
        return;
    }
    // Stored before the socket is published, so a thread that finds the socket also finds its
    // port.
    localPort.store(port);
    {
        std::lock_guard lock(stateMutex);
        socket = std::move(made);
    }
    debugPrint("[r2vel] socket ok port=%d\n", port);
}

// Makes the direct socket if there is none. The first test avoids socketMutex on the usual call,
// since runSend comes here before every direct send attempt; the second catches a socket made by
// another thread while this one waited.
void R2velManager::Local::createDirectSocket()
{
    if (socketOf(direct)) {
        return;
    }
    std::lock_guard creating(direct.socketMutex);
    if (socketOf(direct)) {
        return;
    }
    auto made = tvnsock::Socket::create(0);
    if (!made || !made->isOpen()) {
        debugPrint("[r2vel](direct) createsocket_l error\n");
        return;
    }
    const tvnsock::Address loopback = tvnsock::Address::ipv4Loopback();
    bool bound = false;
    // The first port in list order that can be bound wins. Only when all of them fail does the
    // system choose one, through port 0.
    for (const std::uint16_t port : kDirectPorts) {
        if (made->bind(loopback, port) == 0) {
            bound = true;
            break;
        }
    }
    if (!bound) {
        if (const int result = made->bind(loopback, 0); result != 0) {
            made->close();
            debugPrint("[r2vel](direct) bind_l error %d\n", result);
            return;
        }
    }
    // Done before the socket is published, so no command can arrive through it ahead of its
    // handler. A retry after a failure below registers the same names again.
    registerCommandHandlers();
    tvnsock::Address own;
    std::uint16_t port = 0;
    if (const int result = made->getLocalAddress(own, port); result != 0) {
        made->close();
        debugPrint("[r2vel](direct) getsockname_l error %d\n", result);
        return;
    }
    {
        std::lock_guard lock(stateMutex);
        socket_direct = std::move(made);
    }
    localPort_direct.store(port);
    debugPrint("[r2vel](direct) socket ok port=%d\n", port);
}

// Sends one packet to the current far end of the path. A positive result tells runSend to move on,
// so a packet of impossible size returns 1 and is dropped instead of being retried forever.
int R2velManager::Local::sendPacket(R2velPath& path, const R2velPacket& packet)
{
    const std::size_t size = packet.datagramSize();
    if (size == 0 || size > sizeof(R2velPacket)) {
        assertionFailed(__FILE__, __LINE__, nullptr, "size > 0 && size <= sizeof(Packet)");
        return 1;
    }
    std::shared_ptr<tvnsock::Socket> target;
    tvnsock::Address address;
    std::uint16_t port = 0;
    {
        // runRecvDirect changes peerAddress and peerPort together under this lock, so a direct
        // packet never goes to the new address with the old port. The send itself happens after
        // unlocking.
        std::lock_guard lock(stateMutex);
        target = path.direct ? socket_direct : socket;
        address = path.direct ? peerAddress : serverAddress;
        port = path.direct ? peerPort.load() : commandPort.load();
    }
    if (!target) {
        return tvnsock::kErrorClosedOrEmpty;
    }
    return target->sendTo(&packet, size, address, port);
}

// Finds the bridge server: sends an empty _flush packet to one candidate port after another until
// an ack with the same sequence number comes back, then adopts the sender as server. Returns only
// on success or stop, so runRecv stays here for as long as nobody answers.
void R2velManager::Local::flush()
{
    while (!stopRequested.load()) {
        // A host that failed to resolve is tried again each round; a refused
        // one keeps the path idle until connect names another.
        createSocket();
        bool refused = false;
        {
            std::lock_guard lock(stateMutex);
            refused = hostRefused;
        }
        if (refused) {
            pauseBridge(kHandshakeRoundPauseMs);
            continue;
        }
        // A new number for each outer pass, so a late ack to an earlier pass is not taken for this
        // one.
        const auto sequence = relayed.nextSequence.fetch_add(1);
        const R2velPacket request("_flush", sequence, nullptr, 0, false);
        R2velPacket answer;
        tvnsock::Address destination;
        std::vector<std::uint16_t> ports = serverPorts;
        std::string logOverride;
        {
            std::lock_guard lock(stateMutex);
            destination = serverAddress;
            // A usable override replaces the whole list: 8000 leaves only port 8000 to try, while
            // 0 or 70000 keeps serverPorts.
            if (const std::int32_t port = StringUtil::parseInt(recvPortOverride); port > 0 && port <= 0xffff) {
                ports.assign(1, static_cast<std::uint16_t>(port));
            }
            logOverride = logPortOverride;
        }
        debugPrint("r2vel send to addr=%s\n", r2velAddressText(destination).c_str());
        handshaking.store(true);
        // Clearing handshaking from another thread ends this loop, and the outer one then starts
        // again with the address and overrides of that moment.
        while (handshaking.load() && !stopRequested.load()) {
            for (const std::uint16_t port : ports) {
                if (stopRequested.load() || !handshaking.load()) {
                    break;
                }
                const std::shared_ptr<tvnsock::Socket> target = socketOf(relayed);
                const int sent = target ? target->sendTo(&request, R2velPacket::kHeaderSize, destination, port)
                                        : tvnsock::kErrorClosedOrEmpty;
                // Also covers a missing socket, whose error code is negative, so target is not
                // null below this point.
                if (sent < 0) {
                    debugPrint("[r2vel] sendto_l error %d\n", sent);
                    pauseBridge(kFailurePauseMs);
                    continue;
                }
                const int ready = target->waitReadable(scaledBridgeWait(kHandshakeAnswerMs));
                if (ready == tvnsock::kErrorTimedOut) {
                    continue;
                }
                if (ready != 0) {
                    debugPrint("[r2vel] waitRecv_l error %d\n", ready);
                    pauseBridge(kHandshakeWaitErrorPauseMs);
                    continue;
                }
                tvnsock::Address source;
                std::uint16_t sourcePort = 0;
                const int received = target->receiveFrom(&answer, sizeof answer, source, sourcePort);
                // The size is tested first because answer keeps the bytes of earlier datagrams.
                // The source port is not compared with the one just tried, so a slow answer from
                // the previous port still counts; hence sourcePort, not port, is stored.
                if (received >= static_cast<int>(R2velPacket::kHeaderSize) && answer.hasDeviceTag() && answer.isAck() &&
                    answer.sequence() == request.sequence()) {
                    // Without a valid override the log port is the one after the command port: an
                    // ack from 5000 gives 5001.
                    const std::int32_t overridden = StringUtil::parseInt(logOverride);
                    const auto log = static_cast<std::uint16_t>(
                        overridden > 0 && overridden <= 0xffff ? overridden : sourcePort + 1);
                    {
                        std::lock_guard lock(stateMutex);
                        serverAddress = source;
                    }
                    commandPort.store(sourcePort);
                    // Stored last with release, so a thread that loads logPort with acquire also
                    // sees the new address and command port.
                    logPort.store(log, std::memory_order_release);
                    debugPrint("[r2vel] flush ok addr=%s port=%d logport=%d\n", r2velAddressText(source).c_str(),
                               sourcePort, log);
                    pauseBridge(kFailurePauseMs);
                    clearReceived(relayed);
                    return;
                }
                if (received != kErrorConnectionReset) {
                    debugPrint("[r2vel] recvfrom_l error %d\n", received);
                }
            }
            if (handshaking.load() && !stopRequested.load()) {
                pauseBridge(kHandshakeRoundPauseMs);
            }
        }
    }
    clearReceived(relayed);
}

// Waits for one datagram and returns it only if it is a whole command with the path's own tag.
// Timeouts, errors, stray datagrams and acks, which go to onAck here, all give null, and the
// callers just loop. source and sourcePort mean something only together with a packet.
std::shared_ptr<R2velPacket> R2velManager::Local::receiveCommand(R2velPath& path, std::uint32_t waitMs,
                                                                 tvnsock::Address& source, std::uint16_t& sourcePort)
{
    const std::shared_ptr<tvnsock::Socket> target = socketOf(path);
    if (!target || target->waitReadable(scaledBridgeWait(waitMs)) != 0) {
        // A stop is noticed within one wait, without a pause behind it.
        if (!stopRequested.load()) {
            pauseBridge(kFailurePauseMs);
        }
        return nullptr;
    }
    auto packet = std::make_shared<R2velPacket>();
    const int received = target->receiveFrom(packet.get(), sizeof(R2velPacket), source, sourcePort);
    if (received < 1) {
        pauseBridge(kFailurePauseMs);
        return nullptr;
    }
    const bool tagged = path.direct ? packet->hasDirectTag() : packet->hasDeviceTag();
    if (!isWholePacket(*packet, static_cast<std::size_t>(received)) || !tagged) {
        return nullptr;
    }
    if (packet->isAck()) {
        onAck(path, packet);
        return nullptr;
    }
    return packet;
}

// Thread body of the relayed path. It alternates between the handshake and receiving: clearing
// handshakeDone from elsewhere sends it back to flush.
void R2velManager::Local::runRecv()
{
    createSocket();
    while (!stopRequested.load()) {
        flush();
        if (stopRequested.load()) {
            break;
        }
        handshakeDone.store(true);
        while (handshakeDone.load() && !stopRequested.load()) {
            createSocket();
            tvnsock::Address source;
            std::uint16_t sourcePort = 0;
            const std::shared_ptr<R2velPacket> packet = receiveCommand(relayed, kRelayedWaitMs, source, sourcePort);
            if (!packet) {
                continue;
            }
            std::lock_guard lock(relayed.recvMutex);
            takeIntoReceived(relayed.recvList, packet, false);
        }
    }
}

void R2velManager::Local::runRecvDirect()
{
    {
        std::lock_guard creating(direct.socketMutex);
        std::lock_guard lock(stateMutex);
        if (socket_direct) {
            // Closed before a new one is made, so that the port it held can be bound again.
            socket_direct->close();
            socket_direct.reset();
        }
        localPort_direct.store(0);
    }
    clearReceived(direct);
    createDirectSocket();
    directReceiverStarted.store(true);
    while (!stopRequested.load()) {
        createDirectSocket();
        tvnsock::Address source;
        std::uint16_t sourcePort = 0;
        const std::shared_ptr<R2velPacket> packet = receiveCommand(direct, kDirectWaitMs, source, sourcePort);
        if (!packet) {
            continue;
        }
        // The latest sender of a command becomes the peer that sendPacket addresses. Acks do not
        // get this far, so they never change it.
        bool newSource = false;
        {
            std::lock_guard lock(stateMutex);
            newSource = !(source == peerAddress) || sourcePort != peerPort.load();
            peerAddress = source;
            peerPort.store(sourcePort);
        }
        std::lock_guard lock(direct.recvMutex);
        if (newSource) {
            // A tool at a new address starts over: its old commands and the
            // relayed connection belong to the previous one.
            connected.store(false);
            // Lowers the step to 1 only if it is above 1, so 3 becomes 1 while 0 and 1 stay. A
            // failed exchange reloads step, and the test then runs on the fresh value.
            std::int8_t step = connectStep.load();
            while (step > 1 && !connectStep.compare_exchange_weak(step, 1)) {
            }
            // Cleared under the same lock and before the packet is added, so the first command of
            // the new tool survives.
            direct.recvList.clear();
        }
        takeIntoReceived(direct.recvList, packet, true);
    }
}

// Thread body that empties one path's send queue in order. A packet is retried until it is sent,
// its address is rejected or a stop comes, so one that cannot be sent holds back all behind it.
void R2velManager::Local::runSend(R2velPath& path)
{
    while (!stopRequested.load()) {
        // One signal may stand for several packets, so the loop below runs until count is 0. A
        // stop has to raise the signal too, or the thread stays here.
        path.sendSignal.wait();
        while (!stopRequested.load()) {
            std::shared_ptr<R2velPacket> packet;
            {
                std::lock_guard lock(path.sendMutex);
                if (path.count == 0) {
                    break;
                }
                // Taken out under the lock but sent after it is released, so sendMutex is not held
                // through retries. head wraps from kSendQueueSlots - 1 to 0.
                packet = std::move(path.queue[path.head]);
                path.head = static_cast<std::uint16_t>((path.head + 1) % kSendQueueSlots);
                --path.count;
            }
            while (!stopRequested.load()) {
                if (path.direct) {
                    createDirectSocket();
                } else {
                    createSocket();
                }
                const int result = sendPacket(path, *packet);
                if (result > 0) {
                    break;
                }
                if (result == kErrorBadAddress) {
                    debugPrint(path.direct ? "R2vel abort to send packet(direct): error=%d, seq=%d, size=%d"
                                           : "R2vel abort to send packet: error=%d, seq=%d, size=%d",
                               result, static_cast<int>(packet->sequence()), static_cast<int>(packet->bodySize()));
                    break;
                }
                pauseBridge(kSendRetryMs);
            }
        }
    }
}

} // namespace dravel::fw::debug
