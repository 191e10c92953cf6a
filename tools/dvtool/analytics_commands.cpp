// dvtool analytics: one analytics event through the engine's analytics
// service, initialised as the logo sub-frame does it; its log lines (the
// event text and its members) go to stderr.
#include <cstdlib>
#include <string>

#include "Command.h"
#include "dravel/fw/online/AdManager.h"

namespace dvtool {
namespace {

int runAnalytics(const Arguments& args);

const Command kAnalytics{"analytics", "event NAME ARGUMENT",
                         "logs the analytics event NAME with ARGUMENT as the player does: the tracked name, "
                         "the JSON event text and its members in key order",
                         runAnalytics};
const RegisterCommand kRegisterAnalytics(kAnalytics);

int runAnalytics(const Arguments& args)
{
    if (args.size() != 3 || args[0] != "event") {
        return usageError(kAnalytics);
    }
    char* end = nullptr;
    const long argument = std::strtol(args[2].c_str(), &end, 10);
    if (end == args[2].c_str() || *end != '\0') {
        return usageError(kAnalytics);
    }
    attachStderrSink();
    dravel::fw::online::AdManager ads;
    ads.setInitialized(true);
    ads.trackEvent(args[1], static_cast<std::int32_t>(argument));
    return kExitOk;
}

} // namespace
} // namespace dvtool
