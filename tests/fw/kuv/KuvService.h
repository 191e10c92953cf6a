#pragma once
// A client signed in (or not) against the live-service test server over
// verified TLS, for the REST, sign-in and file-storage tests.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "HttpTestCertificate.h"
#include "KuvTestClient.h"
#include "LiveServiceServer.h"
#include "NetworkScope.h"

namespace dravel::test {

inline const HttpTestCertificate& kuvCertificate()
{
    static const HttpTestCertificate made;
    return made;
}

class KuvService {
public:
    explicit KuvService(LiveServiceOptions options = {})
        : server_(kuvCertificate(), std::move(options)), config_(kuvHostLines(server_.host(), server_.socketHost()))
    {
        kuvCertificate().writeCaBundle(network_.dataPath());
        network_.start();
        client_ = std::make_unique<fw::kuv::KuvManagerImpl>(host_);
    }

    LiveServiceServer& server() { return server_; }
    KuvTestHost& host() { return host_; }
    fw::kuv::KuvManagerImpl& client() { return *client_; }

    // Signs in as the server's user with the mail-and-password job.
    std::int32_t signIn(const std::string& mail = "m@x", const std::string& password = "pw")
    {
        client_->getMailAddress() = mail;
        client_->getPassword() = password;
        client_->doLogin({});
        return client_->jobResult();
    }

    // Steps the client until `done` or 10 seconds; false on the time-out.
    bool pumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            client_->update(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

private:
    net::NetworkScope network_;
    LiveServiceServer server_;
    ScopedEngineConfig config_;
    KuvTestHost host_;
    std::unique_ptr<fw::kuv::KuvManagerImpl> client_;
};

} // namespace dravel::test
