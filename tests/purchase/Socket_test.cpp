/*
 * Drives the tvnsock socket wrapper over real loopback sockets, UDP and TCP, and then the host
 * resolver. Results are compared as plain integers: a byte count, zero for connected or readable,
 * or an error code. UDP tests send first and call waitReadable before receiveFrom, so the read
 * finds a datagram already queued. Tests of logged failures create their SocketLogCapture before
 * the failing call, because they check the recorded lines against the returned code.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "SocketLoopback.h"
#include "dravel/fw/util/ErrorCode.h"

namespace {

using dravel::test::bindUdp;
using dravel::test::SocketLogCapture;
using dravel::test::TcpListener;
using tvnsock::Address;
using tvnsock::Socket;

// Bounds the waits that should end without data, apart from the timing test's 1500 ms. Waits for a
// datagram that must arrive take 1000 ms instead, which costs time only when the test fails.
constexpr std::uint32_t kShortWaitMs = 100;

TEST(Socket, UdpWait1500)
{
    auto idle = bindUdp(false);
    // A steady clock keeps a change of the system time from distorting the measured wait.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(idle.socket->waitReadable(1500), tvnsock::kErrorTimedOut);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // The wait has to count its whole second and its remainder: 1000 ms or 500 ms alone would fall
    // below this bound. The 10 ms of slack covers timer rounding, and the upper bound is loose for
    // a loaded machine.
    EXPECT_GE(waited.count(), 1490);
    EXPECT_LT(waited.count(), 2500);
}

TEST(Socket, UdpDatagramNamesItsSender)
{
    auto receiver = bindUdp(false);
    auto sender = bindUdp(false);
    const std::string message = "ping";
    ASSERT_EQ(sender.socket->sendTo(message.data(), message.size(), Address::ipv4Loopback(), receiver.port), 4);

    ASSERT_EQ(receiver.socket->waitReadable(1000), 0);
    char buffer[16] = {};
    Address from;
    std::uint16_t fromPort = 0;
    EXPECT_EQ(receiver.socket->receiveFrom(buffer, sizeof(buffer), from, fromPort), 4);
    EXPECT_EQ(std::string(buffer, 4), message);
    EXPECT_EQ(from, Address::ipv4Loopback());
    // Both sockets use the same loopback address, so only the port tells which one sent.
    EXPECT_EQ(fromPort, sender.port);
}

TEST(Socket, UdpOverIpv6UsesTheSixteenByteAddress)
{
    auto receiver = tvnsock::Socket::create(Socket::kFlagIpv6);
    // The open check comes first, so bind is not tried on a socket that could not be created.
    // Either failure skips the test, since a machine may lack IPv6.
    if (!receiver->isOpen() || receiver->bind(0) != 0) {
        GTEST_SKIP() << "no IPv6 on this machine";
    }
    Address own;
    std::uint16_t port = 0;
    // Port 0 let the system choose, so the real port must be read back before anything can be sent
    // to it.
    ASSERT_EQ(receiver->getLocalAddress(own, port), 0);
    EXPECT_EQ(own.family, Address::kFamilyIpv6);

    auto sender = bindUdp(true);
    ASSERT_EQ(sender.socket->sendTo("v6", 2, Address::ipv6Loopback(), port), 2);
    ASSERT_EQ(receiver->waitReadable(1000), 0);
    char buffer[4];
    Address from;
    std::uint16_t fromPort = 0;
    EXPECT_EQ(receiver->receiveFrom(buffer, sizeof(buffer), from, fromPort), 2);
    EXPECT_EQ(from, Address::ipv6Loopback());
    EXPECT_EQ(fromPort, sender.port);
}

TEST(Socket, TcpConnectAndSendReachTheListener)
{
    TcpListener listener;
    auto client = Socket::create(Socket::kFlagTcp);
    // The kernel completes the handshake into the listener's backlog, so connect returns before
    // accept is called and one thread can play both sides.
    ASSERT_EQ(client->connect(Address::ipv4Loopback(), listener.port()), 0);
    const int accepted = listener.accept();
    ASSERT_GE(accepted, 0);

    EXPECT_EQ(client->send("hello", 5), 5);
    // Zeroed, so the byte after the five received ends the string for EXPECT_STREQ.
    char buffer[8] = {};
    EXPECT_EQ(::recv(accepted, buffer, sizeof(buffer), 0), 5);
    EXPECT_STREQ(buffer, "hello");
    ::close(accepted);
}

TEST(Socket, FailedConnectAndSendAreLoggedWithTheirCode)
{
    // Declared before the first failing call, so that lines[0] is the refused connect and the last
    // line is the failed send.
    SocketLogCapture log;
    std::uint16_t freePort = 0;
    {
        TcpListener gone; // a port that nothing listens on once closed
        freePort = gone.port();
    }
    auto refused = Socket::create(Socket::kFlagTcp);
    EXPECT_EQ(refused->connect(Address::ipv4Loopback(), freePort), -11018);

    // A peer that has gone away makes send fail instead of ending the process.
    TcpListener listener;
    auto client = Socket::create(Socket::kFlagTcp);
    ASSERT_EQ(client->connect(Address::ipv4Loopback(), listener.port()), 0);
    ::close(listener.accept());
    int result = 0;
    // The first send after the peer closes can still succeed, because it only queues the byte; the
    // failure shows once the peer's reset has arrived. The loop stops at the first negative
    // result, so that result is the code the last log line must carry.
    for (int attempt = 0; attempt < 50 && result >= 0; ++attempt) {
        result = client->send("x", 1);
    }
    EXPECT_LT(result, 0);

    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "connect error = -11018\n");
    EXPECT_EQ(log.lines.back(), "send error = " + std::to_string(result) + "\n");
}

TEST(Socket, ClosedSocketOrEmptyAddressIsRefused)
{
    auto peer = bindUdp(false);
    auto socket = bindUdp(false).socket;
    // An empty address is refused while the socket is open, and nothing leaves.
    EXPECT_EQ(socket->sendTo("x", 1, Address{}, peer.port), tvnsock::kErrorClosedOrEmpty);
    EXPECT_EQ(socket->connect(Address{}, peer.port), tvnsock::kErrorClosedOrEmpty);
    EXPECT_EQ(peer.socket->waitReadable(kShortWaitMs), tvnsock::kErrorTimedOut);

    socket->close();
    EXPECT_FALSE(socket->isOpen());
    char buffer[4];
    // Preset to recognisable values, so a refused receive that wrote to its outputs would show.
    Address from = Address::ipv4Loopback();
    std::uint16_t fromPort = 77;
    EXPECT_EQ(socket->connect(Address::ipv4Loopback(), peer.port), tvnsock::kErrorClosedOrEmpty);
    EXPECT_EQ(socket->send("x", 1), tvnsock::kErrorClosedOrEmpty);
    EXPECT_EQ(socket->sendTo("x", 1, Address::ipv4Loopback(), peer.port), tvnsock::kErrorClosedOrEmpty);
    EXPECT_EQ(socket->receiveFrom(buffer, sizeof(buffer), from, fromPort), tvnsock::kErrorClosedOrEmpty);
    // A closed socket is reported as such, not as a wait that ran out, so callers can tell the two
    // apart.
    EXPECT_EQ(socket->waitReadable(kShortWaitMs), tvnsock::kErrorClosedOrEmpty);
    EXPECT_EQ(socket->receiveFromPeer(buffer, sizeof(buffer), from, fromPort, kShortWaitMs),
              tvnsock::kErrorClosedOrEmpty);
    // The outputs of a refused receive are left as they were.
    EXPECT_EQ(from, Address::ipv4Loopback());
    EXPECT_EQ(fromPort, 77);
}

TEST(Socket, LocalAddressOfClosedSocketIsTheSystemError)
{
    SocketLogCapture log;
    auto socket = bindUdp(false).socket;
    socket->close();
    Address own;
    std::uint16_t port = 0;
    const int code = socket->getLocalAddress(own, port);
    // Unlike the calls in the test above, this one does not return kErrorClosedOrEmpty: the
    // system's EBADF comes back in mapped form, and the same number is logged.
    EXPECT_EQ(code, dravel::fw::util::ErrorCode::fromErrno(EBADF));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "getsockname error = " + std::to_string(code) + "\n");
}

TEST(Socket, ConnectedUdpHearsOnlyItsPeer)
{
    auto receiver = bindUdp(false);
    auto peer = bindUdp(false);
    auto stranger = bindUdp(false);
    // Connecting a UDP socket sends nothing; it makes the kernel deliver only datagrams from that
    // address and port. It must come before the stranger's send, as a datagram queued earlier
    // could still be read.
    ASSERT_EQ(receiver.socket->connect(Address::ipv4Loopback(), peer.port), 0);

    // The send still counts 4 bytes, because UDP does not tell the sender that the receiver
    // dropped them.
    ASSERT_EQ(stranger.socket->sendTo("evil", 4, Address::ipv4Loopback(), receiver.port), 4);
    EXPECT_EQ(receiver.socket->waitReadable(kShortWaitMs), tvnsock::kErrorTimedOut);

    ASSERT_EQ(peer.socket->sendTo("good", 4, Address::ipv4Loopback(), receiver.port), 4);
    ASSERT_EQ(receiver.socket->waitReadable(1000), 0);
    char buffer[8] = {};
    Address from;
    std::uint16_t fromPort = 0;
    EXPECT_EQ(receiver.socket->receiveFrom(buffer, sizeof(buffer), from, fromPort), 4);
    EXPECT_STREQ(buffer, "good");
}

TEST(Socket, ReceiveFromPeerDropsOtherSenders)
{
    auto receiver = bindUdp(false);
    auto peer = bindUdp(false);
    auto stranger = bindUdp(false);
    char buffer[8] = {};

    // This receiver is not connected, so the stranger's datagram does reach its queue and
    // receiveFromPeer has to discard it. With nothing else queued, the call ends as timed out.
    ASSERT_EQ(stranger.socket->sendTo("evil", 4, Address::ipv4Loopback(), receiver.port), 4);
    EXPECT_EQ(
        receiver.socket->receiveFromPeer(buffer, sizeof(buffer), Address::ipv4Loopback(), peer.port, kShortWaitMs),
        tvnsock::kErrorTimedOut);

    // Now the unwanted datagram is queued ahead of the wanted one: the call must drop the first
    // and go on to the second, not give up after one mismatch.
    ASSERT_EQ(stranger.socket->sendTo("evil", 4, Address::ipv4Loopback(), receiver.port), 4);
    ASSERT_EQ(peer.socket->sendTo("good", 4, Address::ipv4Loopback(), receiver.port), 4);
    EXPECT_EQ(receiver.socket->receiveFromPeer(buffer, sizeof(buffer), Address::ipv4Loopback(), peer.port, 1000), 4);
    EXPECT_STREQ(buffer, "good");
}

TEST(Socket, ResolveKeepsEachAddressOnce)
{
    // The resolver answers a numeric name once per socket type.
    std::vector<Address> addresses;
    EXPECT_EQ(tvnsock::resolveHost("127.0.0.1", addresses), 1);
    ASSERT_EQ(addresses.size(), 1u);
    EXPECT_EQ(addresses[0], Address::ipv4Loopback());

    // Entries already in the list count as seen; the result is the list's length.
    EXPECT_EQ(tvnsock::resolveHost("127.0.0.1", addresses), 1);

    Address first;
    EXPECT_EQ(tvnsock::resolveFirstAddress("127.0.0.1", first), 1);
    EXPECT_EQ(first, Address::ipv4Loopback());
}

TEST(Socket, UnresolvableNameGivesHostNotFound)
{
    std::vector<Address> addresses;
    // The .invalid top-level domain is reserved and never resolves, so the result does not depend
    // on the network's names.
    EXPECT_EQ(tvnsock::resolveHost("no-such-host.invalid", addresses), tvnsock::kErrorHostNotFound);
    EXPECT_TRUE(addresses.empty());

    // Starts filled, so the check below proves that a failed lookup empties it.
    Address first = Address::ipv4Loopback();
    EXPECT_EQ(tvnsock::resolveFirstAddress("no-such-host.invalid", first), tvnsock::kErrorHostNotFound);
    EXPECT_TRUE(first.empty());
}

} // namespace
