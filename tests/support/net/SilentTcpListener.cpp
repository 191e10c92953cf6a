/*
 * Listens on a loopback TCP port but does not call accept, so the system completes connections
 * that nobody answers.
 */
#include "SilentTcpListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace dravel::test {

SilentTcpListener::SilentTcpListener() : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 lets the system choose a free one; getsockname then writes it into `address`.
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket_, 8) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // A throwing constructor skips the destructor, so the socket is closed here.
        if (socket_ >= 0) ::close(socket_);
        throw std::runtime_error("silent listener: no loopback port");
    }
    port_ = ntohs(address.sin_port);
}

SilentTcpListener::~SilentTcpListener()
{
    ::close(socket_);
}

} // namespace dravel::test
