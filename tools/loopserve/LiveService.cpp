// loopserve live --cert-out C --port-file PF [--log L] [--seconds N]
//                [--bad-state] [--routes FILE] [--ws-port-file WF]
//                [--env E] [--push FILE] [--friends N [--picture IMG]]
//                [--socket-answers FILE]
//
// The live service over TLS on 127.0.0.1 with a certificate made at start,
// whose authority is written to C: sign-in for m@x with pw (kuid 1001, uuid
// u-1001), the token endpoint, the file storage and the REST routes of FILE
// (a JSON array, LiveServiceServer.h). With --bad-state the sign-in answers
// another state. With --friends, users u-2001 ... as friends with their
// profile, list, message and history routes; u-2001's picture is IMG, the
// others' answer 404. L gets one line a request: method, path, status, auth
// scheme, body. The JSON-RPC WebSocket "/" listens on the port written to WF
// (any token, a "verify" value required); its rooms are of environment E
// ("dev"), its room lists also hold one of another; each line of the push
// FILE is a text sent after the greeting; the socket answers a method as the
// JSON object of --socket-answers says (LiveServiceServer.h: members, null
// for none, an array for a burst). L also gets "token T" for each handshake
// and "method M" for each request.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "HttpTestCertificate.h"
#include "LiveServiceServer.h"
#include "LoopserveRun.h"

namespace loopserve {
namespace {

struct LiveOptions : TlsSiteOptions {
    std::string routesPath;
    std::string socketPortFile;
    std::string environment = "dev";
    std::string pushPath;
    std::string socketAnswersPath;
    bool badState = false;
    int friends = 0;
    std::string picturePath;
};

bool readWhole(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in || in.eof();
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

int liveUsage()
{
    std::fputs(
        "usage: loopserve live --cert-out C --port-file PF [--log L] [--seconds N] [--bad-state] "
        "[--routes FILE] [--ws-port-file WF] [--env E] [--push FILE] [--friends N [--picture IMG]] "
        "[--socket-answers FILE]\n",
        stderr);
    return 2;
}

bool parseLiveOptions(int argc, char** argv, LiveOptions& options)
{
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--bad-state") {
            options.badState = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (option == "--routes") {
            options.routesPath = value;
        } else if (option == "--ws-port-file") {
            options.socketPortFile = value;
        } else if (option == "--env") {
            options.environment = value;
        } else if (option == "--push") {
            options.pushPath = value;
        } else if (option == "--friends") {
            options.friends = std::atoi(value.c_str());
        } else if (option == "--socket-answers") {
            options.socketAnswersPath = value;
        } else if (option == "--picture") {
            options.picturePath = value;
        } else if (!readTlsSiteOption(option, value, options)) {
            return false;
        }
    }
    return !options.certOut.empty() && !options.portFile.empty();
}

} // namespace

int runLiveService(int argc, char** argv)
{
    LiveOptions options;
    if (!parseLiveOptions(argc, argv, options)) return liveUsage();
    watchSignals();
    const dravel::test::HttpTestCertificate certificate;
    if (!writeAuthority(options.certOut, certificate.caPem())) {
        return 1;
    }
    dravel::test::LiveServiceOptions serviceOptions;
    serviceOptions.badState = options.badState;
    serviceOptions.friends = options.friends;
    serviceOptions.picturePath = options.picturePath;
    if (!options.routesPath.empty() && !readWhole(options.routesPath, serviceOptions.routes)) {
        std::fputs("loopserve: cannot read the routes\n", stderr);
        return 1;
    }
    if (!options.socketAnswersPath.empty() && !readWhole(options.socketAnswersPath, serviceOptions.socketAnswers)) {
        std::fputs("loopserve: cannot read the socket answers\n", stderr);
        return 1;
    }
    std::string pushes;
    if (!options.pushPath.empty() && !readWhole(options.pushPath, pushes)) {
        std::fputs("loopserve: cannot read the pushes\n", stderr);
        return 1;
    }
    serviceOptions.pushes = linesOf(pushes);
    serviceOptions.environment = options.environment;
    std::ofstream log;
    if (!options.logPath.empty()) {
        log.open(options.logPath, std::ios::binary | std::ios::trunc);
        serviceOptions.onLog = [&log](const std::string& line) { log << line << '\n' << std::flush; };
    }
    dravel::test::LiveServiceServer server(certificate, serviceOptions);
    // The socket's port first: a reader waits for the main port file.
    if (!options.socketPortFile.empty() && !writePortFile(options.socketPortFile, server.socketPort())) return 1;
    if (!writePortFile(options.portFile, server.port())) return 1;
    waitUntilStopped(options.seconds);
    return 0;
}

} // namespace loopserve
