// dvtool makerid login: one run of the maker-ID form login against the
// maker-ID site at --host (over https, trusting DIR's data path's CA bundle):
// the login dialog answers "log in" with --email and --password once, an
// error's dialog OK, the dialog after it cancel. Prints "result R token T"
// for a login, "result R" otherwise; the texts typed are never printed.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "Command.h"
#include "ToolAccountHost.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/net/CurlManager.h"
#include "dravel/fw/util/EnginePaths.h"
#include "fw/frame/ExternalAccountManager.h"
#include "fw/frame/TolvanIdLoginUtil.h"

namespace dvtool {
namespace {

using dravel::fw::frame::ExternalAccountManager;
using dravel::fw::menu::MenuApi;

constexpr auto kLoginTimeout = std::chrono::seconds(150);
constexpr int kLogIn = 1;
constexpr int kCancel = 4;

int runMakerId(const Arguments& args);

const Command kMakerId{"makerid", "login --data DIR --host HOST[:PORT] --email E --password P",
                       "logs in to the maker-ID site with the form login as the engine does; prints \"result R "
                       "token T\" or \"result R\"",
                       runMakerId};
const RegisterCommand kRegisterMakerId(kMakerId);

struct MakerIdOptions {
    std::string data;
    std::string host;
    std::optional<std::string> email;
    std::optional<std::string> password;
};

std::optional<MakerIdOptions> parseMakerId(const Arguments& args)
{
    if (args.empty() || args[0] != "login") {
        return std::nullopt;
    }
    MakerIdOptions options;
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        const std::string& word = args[i];
        if (word == "--data") {
            options.data = args[i + 1];
        } else if (word == "--host") {
            options.host = args[i + 1];
        } else if (word == "--email") {
            options.email = args[i + 1];
        } else if (word == "--password") {
            options.password = args[i + 1];
        } else {
            return std::nullopt;
        }
    }
    if (args.size() % 2 == 0 || options.data.empty() || options.host.empty() || !options.email || !options.password) {
        return std::nullopt;
    }
    return options;
}

int runMakerId(const Arguments& args)
{
    const std::optional<MakerIdOptions> options = parseMakerId(args);
    if (!options) {
        return usageError(kMakerId);
    }
    attachStderrSink();
    dravel::fw::util::EnginePaths::setDataDirectory(options->data);
    dravel::fw::net::CurlManager::initialize();
    if (!dravel::fw::net::CurlManager::isInitialized()) {
        return failure("the network library could not be started");
    }
    ToolAccountHost host("dev", true, options->host);
    std::optional<std::pair<int, std::string>> done;
    {
        ExternalAccountManager manager(host);
        ExternalAccountManager::TolvanIdLoginUtil& login = manager.formLogin();
        login.requestLogin([&done](int result, const std::string& token) { done.emplace(result, token); });
        int typed = -1;
        runFrames(
            {kLogIn, 0, kCancel},
            [&] {
                manager.update();
                // The first form gets the texts, as if the player typed them.
                if (typed < 0 && login.loginDialog() >= 0) {
                    typed = login.loginDialog();
                    if (dravel::fw::menu::MenuObject* form = MenuApi::findMenu(typed)) {
                        form->loginCallback(*options->email, *options->password);
                    }
                }
            },
            [&done] { return done.has_value(); }, kLoginTimeout);
    }
    dravel::fw::net::CurlManager::terminate();
    if (!done) {
        return failure("the login did not end in time");
    }
    if (done->first == 0 && !done->second.empty()) {
        std::printf("result %d token %s\n", done->first, done->second.c_str());
    } else {
        std::printf("result %d\n", done->first);
    }
    return done->first == 0 ? kExitOk : kExitFailed;
}

} // namespace
} // namespace dvtool
