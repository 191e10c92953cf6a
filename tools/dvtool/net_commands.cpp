// dvtool net http get: one HTTP or HTTPS GET through the engine's transport,
// verifying peers against the CA bundle under the data directory's data path
// ("<DIR>/data/root/ssl/cacert.pem"), or the system's store when there is
// none.
#include <cstdio>
#include <optional>
#include <string>

#include "Command.h"
#include "dravel/fw/net/CurlManager.h"
#include "dravel/fw/net/Http.h"
#include "dravel/fw/util/EnginePaths.h"

namespace dvtool {
namespace {

int runNet(const Arguments& args);

const Command kNet{"net", "http get --data DIR URL",
                   "fetches URL and prints \"result R\" (the framework result code), followed by \" status S bytes "
                   "B\" when a response arrived; exits 1 unless R is 0",
                   runNet};
const RegisterCommand kRegisterNet(kNet);

int runNet(const Arguments& args)
{
    if (args.size() < 2 || args[0] != "http" || args[1] != "get") return usageError(kNet);
    std::optional<std::string> data;
    std::optional<std::string> url;
    for (std::size_t next = 2; next < args.size(); ++next) {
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
    dravel::fw::util::EnginePaths::setDataDirectory(*data);
    dravel::fw::net::CurlManager::initialize();
    if (!dravel::fw::net::CurlManager::isInitialized()) return failure("the network library could not be started");
    std::int32_t result;
    {
        dravel::fw::net::Http http;
        http.url_ = *url;
        http.perform(dravel::fw::net::Http::RequestLogType::None);
        result = http.getResultCode();
        if (http.status_ > 0) {
            std::printf("result %d status %d bytes %zu\n", result, http.status_, http.body_.size());
        } else {
            std::printf("result %d\n", result);
        }
    }
    dravel::fw::net::CurlManager::terminate();
    return result == 0 ? kExitOk : kExitFailed;
}

} // namespace
} // namespace dvtool
