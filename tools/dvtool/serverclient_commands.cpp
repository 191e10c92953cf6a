// dvtool serverclient: operations of the server-client session, run as the
// player runs them: the library started as the standby does it, the session
// opened, each operation polled every few milliseconds until it answers, in
// the order given, the first failure ending the run, the library stopped.
// The library's log goes to stderr.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Command.h"
#include "ServerClientToolApp.h"
#include "purchase/Client.h"
#include "purchase/Entry.h"

namespace dvtool {
namespace {

// Longer than every wait of one operation (an account fetch and two tries).
constexpr auto kServerClientTimeout = std::chrono::seconds(60);
// The pause between two polls. With it, one operation is polled at most about 30,000 times before
// the time-out.
constexpr auto kServerClientFrame = std::chrono::milliseconds(2);

int runServerClient(const Arguments& args);

const Command kServerClient{
    "serverclient",
    "--data DIR --server HOST[:PORT] [--env E] [--tcp] [--wait-scale S] OPERATION...; OPERATION: version | check | "
    "find PATTERN | download NAME | unpack NAME",
    "runs session operations against the server-client server in turn: the version check (prints \"result R "
    "status S\"), the connection check (\"result R\"), the file search (the found name), the download (\"result R "
    "size N\") and the unpack of a download (\"result R\"); the session's files live under DIR/data, the patch "
    "root is DIR/data/pw_E/ (E: dev)",
    runServerClient};
const RegisterCommand kRegisterServerClient(kServerClient);

// One step of the run. The argument stays empty for version and check, which take none.
struct Operation {
    std::string name;
    std::string argument; // the pattern or the server file name
};

// What the command line asks for. The parser returns it only with data folder, server and at least
// one operation present; the other fields may keep their defaults.
struct ServerClientOptions {
    std::string data;
    std::string server;
    std::string env = "dev";
    bool tcp = false;
    double waitScale = 1.0;
    std::vector<Operation> operations;
};

// Reads options and operations in one pass. Operations keep their order on the command line, while
// options apply to the whole run wherever they stand.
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
        } else if (word == "--env" && hasValue) {
            options.env = args[++i];
        } else if (word == "--tcp") {
            options.tcp = true;
        } else if (word == "version" || word == "check") {
            options.operations.push_back({word, {}});
        } else if ((word == "find" || word == "download" || word == "unpack") && hasValue) {
            // The next word is taken as it is, even when it looks like an option: "find --tcp"
            // searches for the pattern "--tcp" and does not switch the mode.
            options.operations.push_back({word, args[++i]});
        } else {
            // Reached by unknown words and also by an option or operation whose value is missing
            // at the end of the line.
            return std::nullopt;
        }
    }
    // Written as a negated comparison so that a NaN scale is refused too. Text that is no number
    // reads as 0 and fails here as well.
    if (options.data.empty() || options.server.empty() || options.operations.empty() || !(options.waitScale > 0)) {
        return std::nullopt;
    }
    return options;
}

// Polls `step` until it answers; 0 when it has not within the time-out.
int pollSessionOperation(const std::function<int()>& step)
{
    // The steady clock keeps the limit independent of changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + kServerClientTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // Zero means "not finished, call again". Any other value ends the polling, negative ones
        // included, so the caller has to test the sign.
        if (const int result = step(); result != 0) {
            return result;
        }
        std::this_thread::sleep_for(kServerClientFrame);
    }
    std::fputs("dvtool: the operation did not end within 60 s\n", stderr);
    return 0;
}

// Runs one operation and prints its line; whether it succeeded.
bool runSessionOperation(purchase::Client& client, const Operation& operation)
{
    int result = 0;
    if (operation.name == "version") {
        // Declared outside the polled function, so that a value stored during any call is still
        // there when the operation ends.
        int status = -1;
        result = pollSessionOperation([&] { return client.getStoreUrl(&status); });
        if (result > 0) {
            std::printf("result %d status %d\n", result, status);
            return true;
        }
    } else if (operation.name == "find") {
        // Filled with zeros, so that it holds an empty string until a name is written.
        char name[purchase::Client::kFoundNameCapacity] = {};
        result = pollSessionOperation([&] { return client.findFile(name, sizeof name, operation.argument.c_str()); });
        if (result > 0) {
            std::printf("%s\n", name);
            return true;
        }
    } else if (operation.name == "download") {
        // One progress object serves the whole series of polls, and its total is read only after
        // the download has succeeded.
        purchase::FileTransferProgress progress;
        result = pollSessionOperation([&] { return client.downloadFile(operation.argument.c_str(), &progress); });
        if (result > 0) {
            std::printf("result %d size %lld\n", result, static_cast<long long>(progress.bytesTotal));
            return true;
        }
    } else if (operation.name == "unpack") {
        purchase::FileTransferProgress progress;
        // Success has no line of its own here: both outcomes go on to the shared line at the end.
        result =
            pollSessionOperation([&] { return client.unpackDownloadedFile(operation.argument.c_str(), &progress); });
    } else {
        // The parser admits only five operation names, so this branch is the connection check. It
        // runs a task with two empty callbacks, leaving just the result to report.
        result = pollSessionOperation([&] {
            return client.runTask(
                0, [] {}, [] {});
        });
    }
    // Prints for the connection check, for the unpack and for every failure. A time-out shows as
    // "result 0", which counts as a failure because only positive results succeed.
    std::printf("result %d\n", result);
    return result > 0;
}

int runServerClient(const Arguments& args)
{
    const std::optional<ServerClientOptions> options = parseServerClient(args);
    if (!options) {
        return usageError(kServerClient);
    }
    // Lives until the function returns, and so is still there while the library is being stopped.
    ServerClientToolApp application(options->data, options->server, options->env);
    application.startLibrary();
    purchase::Client& client = purchase::Client::instance();
    // Wait scale and transport mode are set before the session opens, so that it starts with them.
    client.setWaitScale(options->waitScale);
    client.setTcpMode(options->tcp);
    client.openSession();

    int exitCode = kExitOk;
    for (const Operation& operation : options->operations) {
        if (!runSessionOperation(client, operation)) {
            exitCode = kExitFailed;
            // Later operations may depend on earlier ones, as an unpack does on its download, so
            // the first failure ends the run. Leaving the loop, and not the function, lets the
            // library still be stopped.
            break;
        }
    }
    purchase::stopLibrary();
    return exitCode;
}

} // namespace
} // namespace dvtool
