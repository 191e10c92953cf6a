// loopserve: runs one of the tests' loopback servers until SIGTERM (or
// SIGINT) or --seconds, for checks from outside.
//
//   loopserve https ... (HttpsFolder.cpp)
//
//   loopserve serverclient --port-file PF [--log L] [--seconds N]
//                          [--versions A,B,C,D] [--script FILE]
//
// The server-client server listens on 127.0.0.1, ports P..P+4 (datagrams and
// streams); P is written to PF once it listens. L gets one line a request.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include "LoopserveRun.h"
#include "ServerClientServer.h"

namespace {

int usage()
{
    std::fputs(
        "usage: loopserve serverclient --port-file PF [--log L] [--seconds N] [--versions A,B,C,D] "
        "[--script FILE]\n       loopserve https --root S --cert-out C --port-file PF ...\n",
        stderr);
    return 2;
}

bool readText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "https") == 0) {
        return loopserve::runHttpsFolder(argc, argv);
    }
    if (argc < 2 || std::strcmp(argv[1], "serverclient") != 0) {
        return usage();
    }
    std::string portFile;
    std::string logPath;
    double seconds = 60;
    dravel::test::net::ServerClientScript script;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            return usage();
        }
        const std::string value = argv[++i];
        std::string error;
        if (option == "--port-file") {
            portFile = value;
        } else if (option == "--log") {
            logPath = value;
        } else if (option == "--seconds") {
            seconds = std::atof(value.c_str());
        } else if (option == "--versions") {
            if (!script.apply("versions: " + value, &error) || script.versions.size() != 4) {
                std::fprintf(stderr, "loopserve: --versions takes four texts\n");
                return 2;
            }
        } else if (option == "--script") {
            std::string text;
            if (!readText(value, text) || !script.apply(text, &error)) {
                std::fprintf(stderr, "loopserve: %s: %s\n", value.c_str(),
                             error.empty() ? "cannot read" : error.c_str());
                return 2;
            }
        } else {
            return usage();
        }
    }
    if (portFile.empty()) {
        return usage();
    }
    loopserve::watchSignals();

    std::mutex logMutex;
    std::ofstream log;
    if (!logPath.empty()) {
        log.open(logPath, std::ios::app);
    }
    dravel::test::net::ServerClientServer server(script, [&](const std::string& line) {
        std::lock_guard lock(logMutex);
        if (log) {
            log << line << '\n' << std::flush;
        }
    });
    if (!server.ok()) {
        std::fputs("loopserve: no five free consecutive ports\n", stderr);
        return 1;
    }
    if (!loopserve::writePortFile(portFile, server.port())) {
        return 1;
    }
    loopserve::waitUntilStopped(seconds);
    return 0;
}
