#pragma once
// A loopback server of the server-client protocol for tests: datagrams and
// stream connections on 127.0.0.1 only, five consecutive ports P..P+4, its
// answers taken from a ServerClientScript. It issues accounts (commands 6 and
// 68) whose keys it derives from their ids, so it opens any request of an
// account it issued; it lists, finds, links and unlinks the script's account
// keys, and a found key's account is derived from the key. One log line a
// request: its command code in decimal. It runs on a thread of its own from
// construction to destruction.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ServerClientScript.h"
#include "purchase/Client.h"

namespace dravel::test::net {

class ServerClientServer {
public:
    static constexpr int kPortCount = 5;

    using LogSink = std::function<void(const std::string& line)>;

    // Binds five free consecutive port pairs; ok() is false when none were
    // found.
    explicit ServerClientServer(ServerClientScript script, LogSink log = {});
    ~ServerClientServer();
    ServerClientServer(const ServerClientServer&) = delete;
    ServerClientServer& operator=(const ServerClientServer&) = delete;

    bool ok() const { return port_ != 0; }
    // P, the first of the five ports.
    std::uint16_t port() const { return port_; }
    // "127.0.0.1:P".
    std::string address() const;

    // Replaces the script; the drop count starts again.
    void setScript(ServerClientScript script);
    // An account as this server issues it, named by `seed` (its key is
    // derived from its id, so every server of this kind opens its packets).
    static purchase::AccountRecord accountFor(const std::string& seed);

    // The command codes of the requests so far, in arrival order.
    std::vector<int> commands() const;
    // The opened request packet (header and payload) of the last request with
    // `command`; empty when none came.
    std::vector<std::uint8_t> lastRequest(int command) const;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
    std::uint16_t port_ = 0;
};

} // namespace dravel::test::net
