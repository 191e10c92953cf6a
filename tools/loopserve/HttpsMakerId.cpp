// loopserve https --maker-id --cert-out C --port-file PF [--log L]
//                 [--seconds N] [--no-form-token] [--no-login-token]
//
// Stands for the maker-ID site over TLS on 127.0.0.1 (tests/support/net/
// MakerIdSite.h) with a certificate made at start, whose authority is written
// to C. L gets one line a logged item of each form post: its decoded fields,
// "cookie ..." and "csrf ...". --no-form-token leaves the login page's
// "_token" inputs out, --no-login-token the answer's token_login input.
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

#include "LoopserveRun.h"
#include "MakerIdSite.h"

namespace loopserve {
namespace {

struct MakerIdSiteOptions : TlsSiteOptions {
    dravel::test::MakerIdScript script;
};

int makerIdUsage()
{
    std::fputs(
        "usage: loopserve https --maker-id --cert-out C --port-file PF [--log L] [--seconds N] "
        "[--no-form-token] [--no-login-token]\n",
        stderr);
    return 2;
}

bool parseMakerIdOptions(int argc, char** argv, MakerIdSiteOptions& options)
{
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--maker-id") {
            continue;
        }
        if (option == "--no-form-token") {
            options.script.noFormToken = true;
            continue;
        }
        if (option == "--no-login-token") {
            options.script.noLoginToken = true;
            continue;
        }
        if (i + 1 >= argc) {
            return false;
        }
        if (!readTlsSiteOption(option, argv[++i], options)) {
            return false;
        }
    }
    return !options.certOut.empty() && !options.portFile.empty();
}

} // namespace

int runHttpsMakerId(int argc, char** argv)
{
    MakerIdSiteOptions options;
    if (!parseMakerIdOptions(argc, argv, options)) {
        return makerIdUsage();
    }
    std::mutex logMutex;
    std::ofstream log;
    if (!options.logPath.empty()) {
        log.open(options.logPath, std::ios::app);
    }
    const auto writeLog = [&](const std::string& line) {
        std::lock_guard lock(logMutex);
        if (log) {
            log << line << '\n' << std::flush;
        }
    };
    return serveHttps(options.certOut, options.portFile, options.seconds,
                      [&](const dravel::test::HttpTestRequest& request) {
                          return dravel::test::answerMakerId(options.script, request, writeLog);
                      });
}

} // namespace loopserve
