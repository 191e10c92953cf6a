// dvtool patchinfo and patchurls: the patch information, the query key and
// the patch and expansion-file URLs the engine's version checker builds for
// an application identity, offline. The checker's log goes to stderr.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "Command.h"
#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/frame/VersionChecker.h"
#include "dravel/fw/platform/SystemInfo.h"
#include "dravel/fw/purchase/FileUtilHooks.h"
#include "dravel/fw/util/FileUtil.h"
#include "fw/frame/MainFramePatchHost.h"

namespace dvtool {
namespace {

using dravel::fw::frame::ServerAddress;
using dravel::fw::frame::VersionChecker;

// Both are declared ahead because the Command objects store them and their bodies refer back to
// those objects.
int runPatchinfo(const Arguments& args);
int runPatchurls(const Arguments& args);

const Command kPatchinfo{"patchinfo", "--app-id ID [--language N] [--server-env ENV] [--patch-dir DIR]",
                         "prints the patch-information name and the query key of the application ID (the patch "
                         "directory, made with mode 0700, is the current folder unless given)",
                         runPatchinfo};
const Command kPatchurls{"patchurls", "--app-id ID --project NAME --discovery FILE [--server-env ENV]",
                         "prints the patch url and the expansion-file urls built from the discovery FILE; fails when "
                         "it gives no https patch url",
                         runPatchurls};
const RegisterCommand kRegisterPatchinfo(kPatchinfo);
const RegisterCommand kRegisterPatchurls(kPatchurls);

// What a discovery query answers without a server to ask: the host does not
// resolve.
constexpr int kNoServer = -12004;

// The root frame's platform names, which the patch names carry.
constexpr const char* kPlatform = "win";

// The engine frame as the command line describes it.
class ToolHost final : public VersionChecker::Host {
public:
    // The getters hand the checker the values the run functions put in the public fields. Those
    // fields have to be filled before the checker is used, as it asks for them through this
    // interface.
    std::string patchDirectory() const override { return patchDirectory_; }
    std::string patchPlatform() const override { return kPlatform; }
    std::string osName() const override { return kPlatform; }
    std::string applicationId() const override { return applicationId_; }
    std::string serverEnvironment() const override { return serverEnvironment_; }
    std::int64_t applicationVersion() const override
    {
        // Taken from the game's own host class, so the tool and the game present the same
        // application version.
        return dravel::fw::frame::MainFramePatchHost::kApplicationVersion;
    }
    std::int32_t languageIndex() const override { return languageIndex_; }
    std::string deploymentText() const override { return {}; }
    std::string deviceName() const override
    {
        // Collected from the running machine at each call, so whatever the checker derives from
        // the device name can differ between machines.
        dravel::fw::platform::SystemInfo info;
        dravel::fw::platform::SystemInfo::collect(info);
        return info.model;
    }
    std::string projectName() const override { return projectName_; }
    std::string discoveryHostName() const override { return {}; }
    // The tool is offline: it reads patch environments from files and never
    // asks a discovery server.
    bool isOfflineApplication() const override { return true; }
    // Leaves the reply text untouched; the caller has just the error code to go by.
    int queryServer(const std::string&, std::string&) override { return kNoServer; }

    // The checker hands its findings to the host through these setters. The tool has no engine to
    // configure, so the ones with empty bodies drop their values.
    void setPurchaseServerAddress(std::string) override {}
    void setSpValue(std::int32_t) override {}
    void setWebServer(ServerAddress) override {}
    void setMediaModePair(std::int32_t, std::int32_t) override {}
    void setObbUrls(std::string url, std::string devUrl) override
    {
        // Kept because the expansion-file URLs arrive through this call, while the patch URL is
        // read from the checker's patch information. runPatchurls prints both kinds.
        obbUrl = std::move(url);
        obbDevUrl = std::move(devUrl);
    }

