// dvtool net: the network layer from the command line. http get: one HTTP
// or HTTPS GET through the engine's transport, verifying peers against the CA
// bundle under the data directory's data path ("<DIR>/data/root/ssl/cacert.pem"),
// or the system's store when there is none. The other subcommands are in
// net_address_commands.cpp, net_json_commands.cpp and
// net_http_encode_commands.cpp.
#include "net_commands.h"

#include <cstdio>
#include <optional>
#include <string>

#include "dravel/fw/net/CurlManager.h"
#include "dravel/fw/net/Http.h"
#include "dravel/fw/util/EnginePaths.h"

namespace dvtool {
namespace {

// Declared ahead because kNet stores it, while its body passes kNet on for usage errors.
int runNet(const Arguments& args);

const Command kNet{
    "net",
    "http get --data DIR URL | http type KIND CONTENT-TYPE | http encode --kind K [--key TEXT] [--salt HEX] "
    "[--type CONTENT-TYPE] --hex BODY | adapters | ipv6 ADDRESS[%ZONE]... | json TEXT TYPE:KEY[=DEFAULT]...",
    "http get fetches URL and prints \"result R\" (the framework result code), followed by \" status S bytes B\" "
    "when a response arrived, exiting 1 unless R is 0; http type prints the Content-Type a request body of "
    "encoding KIND leaves; http encode prints a body's encoding (the encryption kinds with AES256_CTR and the "
    "16-byte salt given) as \"type T\", \"transfer-encoding E\" (when set) and \"body HEX\"; adapters lists the "
    "machine's network adapters, one line "
    "each: \"KIND up|down INDEX NAME (DESCRIPTION)\" and \" ADDRESS/PREFIX KIND\" per address held; ipv6 prints "
    "each address in its short form; json reads the object's members with the lenient readers (TYPE int, int64, "
    "uint64, bool, string or text; int falls back to 7, string and text to an empty text) and prints the values "
    "separated by blanks",
    runNet};
const RegisterCommand kRegisterNet(kNet);

int runHttpGet(const Arguments& args);

// Picks the subcommand from the first word, or the first two for http, and strips those words
// before handing the arguments on. The handlers receive kNet because they have no Command of their
// own, so a usage error in one of them shows the usage of the whole net command.
int runNet(const Arguments& args)
{
    if (args.empty()) return usageError(kNet);
    // The emptiness check above must come first, as begin() + 1 is invalid on an empty list.
    const Arguments rest(args.begin() + 1, args.end());
    if (args[0] == "adapters") return runNetAdapters(kNet, rest);
    if (args[0] == "ipv6") return runNetIpv6(kNet, rest);
    if (args[0] == "json") return runNetJson(kNet, rest);
    if (args[0] == "http" && args.size() > 1 && args[1] == "type")
        return runNetHttpType(kNet, Arguments(args.begin() + 2, args.end()));
    if (args[0] == "http" && args.size() > 1 && args[1] == "encode")
        return runNetHttpEncode(kNet, Arguments(args.begin() + 2, args.end()));
    // Stands after the type and encode tests, since runHttpGet refuses a second word other than
    // "get". It receives the full list and skips both words itself.
    if (args[0] == "http") return runHttpGet(args);
    return usageError(kNet);
}

int runHttpGet(const Arguments& args)
{
    if (args.size() < 2 || args[1] != "get") return usageError(kNet);
    std::optional<std::string> data;
    std::optional<std::string> url;
    for (std::size_t next = 2; next < args.size(); ++next) {
        // A trailing "--data" without a value fails this test, is refused as a URL for its leading
        // dashes, and so ends in the usage error. A second URL ends there too, while a repeated
        // --data replaces the first.
        if (args[next] == "--data" && next + 1 < args.size()) {
            data = args[++next];
        } else if (!url && args[next].rfind("--", 0) != 0) {
            url = args[next];
        } else {
            return usageError(kNet);
        }
    }
    if (!data || !url) return usageError(kNet);

    attachStderrSink();
    // Set before the transport starts, because the CA bundle is looked up below this directory.
    dravel::fw::util::EnginePaths::setDataDirectory(*data);
    dravel::fw::net::CurlManager::initialize();
    if (!dravel::fw::net::CurlManager::isInitialized()) return failure("the network library could not be started");
    std::int32_t result;
    {
        // The block destroys the request before terminate() shuts the library down. The result
        // lives outside it because the exit code is worked out afterwards.
        dravel::fw::net::Http http;
        http.url_ = *url;
        http.perform(dravel::fw::net::Http::RequestLogType::None);
        result = http.getResultCode();
        // A status above 0 is the sign that a response arrived; otherwise the line holds the
        // framework result alone.
        if (http.status_ > 0) {
            std::printf("result %d status %d bytes %zu\n", result, http.status_, http.body_.size());
        } else {
            std::printf("result %d\n", result);
        }
    }
    dravel::fw::net::CurlManager::terminate();
    // The exit code follows the framework result; the HTTP status is printed but not consulted
    // here.
    return result == 0 ? kExitOk : kExitFailed;
}

} // namespace
} // namespace dvtool
