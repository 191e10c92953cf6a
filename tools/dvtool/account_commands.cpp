// dvtool account link: one run of the external account links as the account
// sub-frame asks for it (the store account, mask 0x4000) against the
// server-client server, every dialog answered OK; the store's player is
// --player. Prints "result R"; the session's files live under DIR/data.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "Command.h"
#include "ServerClientToolApp.h"
#include "ToolAccountHost.h"
#include "fw/frame/ExternalAccountManager.h"
#include "hiscore/HiScore.h"
#include "hiscore/platform/local/HiScoreLocalStoreImpl.h"
#include "purchase/Client.h"
#include "purchase/Entry.h"

namespace dvtool {
namespace {

constexpr auto kLinkTimeout = std::chrono::seconds(60);
constexpr std::uint64_t kStoreAccount = 0x4000;
// More than one answer is supplied because a link can raise several dialogs; each is 0, the OK
// answer.
constexpr int kDialogAnswers = 32;

// Declared early because kAccount needs its address while its body needs kAccount for the usage
// message.
int runAccount(const Arguments& args);

const Command kAccount{"account",
                       "link --data DIR --server HOST[:PORT] [--env E] [--player ID] [--offline] [--wait-scale S]",
                       "links the store account (player ID) with the server-client session's account as the boot "
                       "does, every dialog answered OK; prints \"result R\"",
                       runAccount};
const RegisterCommand kRegisterAccount(kAccount);

struct AccountOptions {
    std::string data;
    std::string server;
    std::string environment = "dev";
    std::string player;
    bool offline = false;
    double waitScale = 1.0;
};

// A value option takes the next word by advancing i. As the last word it has no value, matches no
// branch and is refused like an unknown option.
std::optional<AccountOptions> parseAccount(const Arguments& args)
{
    if (args.empty() || args[0] != "link") {
        return std::nullopt;
    }
    AccountOptions options;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        const bool hasValue = i + 1 < args.size();
        if (word == "--data" && hasValue) {
            // ServerClientToolApp needs an absolute folder. Run in /w, "x/../d" becomes "/w/d".
            options.data = std::filesystem::absolute(args[++i]).lexically_normal().string();
        } else if (word == "--server" && hasValue) {
            options.server = args[++i];
        } else if (word == "--env" && hasValue) {
            options.environment = args[++i];
        } else if (word == "--player" && hasValue) {
            options.player = args[++i];
        } else if (word == "--wait-scale" && hasValue) {
            options.waitScale = std::atof(args[++i].c_str());
        } else if (word == "--offline") {
            options.offline = true;
        } else {
            return std::nullopt;
        }
    }
    // atof gives 0 for text that is no number, so such a scale is refused here; the negated
    // comparison refuses NaN as well.
    if (options.data.empty() || options.server.empty() || !(options.waitScale > 0)) {
        return std::nullopt;
    }
    return options;
}

// Builds the surroundings from the outside in: the store first, then the library and its session,
// then the host and the link manager. They are taken down in reverse, before the outcome is looked
// at, so a time-out cleans up in the same way as a finished link.
int runAccount(const Arguments& args)
{
    const std::optional<AccountOptions> options = parseAccount(args);
    if (!options) {
        return usageError(kAccount);
    }
    attachStderrSink();
    hiscore::platform::local::LocalStoreSettings settings;
    settings.playerId = options->player;
    settings.applicationId = 1;
    settings.folder = options->data + "/store";
    hiscore::platform::local::HiScoreLocalStoreImpl store(settings, nullptr);
    store.doInitialize(0);
    hiscore::setImpl(&store);

    ServerClientToolApp application(options->data, options->server, options->environment);
    application.startLibrary();
    purchase::Client& client = purchase::Client::instance();
    client.setWaitScale(options->waitScale);
    client.openSession();

    ToolAccountHost host(options->environment, options->offline, {});
    // Stays empty until the callback runs, which keeps a time-out apart from every result code,
    // negative ones included.
    std::optional<int> result;
    {
        // The inner scope ends the manager while its host, the library and the store are still
        // there, since it works through them.
        dravel::fw::frame::ExternalAccountManager manager(host);
        // This sets up the request; the update calls made by runFrames carry it on until the
        // callback fills result.
        manager.requestLinks([&result](int r) { result = r; }, kStoreAccount);
        // The return value is not needed, as result itself tells whether the link ended.
        runFrames(
            std::vector<int>(kDialogAnswers, 0), [&manager] { manager.update(); },
            [&result] { return result.has_value(); }, kLinkTimeout);
    }
    purchase::stopLibrary();
    // store is a local object, so the global pointer to it has to be cleared before this function
    // returns.
    hiscore::setImpl(nullptr);
    if (!result) {
        return failure("the link did not end within 60 s");
    }
    std::printf("result %d\n", *result);
    // A negative result is still printed, but the command exits as failed: -1 gives "result -1"
    // and kExitFailed.
    return *result >= 0 ? kExitOk : kExitFailed;
}

} // namespace
} // namespace dvtool
