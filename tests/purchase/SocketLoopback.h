#pragma once
// Loopback sockets for the socket tests: a pair of bound UDP sockets that
// know each other's port, a TCP listener made with plain system calls (the
// library has no accept), and a log capture on the start-up record.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "purchase/Socket.h"
#include "purchase/SocketStartup.h"

namespace dravel::test {

// Holds one reference of the start-up record with a callback that keeps
// every text; releases it at the end of the test.
class SocketLogCapture {
public:
    SocketLogCapture()
    {
        tvnsock::startup([this](const char* text) {
            lines.emplace_back(text);
            return 7;
        });
    }
    ~SocketLogCapture() { tvnsock::cleanup(); }

    std::vector<std::string> lines;
};

struct BoundUdp {
    std::shared_ptr<tvnsock::Socket> socket;
    std::uint16_t port = 0;
};

// A UDP socket bound to an ephemeral port of the family.
inline BoundUdp bindUdp(bool ipv6)
{
    BoundUdp bound;
    bound.socket = tvnsock::Socket::create(ipv6 ? tvnsock::Socket::kFlagIpv6 : 0);
    EXPECT_EQ(bound.socket->bind(0), 0);
    tvnsock::Address own;
    EXPECT_EQ(bound.socket->getLocalAddress(own, bound.port), 0);
    return bound;
}

// A listening IPv4 TCP socket on 127.0.0.1 and an ephemeral port.
class TcpListener {
public:
    TcpListener()
    {
        handle_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        EXPECT_EQ(::bind(handle_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(handle_, 1), 0);
        EXPECT_EQ(::getsockname(handle_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
    }
    ~TcpListener() { ::close(handle_); }

    std::uint16_t port() const { return port_; }
    // The next connection's descriptor; the caller closes it.
    int accept() { return ::accept(handle_, nullptr, nullptr); }

private:
    int handle_ = -1;
    std::uint16_t port_ = 0;
};

} // namespace dravel::test
