// dvtool serverclient: one operation of the server-client session, run as the
// player runs it: the library started as the standby does it, the session
// opened, the operation polled every few milliseconds until it answers, the
// library stopped. The library's log goes to stderr.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "Command.h"
#include "ServerClientToolApp.h"
#include "purchase/Client.h"
#include "purchase/Entry.h"

namespace dvtool {
namespace {

// Longer than every wait of one operation (an account fetch and two tries).
constexpr auto kServerClientTimeout = std::chrono::seconds(60);
constexpr auto kServerClientFrame = std::chrono::milliseconds(2);

int runServerClient(const Arguments& args);

const Command kServerClient{
    "serverclient", "--data DIR --server HOST[:PORT] [--tcp] [--wait-scale S] version | check",
    "runs one session operation against the server-client server: the version check (prints \"result R status S\") "
    "or the connection check (prints \"result R\"); the session's files live under DIR/data",
    runServerClient};
const RegisterCommand kRegisterServerClient(kServerClient);

struct ServerClientOptions {
    std::string data;
    std::string server;
    bool tcp = false;
    double waitScale = 1.0;
    std::string operation;
};

std::optional<ServerClientOptions> parseServerClient(const Arguments& args)
{
    ServerClientOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        const bool hasValue = i + 1 < args.size();
        if (word == "--data" && hasValue) {
            // The library makes folders below the first component only.
            options.data = std::filesystem::absolute(args[++i]).lexically_normal().string();
        } else if (word == "--server" && hasValue) {
            options.server = args[++i];
        } else if (word == "--wait-scale" && hasValue) {
            options.waitScale = std::atof(args[++i].c_str());
        } else if (word == "--tcp") {
            options.tcp = true;
        } else if (options.operation.empty() && word.rfind("--", 0) != 0) {
            options.operation = word;
        } else {
            return std::nullopt;
        }
    }
    if (options.data.empty() || options.server.empty() ||
        (options.operation != "version" && options.operation != "check") || !(options.waitScale > 0)) {
        return std::nullopt;
    }
    return options;
}

int runServerClient(const Arguments& args)
{
    const std::optional<ServerClientOptions> options = parseServerClient(args);
    if (!options) {
        return usageError(kServerClient);
    }
    ServerClientToolApp application(options->data, options->server);
    application.startLibrary();
    purchase::Client& client = purchase::Client::instance();
    client.setWaitScale(options->waitScale);
    client.setTcpMode(options->tcp);
    client.openSession();

    const bool version = options->operation == "version";
    int status = -1;
    int result = 0;
    const auto deadline = std::chrono::steady_clock::now() + kServerClientTimeout;
    while (result == 0 && std::chrono::steady_clock::now() < deadline) {
        result = version ? client.getStoreUrl(&status)
                         : client.runTask(
                               0, [] {}, [] {});
        if (result == 0) {
            std::this_thread::sleep_for(kServerClientFrame);
        }
    }
    purchase::stopLibrary();
    if (result == 0) {
        return failure("the operation did not end within 60 s");
    }
    if (version && result > 0) {
        std::printf("result %d status %d\n", result, status);
    } else {
        std::printf("result %d\n", result);
    }
    return result > 0 ? kExitOk : kExitFailed;
}

} // namespace
} // namespace dvtool
