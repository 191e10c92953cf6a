// dvtool hiscore --config FILE --data DIR unlock NAME | cloud-save NAME FILE:
// the achievements module run as the engine runs it, over the local store of
// the configuration's "local_store_*" settings and the data path's
// "root/data/hiscore.conf", with the sealed cache in the data path. `unlock`
// signs in, queues the unlock, steps frames until it completes and prints
// "NAME RESULT"; `cloud-save` stores FILE as the cloud file NAME. The
// module's and the store's logs go to stderr.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "Command.h"
#include "WholeFile.h"
#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/online/OnlineServices.h"
#include "dravel/fw/util/EnginePaths.h"
#include "fw/frame/HiScoreEvent.h"
#include "fw/frame/LocalStoreSettings.h"
#include "hiscore/HiScore.h"
#include "hiscore/platform/local/HiScoreLocalStoreImpl.h"

namespace dvtool {
namespace {

namespace DravelConfig = dravel::fw::util::DravelConfig;
namespace EnginePaths = dravel::fw::util::EnginePaths;

// Above both of the store's 8-second budgets.
constexpr auto kRunLimit = std::chrono::seconds(20);
constexpr auto kFrame = std::chrono::milliseconds(1);

int runHiScore(const Arguments& args);

const Command kHiScore{"hiscore", "--config FILE --data DIR unlock NAME | cloud-save NAME FILE",
                       "runs the achievements module over the local store: unlocks NAME and prints its result, or "
                       "stores FILE as the cloud file NAME",
                       runHiScore};
const RegisterCommand kRegisterHiScore(kHiScore);

// The data path is the cache's folder; no server-client session runs here.
class ToolHost final : public dravel::fw::frame::HiScoreEvent::Host {
public:
    explicit ToolHost(std::string folder) : folder_(std::move(folder)) {}
    std::string userDataFolder() override { return folder_; }
    dravel::fw::frame::IStoreNotificationClient* activeStoreNotificationClient() override { return nullptr; }

private:
    std::string folder_;
};

// Calls `step` once a frame until it answers non-zero or the run limit is
// over (nullopt).
template <typename Step>
std::optional<int> runFrames(Step step)
{
    const auto end = std::chrono::steady_clock::now() + kRunLimit;
    while (std::chrono::steady_clock::now() < end) {
        if (const int answer = step(); answer != 0) return answer;
        std::this_thread::sleep_for(kFrame);
    }
    return std::nullopt;
}

int unlock(const std::string& name, const std::string& config)
{
    dravel::fw::online::HiScoreSigner signer(config);
    signer.requestSignIn();
    const auto signedIn = runFrames([&signer] {
        hiscore::processAchievements(0.0f);
        return signer.signIn();
    });
    if (!signedIn) return failure("the sign-in did not end");
    std::optional<int> result;
    hiscore::Request request;
    request.name = name;
    request.value = 1;
    request.completion = [&result](int answer, int) { result = answer; };
    hiscore::postRequest(request);
    if (!runFrames([&result] {
            hiscore::processAchievements(0.0f);
            return result ? 1 : 0;
        })) {
        return failure("the unlock did not complete");
    }
    std::printf("%s %d\n", name.c_str(), *result);
    return kExitOk;
}

int cloudSave(const std::string& name, const std::string& file)
{
    const auto bytes = readWholeFile(file);
    if (!bytes) return failure("cannot read " + file);
    hiscore::IHiScore* store = hiscore::getImpl();
    return store != nullptr && store->saveToCloud(name.c_str(), bytes->data(), int(bytes->size())) ? kExitOk
                                                                                                   : kExitFailed;
}

int runHiScore(const Arguments& args)
{
    std::string configFile;
    std::string dataDirectory;
    std::size_t at = 0;
    for (; at + 1 < args.size() && args[at].rfind("--", 0) == 0; at += 2) {
        if (args[at] == "--config") {
            configFile = args[at + 1];
        } else if (args[at] == "--data") {
            dataDirectory = args[at + 1];
        } else {
            return usageError(kHiScore);
        }
    }
    const bool unlocking = args.size() == at + 2 && args[at] == "unlock";
    const bool saving = args.size() == at + 3 && args[at] == "cloud-save";
    if (configFile.empty() || dataDirectory.empty() || (!unlocking && !saving)) return usageError(kHiScore);

    const auto configText = readWholeFile(configFile);
    if (!configText || !DravelConfig::load(*configText)) return failure("cannot read " + configFile);
    EnginePaths::setDataDirectory(dataDirectory);
    const std::string dataPath = EnginePaths::dataPath().value_or(dataDirectory + "/data");
    const auto settings = dravel::fw::frame::readLocalStoreSettings(dataPath);
    if (!settings) return failure("no local store configured (local_store_platform)");
    hiscore::setImplFactory([&settings](hiscore::IListener* listener) {
        return std::make_unique<hiscore::platform::local::HiScoreLocalStoreImpl>(*settings, listener);
    });

    const std::string hiscoreConfig = readWholeFile(dataPath + "/root/data/hiscore.conf").value_or("");
    ToolHost host(dataPath);
    dravel::fw::frame::HiScoreRequestQueue requests;
    dravel::fw::frame::HiScoreEvent listener(host, requests);
    hiscore::setLogEnabled(true);
    const hiscore::InitParams params{hiscoreConfig.data(), std::int64_t(hiscoreConfig.size()), 0, &listener};
    const auto started = runFrames([&params] { return hiscore::initialize(1, params); });
    int exitCode = kExitFailed;
    if (!started || *started < 0) {
        failure("the store did not start: " + std::to_string(started.value_or(0)));
    } else {
        exitCode = unlocking ? unlock(args[at + 1], hiscoreConfig) : cloudSave(args[at + 1], args[at + 2]);
    }
    runFrames(hiscore::terminate);
    hiscore::setImplFactory(nullptr);
    return exitCode;
}

} // namespace
} // namespace dvtool
