// loopserve https --root S --cert-out C --port-file PF [--seconds N]
//                 [--missing NAME] [--empty NAME] [--stall NAME] [--flip NAME]
//
// Serves the files below S over TLS on 127.0.0.1 with a certificate made at
// start, whose authority is written to C. A request for a missing file, or
// for one named by --missing, answers 404; --empty answers 200 with no body,
// --stall holds the answer back for a minute, --flip changes one byte in the
// middle of the file. NAME is relative to S (each switch may repeat).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "HttpTestServer.h"
#include "LoopserveRun.h"

namespace loopserve {
namespace {

using dravel::test::HttpTestRequest;
using dravel::test::HttpTestResponse;

constexpr std::chrono::milliseconds kStall{60000};

struct FolderOptions {
    std::string root;
    std::string certOut;
    std::string portFile;
    double seconds = 60;
    std::set<std::string> missing;
    std::set<std::string> empty;
    std::set<std::string> stalled;
    std::set<std::string> flipped;
};

int usage()
{
    std::fputs(
        "usage: loopserve https --root S --cert-out C --port-file PF [--seconds N] [--missing NAME] "
        "[--empty NAME] [--stall NAME] [--flip NAME]\n",
        stderr);
    return 2;
}

bool parseOptions(int argc, char** argv, FolderOptions& options)
{
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--root") {
            options.root = value;
        } else if (option == "--cert-out") {
            options.certOut = value;
        } else if (option == "--port-file") {
            options.portFile = value;
        } else if (option == "--seconds") {
            options.seconds = std::atof(value.c_str());
        } else if (option == "--missing") {
            options.missing.insert(value);
        } else if (option == "--empty") {
            options.empty.insert(value);
        } else if (option == "--stall") {
            options.stalled.insert(value);
        } else if (option == "--flip") {
            options.flipped.insert(value);
        } else {
            return false;
        }
    }
    return argc % 2 == 0 && !options.root.empty() && !options.certOut.empty() && !options.portFile.empty();
}

// The request's path below the root; empty when it would leave it.
std::string servedName(const HttpTestRequest& request)
{
    std::string name = request.target.substr(0, request.target.find('?'));
    if (name.empty() || name.front() != '/' || name.find("..") != std::string::npos) {
        return {};
    }
    return name.substr(1);
}

HttpTestResponse answer(const FolderOptions& options, const HttpTestRequest& request)
{
    HttpTestResponse response;
    const std::string name = servedName(request);
    std::ifstream in(options.root + "/" + name, std::ios::binary);
    if (name.empty() || !in || options.missing.count(name) != 0) {
        response.status = 404;
        response.reason = "Not Found";
        return response;
    }
    if (options.empty.count(name) != 0) {
        return response;
    }
    response.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (options.flipped.count(name) != 0 && !response.body.empty()) {
        response.body[response.body.size() / 2] = static_cast<char>(response.body[response.body.size() / 2] ^ 0x01);
    }
    if (options.stalled.count(name) != 0) {
        response.stall = kStall;
    }
    return response;
}

} // namespace

int runHttpsFolder(int argc, char** argv)
{
    FolderOptions options;
    if (!parseOptions(argc, argv, options)) {
        return usage();
    }
    return serveHttps(options.certOut, options.portFile, options.seconds,
                      [&options](const HttpTestRequest& request) { return answer(options, request); });
}

} // namespace loopserve
