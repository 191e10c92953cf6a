// loopserve: runs one of the tests' loopback servers until SIGTERM (or
// SIGINT) or --seconds, for checks from outside.
//
//   loopserve https ... (HttpsFolder.cpp)
//   loopserve https --maker-id ... (HttpsMakerId.cpp)
//   loopserve live ... (LiveService.cpp)
//
//   loopserve serverclient --port-file PF [--log L] [--seconds N]
//                          [--versions A,B,C,D] [--script FILE]
//                          [--file NAME=PATH]... [--shuffle] [--duplicate]
//                          [--corrupt-first] [--keys K,K] [--owned-by-other K,K]
//   loopserve discovery --port-file PF [--log L] [--seconds N]
//                       [--answer A] [--status S] [--udp-off]
//
// The server-client server listens on 127.0.0.1, ports P..P+4 (datagrams and
// streams); P is written to PF once it listens. L gets one line a request.
// The discovery responder answers A (or the negative status S) over UDP and
// TCP on one port P; with --udp-off only over TCP. L gets one line an
// exchange ("udp QUESTION", "tcp QUESTION").
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include "DiscoveryResponder.h"
#include "LoopserveRun.h"
#include "ServerClientServer.h"

namespace {

int usage()
{
    std::fputs(
        "usage: loopserve serverclient --port-file PF [--log L] [--seconds N] [--versions A,B,C,D] "
        "[--script FILE] [--file NAME=PATH]... [--shuffle] [--duplicate] [--corrupt-first] "
        "[--keys K,K] [--owned-by-other K,K]\n"
        "       loopserve discovery --port-file PF [--log L] [--seconds N] [--answer A] [--status S] "
        "[--udp-off]\n"
        "       loopserve https --root S --cert-out C --port-file PF ...\n"
        "       loopserve https --maker-id --cert-out C --port-file PF ...\n"
        "       loopserve live --cert-out C --port-file PF ...\n",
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

// What every server takes: where to write its port and its log, and how long
// to run.
struct CommonOptions {
    std::string portFile;
    std::string logPath;
    double seconds = 60;

    // True when `option` was one of these.
    bool take(const std::string& option, const std::string& value)
    {
        if (option == "--port-file") {
            portFile = value;
        } else if (option == "--log") {
            logPath = value;
        } else if (option == "--seconds") {
            seconds = std::atof(value.c_str());
        } else {
            return false;
        }
        return true;
    }
};

// One line an exchange, from the server's thread.
class LineLog {
public:
    explicit LineLog(const std::string& path)
    {
        if (!path.empty()) {
            out_.open(path, std::ios::app);
        }
    }
    void write(const std::string& line)
    {
        std::lock_guard lock(mutex_);
        if (out_) {
            out_ << line << '\n' << std::flush;
        }
    }

private:
    std::mutex mutex_;
    std::ofstream out_;
};

// Writes the port file and runs until SIGTERM, SIGINT or the end of the
// seconds.
template <class Server>
int serve(const Server& server, const CommonOptions& options, const char* noPortMessage)
{
    if (!server.ok()) {
        std::fprintf(stderr, "loopserve: %s\n", noPortMessage);
        return 1;
    }
    if (!loopserve::writePortFile(options.portFile, server.port())) {
        return 1;
    }
    loopserve::watchSignals();
    loopserve::waitUntilStopped(options.seconds);
    return 0;
}

int runDiscovery(int argc, char** argv)
{
    CommonOptions options;
    dravel::test::net::DiscoveryScript script;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--udp-off") {
            script.udpOff = true;
            continue;
        }
        if (i + 1 >= argc) {
            return usage();
        }
        const std::string value = argv[++i];
        if (options.take(option, value)) {
            continue;
        }
        if (option == "--answer") {
            script.answer = value;
        } else if (option == "--status") {
            script.status = std::atoi(value.c_str());
        } else {
            return usage();
        }
    }
    if (options.portFile.empty()) {
        return usage();
    }
    LineLog log(options.logPath);
    const dravel::test::net::DiscoveryResponder server(script, [&](const std::string& line) { log.write(line); });
    return serve(server, options, "no free port for both datagrams and streams");
}

int runServerClient(int argc, char** argv)
{
    CommonOptions options;
    dravel::test::net::ServerClientScript script;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        // The piece answers' disorder: one line of the script each.
        if (option == "--shuffle" || option == "--duplicate" || option == "--corrupt-first") {
            script.apply(option.substr(2) + ": 1");
            continue;
        }
        if (i + 1 >= argc) {
            return usage();
        }
        const std::string value = argv[++i];
        std::string error;
        if (options.take(option, value)) {
            continue;
        }
        if (option == "--versions") {
            if (!script.apply("versions: " + value, &error) || script.versions.size() != 4) {
                std::fprintf(stderr, "loopserve: --versions takes four texts\n");
                return 2;
            }
        } else if (option == "--file") {
            if (!script.apply("file: " + value, &error)) {
                std::fprintf(stderr, "loopserve: --file takes NAME=PATH\n");
                return 2;
            }
        } else if (option == "--keys" || option == "--owned-by-other") {
            script.apply((option == "--keys" ? "keys: " : "owned: ") + value);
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
    if (options.portFile.empty()) {
        return usage();
    }
    LineLog log(options.logPath);
    const dravel::test::net::ServerClientServer server(script, [&](const std::string& line) { log.write(line); });
    return serve(server, options, "no five free consecutive ports");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "https") == 0) {
        for (int i = 2; i < argc; ++i) {
            if (std::strcmp(argv[i], "--maker-id") == 0) {
                return loopserve::runHttpsMakerId(argc, argv);
            }
        }
        return loopserve::runHttpsFolder(argc, argv);
    }
    if (argc >= 2 && std::strcmp(argv[1], "live") == 0) {
        return loopserve::runLiveService(argc, argv);
    }
    if (argc >= 2 && std::strcmp(argv[1], "discovery") == 0) {
        return runDiscovery(argc, argv);
    }
    if (argc >= 2 && std::strcmp(argv[1], "serverclient") == 0) {
        return runServerClient(argc, argv);
    }
    return usage();
}
