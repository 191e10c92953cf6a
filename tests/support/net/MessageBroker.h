#pragma once
// A real message broker (the Debian rabbitmq-server) for one test process:
// its own node name, a TLS listener on 127.0.0.1 and 127.0.0.2 with a
// certificate of the test authority (whose name holds only the first), its
// distribution and port-mapper ports free ones on loopback, and its data,
// logs, configuration and cookie in a temporary folder. A keeper process
// stops the broker, its port mapper and the folder when the broker object
// ends and when the test process dies.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

#include "HttpTestCertificate.h"

namespace dravel::test {

class MessageBroker {
public:
    struct Account {
        std::string user;
        std::string password;
        std::string vhost;
    };

    // Starts the broker with each account (all rights on its vhost, where a
    // direct exchange of each of `exchanges` exists) and waits until the
    // first account logs in, at most `wait`; ready() tells whether it did.
    MessageBroker(const HttpTestCertificate& certificate, std::vector<Account> accounts,
                  std::vector<std::string> exchanges, std::chrono::seconds wait = std::chrono::seconds(120));
    ~MessageBroker();
    MessageBroker(const MessageBroker&) = delete;
    MessageBroker& operator=(const MessageBroker&) = delete;

    bool ready() const { return ready_; }
    // Why it is not ready, with the end of the broker's own output.
    const std::string& failure() const { return failure_; }
    std::uint16_t port() const { return port_; }
    // The authority the broker's certificate was made by, as a file.
    const std::string& caFile() const { return caFile_; }

private:
    // One start on fresh ports and a fresh folder, waited for until `deadline`.
    bool startOnce(const HttpTestCertificate& certificate, const std::vector<std::string>& exchanges,
                   std::chrono::steady_clock::time_point deadline);
    void stop();
    void writeFiles(const HttpTestCertificate& certificate, const std::vector<std::string>& exchanges);
    bool spawnKeeper();
    bool brokerRunning() const;
    std::string outputTail() const;

    std::vector<Account> accounts_;
    std::string folder_;
    std::string caFile_;
    std::uint16_t port_ = 0;
    std::uint16_t distPort_ = 0;
    std::uint16_t mapperPort_ = 0;
    pid_t keeper_ = -1;
    int keeperPipe_ = -1;
    bool ready_ = false;
    std::string failure_;
};

} // namespace dravel::test
