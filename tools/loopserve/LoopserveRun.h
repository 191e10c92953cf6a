#pragma once
// What every loopserve server shares: the stop signal, the port file and
// the wait until SIGTERM, SIGINT or the time limit.
#include <string>

#include "HttpTestServer.h"

namespace loopserve {

// The options the TLS servers of sign-ins and sites share.
struct TlsSiteOptions {
    std::string certOut;
    std::string portFile;
    std::string logPath;
    double seconds = 60;
};

// Takes --cert-out, --port-file, --log or --seconds with its value; false
// for any other option.
bool readTlsSiteOption(const std::string& option, const std::string& value, TlsSiteOptions& options);

// Installs the SIGTERM and SIGINT handlers.
void watchSignals();
// Writes the port whole, then renames it into place, so a reader never sees
// half a number; false with a message on stderr.
bool writePortFile(const std::string& path, int port);
void waitUntilStopped(double seconds);
// Writes the certificate's authority to `path`; false with a message on
// stderr.
bool writeAuthority(const std::string& path, const std::string& caPem);

// Serves `handler` over TLS on 127.0.0.1 with a certificate made now, its
// authority written to `certOut`, until stopped; the exit code.
int serveHttps(const std::string& certOut, const std::string& portFile, double seconds,
               dravel::test::HttpTestServer::Handler handler);

// loopserve https: serves a folder over TLS.
int runHttpsFolder(int argc, char** argv);
// loopserve live: the live service (LiveService.cpp).
int runLiveService(int argc, char** argv);
// loopserve https --maker-id: stands for the maker-ID site over TLS.
int runHttpsMakerId(int argc, char** argv);

} // namespace loopserve