    // The current folder by default; runPatchinfo passes this value back as the fallback for
    // --patch-dir.
    std::string patchDirectory_ = ".";
    std::string applicationId_;
    std::string serverEnvironment_;
    std::string projectName_;
    std::int32_t languageIndex_ = 0;
    std::string obbUrl;
    std::string obbDevUrl;
};

// "--name value" pairs; false for an odd count, an unknown name or a repeat.
bool parseOptions(const Arguments& args, std::map<std::string, std::string>& options,
                  std::initializer_list<const char*> known)
{
    if (args.size() % 2 != 0) return false;
    for (std::size_t next = 0; next < args.size(); next += 2) {
        bool isKnown = false;
        for (const char* name : known) isKnown = isKnown || args[next] == name;
        // emplace() refuses a name already in the map, and its second member is then false.
        // "--app-id A --app-id B" therefore fails here, where plain assignment would silently keep
        // B.
        if (!isKnown || !options.emplace(args[next], args[next + 1]).second) return false;
    }
    return true;
}

// The fallback applies to an absent name; an option given as empty text returns that empty text.
// The result is a copy, independent of the map.
std::string option(const std::map<std::string, std::string>& options, const char* name, std::string fallback = {})
{
    const auto found = options.find(name);
    return found != options.end() ? found->second : fallback;
}

int runPatchinfo(const Arguments& args)
{
    std::map<std::string, std::string> options;
    // Tests that the option is present, not that it has content: an empty application ID gets
    // through.
    if (!parseOptions(args, options, {"--app-id", "--language", "--server-env", "--patch-dir"}) ||
        !options.contains("--app-id")) {
        return usageError(kPatchinfo);
    }
    ToolHost host;
    host.applicationId_ = option(options, "--app-id");
    host.serverEnvironment_ = option(options, "--server-env");
    host.patchDirectory_ = option(options, "--patch-dir", host.patchDirectory_);
    const std::string language = option(options, "--language", "0");
    char* end = nullptr;
    const long index = std::strtol(language.c_str(), &end, 10);
    // The empty text needs its own test: strtol converts nothing and leaves end on the terminator,
    // so *end alone would accept it as 0. "3x" stops at 'x' and is refused.
    if (language.empty() || *end != '\0') return usageError(kPatchinfo);
    host.languageIndex_ = static_cast<std::int32_t>(index);

    attachStderrSink();
    // Declared after the host it works through, so it is destroyed first.
    VersionChecker checker(host);
    // Must run before the two reads below, which print what it has set up.
    checker.initPatchInfo();
    std::printf("patchinfo %s\n", checker.patchInfo()->patchInfoName.c_str());
    std::printf("querykey %s\n", checker.queryKey().c_str());
    return kExitOk;
}

int runPatchurls(const Arguments& args)
{
    std::map<std::string, std::string> options;
    // The same parser with a different list: --language and --patch-dir are unknown names here and
    // give a usage error.
    if (!parseOptions(args, options, {"--app-id", "--project", "--discovery", "--server-env"}) ||
        !options.contains("--app-id") || !options.contains("--project") || !options.contains("--discovery")) {
        return usageError(kPatchurls);
    }
    ToolHost host;
    host.applicationId_ = option(options, "--app-id");
    host.serverEnvironment_ = option(options, "--server-env");
    host.projectName_ = option(options, "--project");
    const std::string discovery = option(options, "--discovery");

    attachStderrSink();
    // The configuration reader reaches files through the library's hooks.
    dravel::fw::util::FileUtil::installServerClientFileHooks();
    dravel::fw::util::ConfigFile environment(discovery);
    environment.setPath(discovery);
    // A file that cannot be loaded ends the command before a checker exists, so this failure stays
    // distinct from a readable file without a usable patch URL.
    if (!environment.load()) return failure("cannot read " + discovery);

    VersionChecker checker(host);
    // The order matters: this prepares the patch information, and buildPatchUrls() then stores the
    // patch URL in it and passes the expansion-file URLs to the host.
    checker.initPatchInfo();
    checker.buildPatchUrls(environment);
    const std::string& patchUrl = checker.patchInfo()->patchUrl;
    // An empty patch URL is the failure sign. The expansion-file URLs are not tested; an empty one
    // prints as "<>", which the brackets make visible.
    if (patchUrl.empty()) return failure("no https patch url in " + discovery);
    std::printf("patch url <%s>\n", patchUrl.c_str());
    std::printf("*** obb url <%s>\n", host.obbUrl.c_str());
    std::printf("*** obb dev url <%s>\n", host.obbDevUrl.c_str());
    return kExitOk;
}

} // namespace
} // namespace dvtool
