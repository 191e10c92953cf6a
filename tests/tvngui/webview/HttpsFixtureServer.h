#pragma once
// The web view tests' https server: https_server.py on 127.0.0.1 with a
// throwaway self-signed certificate for 127.0.0.1, made when the server
// starts. It records every connection and request, which the test reads back.
#include <sys/types.h>

#include <string>
#include <vector>

#include "TempDir.h"

namespace tvn::gui::test {

class HttpsFixtureServer {
public:
    struct Request {
        std::string path;
        // "Name: value", in the order they came.
        std::vector<std::string> headers;
    };

    // Fails the calling test (ADD_FAILURE) when the server does not start.
    HttpsFixtureServer();
    ~HttpsFixtureServer();
    HttpsFixtureServer(const HttpsFixtureServer&) = delete;
    HttpsFixtureServer& operator=(const HttpsFixtureServer&) = delete;

    bool started() const { return port_ != 0; }
    // "https://127.0.0.1:<port>" followed by `path`.
    std::string url(const std::string& path) const;
    const std::string& certificateFile() const { return certificate_; }

    std::vector<Request> requests() const;
    int connections() const;

private:
    std::string readLog() const;

    dravel::test::TempDir dir_;
    std::string certificate_;
    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace tvn::gui::test
