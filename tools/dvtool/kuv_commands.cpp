// dvtool kuv: the live-service client from the command line. The engine
// configuration F names the service's hosts (kuv_web_host, kuv_api_host,
// kuv_ws_host); D is the data directory whose data path holds the CA bundle
// ("<D>/data/root/ssl/cacert.pem"). --kuid K stands for a signed-in user
// when no login comes first.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "Command.h"
#include "KuvLoginFlowRun.h"
#include "KuvSocketRun.h"
#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/kuv/KuvEventType.h"
#include "dravel/fw/net/CurlManager.h"
#include "dravel/fw/util/EnginePaths.h"
#include "fw/kuv/KuvManagerImpl.h"

namespace dvtool {
namespace {

namespace DravelConfig = dravel::fw::util::DravelConfig;
using dravel::fw::kuv::KuvManagerImpl;

// Turns the command line into a KuvRun, brings up the configuration, the data directory and the
// network library, and then drives one client through a single kind of run. A login flow is
// preferred, then a socket session, and otherwise the direct login with its optional save, load
// and friends steps. The steps report through return codes that are folded into one flag, which
// becomes the exit code. The configuration has to be loaded before the client asks its host for
// the server environment, and the client has to be gone before the network library ends.
int runKuv(const Arguments& args);

const Command kKuv{
    "kuv",
    "--config F --data D [--kuid K] [--server S] (login MAIL PASSWORD [save TEXT] [load OUT] [friends OFFSET LIMIT] "
    "| socket TOKEN (create-room N | events N) | login-flow [--initialize] [--mail M] [--password P] [--wait-scale W])",
    "signs in with MAIL and PASSWORD and prints \"result R\", followed by \" kuid K uuid U\" when R is 0; "
    "save uploads TEXT to the service's file storage and load writes the stored text into OUT, each printing "
    "\"result R\"; friends reads that page of the friend list, prints \"code R users N\" and then "
    "\"texture UUID BYTES\" as each friend's picture arrives; socket opens the JSON-RPC connection with TOKEN "
    "(\"connect C\" when it fails), then create-room asks for a room of N members and prints \"callback C\" and "
    "\"rooms R\", or events prints \"event NAME\" for the next N events; the server environment is the "
    "configuration's server_env; login-flow runs the login as the player does against the server-client server S "
    "(the session's files under D/data, its waits scaled by W), answering the login dialog with M and P, and prints "
    "\"dialog login\" "
    "when it shows, \"error C\" for an error dialog (ending the run) and \"event NAME\" with the result; exits 1 "
    "unless everything came through",
    runKuv};
const RegisterCommand kRegisterKuv(kKuv);

// The tool as the client's host: the configured environment, no machine
// description.
class ToolHost final : public dravel::fw::kuv::KuvHost {
public:
    // Looked up at each call, so the answer depends on runKuv having loaded the configuration
    // first.
    std::string configuredServerEnv() override { return DravelConfig::getString("server_env", ""); }
    std::string effectiveServerEnv() override { return configuredServerEnv(); }
    std::string applicationId() override { return "dvtool"; }
    std::int32_t languageIndex() override { return 0; }
    dravel::fw::kuv::KuvDeviceTexts deviceTexts() override { return {}; }
    // No browser in a tool.
    void openWebViewRequest(const dravel::fw::frame::WebViewRequest&, const std::string& url,
                            dravel::fw::frame::WebViewListener) override
    {
        std::fprintf(stderr, "dvtool: no browser for %s\n", url.c_str());
    }
};

// The two optionals select the kind of run: loginFlow is looked at first, then socket, and with
// neither set the mail and password are used. parse fills at most one of them.
struct KuvRun {
    std::string config;
    std::string data;
    std::string kuid;
    std::optional<KuvSocketAction> socket;
    std::optional<KuvLoginFlow> loginFlow;
    std::string server;
    std::string mail;
    std::string password;
    std::optional<std::string> save;
    std::optional<std::string> load;
    std::optional<std::pair<int, int>> friends;
};

bool parse(const Arguments& args, KuvRun& run)
{
    std::size_t next = 0;
    // Options come in pairs ahead of the command word, and a repeated one overrides the earlier
    // value. A last option without its value ends the loop and is then rejected, because it
    // matches none of the command words below.
    while (next + 1 < args.size() && args[next].rfind("--", 0) == 0) {
        if (args[next] == "--config") {
            run.config = args[next + 1];
        } else if (args[next] == "--data") {
            run.data = args[next + 1];
        } else if (args[next] == "--kuid") {
            run.kuid = args[next + 1];
        } else if (args[next] == "--server") {
            run.server = args[next + 1];
        } else {
            return false;
        }
        next += 2;
    }
    // The count is checked first, so the action word is read only when it exists. With any other
    // count the line falls through to the login test and fails there. A count that is not a number
    // becomes 0 through atoi.
    if (next + 4 == args.size() && args[next] == "socket" && isKuvSocketAction(args[next + 2])) {
        run.socket = KuvSocketAction{args[next + 1], args[next + 2], std::atoi(args[next + 3].c_str())};
        return !run.config.empty() && !run.data.empty();
    }
    if (next < args.size() && args[next] == "login-flow") {
        run.loginFlow.emplace();
        // The flow keeps its own copies of the data directory and server, so both options must
        // stand before the word login-flow to get here.
        run.loginFlow->data = run.data;
        run.loginFlow->server = run.server;
        return parseKuvLoginFlow(args, next + 1, *run.loginFlow) && !run.config.empty() && !run.data.empty();
    }
    if (next + 3 > args.size() || args[next] != "login") return false;
    run.mail = args[next + 1];
    run.password = args[next + 2];
    // Each step takes a word and one value, and friends takes one more, hence the extra increment.
    // For "friends 0 20" at index 7 of 10 words, next goes to 8 and then to 10, which equals the
    // size and passes the final test. A leftover single word stops the loop one short and fails
    // that test.
    for (next += 3; next + 1 < args.size(); next += 2) {
        if (args[next] == "friends" && next + 2 < args.size()) {
            run.friends = {std::atoi(args[next + 1].c_str()), std::atoi(args[next + 2].c_str())};
            ++next;
        } else if (args[next] == "save") {
            run.save = args[next + 1];
        } else if (args[next] == "load") {
            run.load = args[next + 1];
        } else {
            return false;
        }
    }
    return next == args.size() && !run.config.empty() && !run.data.empty();
}

// Applies to the list and to the pictures separately, so the two waits together can last twice
// this long.
constexpr auto kFriendsTimeLimit = std::chrono::seconds(30);

// One page of the friend list, then every friend's picture as the host hears
// of it.
bool readFriends(KuvManagerImpl& client, int offset, int limit)
{
    std::size_t textures = 0;
    // Installed before the list is requested, so that a picture arriving while the list is still
    // awaited is counted as well.
    client.setEventHandler(
        [&textures](dravel::fw::kuv::KuvEventType type, const std::shared_ptr<dravel::fw::kuv::KuvObject>& object) {
            dravel::fw::kuv::KuvUser* user = object ? object->asUser() : nullptr;
            if (type != dravel::fw::kuv::KUV_EVENT_USER_TEXTURE_UPDATED || user == nullptr) return;
            std::printf("texture %s %zu\n", user->uuid.c_str(), user->image->data.size());
            ++textures;
        });
    std::optional<int> code;
    // Friends whose picture is on its way.
    std::size_t awaited = 0;
    dravel::fw::kuv::KuvUserListQuery query;
    query.kind = 1;
    query.offset = offset;
    query.limit = limit;
    client.getUserList(query, [&](const std::vector<std::shared_ptr<dravel::fw::kuv::KuvUser>>& users, int result) {
        code = result;
        for (const std::shared_ptr<dravel::fw::kuv::KuvUser>& user : users) {
            // Adds 1 for a friend who has a picture address but no picture data yet. Of three
            // friends, one without an address, one already loaded and one still loading, only the
            // last is waited for.
            awaited += !user->image->url.empty() && user->image->data.empty();
        }
        std::printf("code %d users %zu\n", result, users.size());
    });
    if (!stepKuvUntil(
            client, [&] { return code.has_value(); }, kFriendsTimeLimit)) {
        failure("no answer to the friend list");
        return false;
    }
    // With nothing awaited the condition holds from the start, for instance when the page is
    // empty. The comparison is not an equality because updates may also come for users who were
    // not counted.
    const bool pictures = stepKuvUntil(
        client, [&] { return textures >= awaited; }, kFriendsTimeLimit);
    if (!pictures) std::fputs("dvtool: not every picture arrived\n", stderr);
    return *code == 0 && pictures;
}

// The sign-in, then the save, the load and the friends; true when each gave 0.
bool runLogin(KuvManagerImpl& client, const KuvRun& run)
{
    // doLogin is given no credentials, so they are written through the client's accessors
    // beforehand.
    client.getMailAddress() = run.mail;
    client.getPassword() = run.password;
    client.doLogin({});
    const std::int32_t signedIn = client.jobResult();
    if (signedIn == 0) {
        std::printf("result 0 kuid %s uuid %s\n", client.getUser()->kuid.c_str(), client.getUser()->uuid.c_str());
    } else {
        std::printf("result %d\n", signedIn);
    }
    bool allDone = signedIn == 0;
    // The later steps run even after a failed sign-in, and each prints its own result. Saving
    // comes before loading whatever their order on the command line, since parse keeps only the
    // values.
    if (run.save) {
        const std::int32_t result = client.saveToKuvGame(run.save->c_str());
        std::printf("result %d\n", result);
        allDone = allDone && result == 0;
    }
    if (run.load) {
        const std::int32_t result = client.downloadFile(run.load->c_str());
        std::printf("result %d\n", result);
        allDone = allDone && result == 0;
    }
    // The call stands left of the && so that the friends are still read when an earlier step has
    // failed.
    if (run.friends) allDone = readFriends(client, run.friends->first, run.friends->second) && allDone;
    return allDone;
}

int runKuv(const Arguments& args)
{
    KuvRun run;
    if (!parse(args, run)) return usageError(kKuv);
    std::ifstream in(run.config, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading through buffer iterators leaves the stream's state alone, so this catches a file
    // that did not open. An empty file passes as an empty configuration text.
    if (!in && !in.eof()) return failure("cannot read " + run.config);

    attachStderrSink();
    DravelConfig::load(text);
    dravel::fw::util::EnginePaths::setDataDirectory(run.data);
    dravel::fw::net::CurlManager::initialize();
    if (!dravel::fw::net::CurlManager::isInitialized()) return failure("the network library could not be started");

    bool allDone = true;
    {
        // The block ends the client's life before the network library and the configuration are
        // taken down below. The host is declared first and therefore outlives the client that
        // refers to it.
        ToolHost host;
        KuvManagerImpl client(host);
        if (!run.kuid.empty()) client.getUser()->kuid = run.kuid;
        if (run.loginFlow) {
            allDone = runKuvLoginFlow(client, *run.loginFlow) == 0;
        } else {
            allDone = run.socket ? runKuvSocket(client, *run.socket) == 0 : runLogin(client, run);
        }
    }
    dravel::fw::net::CurlManager::terminate();
    DravelConfig::unload();
    return allDone ? 0 : 1;
}

} // namespace
} // namespace dvtool
