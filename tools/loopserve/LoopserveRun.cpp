/*
 * Holds the steps the loopserve servers share: reading common options, writing the authority and
 * port files, and waiting for a signal or a time limit. The signal handler and the wait loop meet
 * only in one atomic flag, which is never cleared, so a signal that arrives during start-up still
 * ends the wait.
 */
#include "LoopserveRun.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "HttpTestCertificate.h"

namespace loopserve {
namespace {

std::atomic<bool> gStop{false};

void onSignal(int)
{
    // A signal handler may do very little safely, so it only sets the flag and leaves the shutdown
    // to the waiting thread.
    gStop.store(true);
}

} // namespace

void watchSignals()
{
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
}

bool writePortFile(const std::string& path, int port)
{
    // Written beside the target and then renamed, so a reader polling for `path` does not find it
    // half written. The inner block closes the stream, and so flushes it, before the rename.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary);
        out << port << '\n';
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::fputs("loopserve: cannot write the port file\n", stderr);
        return false;
    }
    return true;
}

bool readTlsSiteOption(const std::string& option, const std::string& value, TlsSiteOptions& options)
{
    if (option == "--cert-out") {
        options.certOut = value;
    } else if (option == "--port-file") {
        options.portFile = value;
    } else if (option == "--log") {
        options.logPath = value;
    } else if (option == "--seconds") {
        options.seconds = std::atof(value.c_str());
    } else {
        return false;
    }
    return true;
}

bool writeAuthority(const std::string& path, const std::string& caPem)
{
    std::ofstream out(path, std::ios::binary);
    out << caPem;
    if (!out) {
        std::fputs("loopserve: cannot write the certificate\n", stderr);
        return false;
    }
    return true;
}

void waitUntilStopped(double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!gStop.load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int serveHttps(const std::string& certOut, const std::string& portFile, double seconds,
               dravel::test::HttpTestServer::Handler handler)
{
    watchSignals();
    // The server options point to this certificate, so it is declared before the server and
    // destroyed after it.
    const dravel::test::HttpTestCertificate certificate;
    if (!writeAuthority(certOut, certificate.caPem())) {
        return 1;
    }
    dravel::test::HttpTestServerOptions serverOptions;
    serverOptions.certificate = &certificate;
    dravel::test::HttpTestServer server(std::move(handler), serverOptions);
    // Written last: once the port file appears, the authority file is already there and the server
    // has its port.
    if (!writePortFile(portFile, server.port())) {
        return 1;
    }
    waitUntilStopped(seconds);
    return 0;
}

} // namespace loopserve
