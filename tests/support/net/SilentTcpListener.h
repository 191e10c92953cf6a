#pragma once

namespace dravel::test {

// A TCP port on 127.0.0.1 that accepts connections into its backlog and never
// answers: a handshake against it waits until the client gives up.
class SilentTcpListener {
public:
    SilentTcpListener();
    ~SilentTcpListener();
    SilentTcpListener(const SilentTcpListener&) = delete;
    SilentTcpListener& operator=(const SilentTcpListener&) = delete;

    int port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

} // namespace dravel::test
