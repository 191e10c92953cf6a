/*
 * Collects the build's identity for the discovery query and turns the environment that comes back
 * into server settings and download urls. initPatchInfo() has to run first: it makes the shared
 * patchInfo_ and the queryKey_ derived from it. setPatchEnvironment() then passes the answer to
 * applyServerSettings(), which hands values to host_, and to buildUrls(), which needs patchInfo_.
 * Settings that are absent read as empty strings and leave the host's values untouched in most
 * branches.
 */
#include "dravel/fw/frame/VersionChecker.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/time/Time.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/Language.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::frame {
namespace {

constexpr std::uint32_t kPatchDirectoryMode = 0700;
constexpr std::string_view kKeySeparator = "::";
// Patches and the web server are reached over TLS only: a discovery file is
// local data that anyone with access to the machine can change.
constexpr std::string_view kSecureScheme = "https";

// A number as formatted input reads it: 0 when the text does not begin with
// one.
std::int32_t readNumber(const std::string& text)
{
    return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

std::string value(const util::ConfigFile& environment, std::string_view section, std::string_view key)
{
    return environment.getString(section, key, "");
}

} // namespace

VersionChecker::VersionChecker(Host& host) : host_(host), timeZoneBias_(time::Time::getTimeZoneBias()) {}

// Clears the state of a check and reads the time zone again. The patch information and queryKey_
// are left as they are.
void VersionChecker::reset()
{
    suspendTimeNs = kNoSuspendTime;
    busy = false;
    busyPatch = false;
    checkRequested = false;
    lightCheck = false;
    pendingNoticeTimeNs = kNoSuspendTime;
    noticeShown = false;
    restartRequested = false;
    timeZoneBias_ = time::Time::getTimeZoneBias();
}

void VersionChecker::initPatchInfo()
{
    // The build's identity does not change while the process runs, and the
    // readers keep the one shared record.
    static std::atomic<bool> made{false};
    // exchange() returns the former value, so only the first caller in the process goes on, even
    // when two threads arrive together.
    if (made.exchange(true)) {
        return;
    }
    createPatchInfo();
}

void VersionChecker::createPatchInfo()
{
    auto info = std::make_shared<PatchInfo>();
    const std::string directory = host_.patchDirectory();
    // A failure is only logged; the record is made all the same, because the query does not need
    // the directory.
    if (util::FileControl::mkdirs(directory, kPatchDirectoryMode) < 0) {
        debugPrint("VersionChecker: cannot create the patch directory <%s>\n", directory.c_str());
    }
    info->patchPlatform = host_.patchPlatform();
    info->osName = host_.osName();
    const std::string applicationId = host_.applicationId();
    // Keeps what follows the last dot: "com.example.game" gives "game". An id without a dot is
    // used whole.
    const std::size_t dot = applicationId.rfind('.');
    info->shortName = dot == std::string::npos ? applicationId : applicationId.substr(dot + 1);
    const std::string environment = host_.serverEnvironment();
    info->serverEnvironment = environment.empty() ? "rel" : environment;
    info->patchEnvironment = info->serverEnvironment;
    info->versionNumber = std::to_string(host_.applicationVersion());
    // Stored before the next two calls, which both read through patchInfo_.
    patchInfo_ = std::move(info);
    makePatchInfoName();
    queryKey_ = buildQueryKey(*patchInfo_, "");
}

void VersionChecker::makePatchInfoName()
{
    PatchInfo& info = *patchInfo_;
    // For example "game", "rel" and "win" give "game_rel_win_patchinfo".
    info.patchInfoName = info.shortName + "_" + info.patchEnvironment + "_" + info.patchPlatform + "_patchinfo";
}

// Joins the fields that identify this build and device into one query text. The time zone goes in
// as seconds: a bias of -540 minutes (UTC+9) becomes 32400.
std::string VersionChecker::buildQueryKey(const PatchInfo& patchInfo, std::string_view extra) const
{
    // Minutes west of UTC become seconds east of it.
    const std::string offsetSeconds = std::to_string(-60 * static_cast<std::int64_t>(timeZoneBias_));
    // The fields carry no names, so their order is the format and must not change.
    const std::string fields[] = {
        patchInfo.shortName,     patchInfo.serverEnvironment,
        patchInfo.patchPlatform, patchInfo.versionNumber,
        host_.deploymentText(),  getLanguageCode(host_.languageIndex()),
        offsetSeconds,           patchInfo.osName,
        host_.deviceName(),      "jp",
        std::string(extra),
    };
    std::string key;
    for (const std::string& field : fields) {
        key += field;
        // The separator follows the last field too, so an empty extra makes the key end in
        // "jp::::".
        key += kKeySeparator;
    }
    return key;
}

void VersionChecker::buildPatchUrls(const util::ConfigFile& environment)
{
    applyServerSettings(environment);
    buildUrls(environment);
}

void VersionChecker::setPatchEnvironment(std::shared_ptr<const util::ConfigFile> environment)
{
    if (environment == nullptr) {
        return;
    }
    // Used before the pointer is moved into the record below. The settings take effect even when
    // there is no patch information yet.
    buildPatchUrls(*environment);
    if (patchInfo_ != nullptr) {
        patchInfo_->environment = std::move(environment);
    }
}

void VersionChecker::applyServerSettings(const util::ConfigFile& environment)
{
    const std::string purchaseHost = value(environment, "pp", "ht");
    const std::string purchasePort = value(environment, "pp", "po");
    // Host and port count only as a pair. The port passes through a number, so "8443x" ends up as
    // ":8443".
    if (!purchaseHost.empty() && !purchasePort.empty()) {
        host_.setPurchaseServerAddress(purchaseHost + ":" + std::to_string(readNumber(purchasePort)));
    }
    if (const std::string sp = value(environment, "pt", "sp"); !sp.empty()) {
        host_.setSpValue(readNumber(sp));
    }
    // The game server (gm/ht, gm/pr, gm/po) is taken only by an online
    // application; the player never is one.
    const std::string webScheme = value(environment, "wb", "pr");
    // An exact comparison: "HTTPS" in capitals is refused as well. An empty scheme is skipped
    // without a log line.
    if (webScheme == kSecureScheme) {
        host_.setWebServer({value(environment, "wb", "ht"), webScheme,
                            static_cast<std::uint16_t>(readNumber(value(environment, "wb", "po")))});
    } else if (!webScheme.empty()) {
        debugPrint("web server scheme <%s> refused: https only\n", webScheme.c_str());
    }
    const std::string mediaMode = value(environment, "gm", "hw");
    if (const std::size_t bar = mediaMode.find('|'); bar != std::string::npos) {
        const std::string first = mediaMode.substr(0, bar);
        std::string second = mediaMode.substr(bar + 1);
        // Only the first two parts count: "3|5|9" gives 3 and 5. Without a second bar find()
        // returns npos, and substr() keeps the whole rest.
        second = second.substr(0, second.find('|'));
        // A first number of 0, which is also what text that is not a number reads as, leaves the
        // host's pair alone.
        if (readNumber(first) != 0) {
            host_.setMediaModePair(readNumber(first), readNumber(second));
        }
    }
}

void VersionChecker::buildUrls(const util::ConfigFile& environment)
{
    if (patchInfo_ == nullptr) {
        debugPrint("VersionChecker: no patch information for the patch url\n");
        return;
    }
    const std::string scheme = value(environment, "pt", "pr");
    if (scheme.empty()) {
        // An environment without a patch server (the sample's) has nothing
        // to refuse.
        debugPrint("VersionChecker: no patch server scheme, no patch url\n");
        return;
    }
    if (scheme != kSecureScheme) {
        debugPrint("patch server scheme <%s> refused: https only\n", scheme.c_str());
        return;
    }
    // The shared record is changed in place, so its holders see the new url.
    PatchInfo& info = *patchInfo_;
    info.patchUrl =
        scheme + "://" + value(environment, "pt", "ht") + ":" + value(environment, "pt", "po") + "/patch/app";
    debugPrint("patch url <%s>\n", info.patchUrl.c_str());

    const std::string folder =
        info.patchUrl + "/" + info.shortName + "/" + info.patchEnvironment + "/" + info.patchPlatform + "/obbfiles/";
    const std::string project = host_.projectName();
    // The expansion file's version is always 0: one main file per project.
    std::string obbUrl = folder + "main.0." + project + ".packed";
    std::string obbDevUrl = folder + "main.dev." + project + ".packed";
    debugPrint("*** obb url <%s>\n", obbUrl.c_str());
    debugPrint("*** obb dev url <%s>\n", obbDevUrl.c_str());
    host_.setObbUrls(std::move(obbUrl), std::move(obbDevUrl));
}

void VersionChecker::configure(responder::Configuration& configuration)
{
    // Cleared first because memcpy() adds no terminator: the zero bytes behind the copied name end
    // it. A name longer than kHostBytes - 1 is cut.
    configuration = {};
    const std::string host = host_.discoveryHostName();
    // The last host byte stays the terminator.
    std::memcpy(configuration.host, host.data(), std::min<std::size_t>(host.size(), responder::kHostBytes - 1));
    configuration.portlow = kResponderFirstPort;
    configuration.porthigh = kResponderSecondPort;
}

} // namespace dravel::fw::frame
