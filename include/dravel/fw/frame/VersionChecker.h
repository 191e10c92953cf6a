#pragma once
// What the engine knows about its own build for the patch service: the shared
// patch information, the query key its patch environment is looked up under,
// and the URLs a patch environment gives. The engine frame owns one checker
// from its construction to its destruction; sub-frames drive it.
//
// The player is an offline application: no server is ever asked for patch
// information or notices, so the request answers at once and the notice
// check stays idle; an online one asks the discovery server.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dravel/fw/frame/PatchInfo.h"
#include "responder/Responder.h"

namespace dravel::fw::util {
class ConfigFile;
}

namespace dravel::fw::frame {

struct ServerAddress {
    std::string host;
    std::string protocol;
    std::uint16_t port = 0;

    bool operator==(const ServerAddress&) const = default;
};

class VersionChecker final : public responder::ResponderClient {
public:
    // The MD5 of the patch list applied last ("<patch dir>/fileinfo.bin").
    using ListDigest = std::array<std::uint8_t, 16>;

    static constexpr std::int64_t kNoSuspendTime = INT64_MIN;
    // requestPatchInfo's answers: continue without server patch information,
    // or the server's patch environment was read and the URLs built.
    static constexpr int kNoPatchInformation = 1;
    static constexpr int kPatchInformationRead = 2;
    // The only port pair the responder library listens on.
    static constexpr std::uint16_t kResponderFirstPort = 65105;
    static constexpr std::uint16_t kResponderSecondPort = 65109;

    // What the checker reads of the engine frame, at every call, and the
    // server settings it writes there.
    class Host {
    public:
        virtual std::string patchDirectory() const = 0;
        virtual std::string patchPlatform() const = 0;
        virtual std::string osName() const = 0;
        virtual std::string applicationId() const = 0;
        // `server_env` as configured (no overrides).
        virtual std::string serverEnvironment() const = 0;
        virtual std::int64_t applicationVersion() const = 0;
        // 0 to 11; anything else has no language code.
        virtual std::int32_t languageIndex() const = 0;
        // The contents of "/dep.dat" beside the executable.
        virtual std::string deploymentText() const = 0;
        virtual std::string deviceName() const = 0;
        // `debug_projectname`.
        virtual std::string projectName() const = 0;
        // The discovery server's host as the discovery client holds it.
        virtual std::string discoveryHostName() const = 0;
        virtual bool isOfflineApplication() const = 0;
        // The discovery query (resumable) with the configured transport.
        virtual int queryServer(const std::string& question, std::string& answer) = 0;

        // "<host>:<port>" of the purchase server.
        virtual void setPurchaseServerAddress(std::string address) = 0;
        virtual void setSpValue(std::int32_t value) = 0;
        virtual void setWebServer(ServerAddress server) = 0;
        virtual void setMediaModePair(std::int32_t first, std::int32_t second) = 0;
        virtual void setObbUrls(std::string url, std::string devUrl) = 0;

    protected:
        virtual ~Host() = default;
    };

    // All steps idle; the time-zone bias is taken now.
    explicit VersionChecker(Host& host);

    // Makes the shared patch information, the patch directory (0700) and the
    // query key; once per process, later calls return at once.
    void initPatchInfo();
    // initPatchInfo's work without the once-per-process guard, for tests that
    // need a record of their own.
    void createPatchInfo();
    // patchInfoName from shortName, patchEnvironment and patchPlatform.
    void makePatchInfoName();
    // The eleven key fields, each followed by "::": shortName, server
    // environment, patch platform, version number, deployment text, language
    // code, local offset from UTC in seconds, system name, device name, "jp",
    // `extra`.
    std::string buildQueryKey(const PatchInfo& patchInfo, std::string_view extra) const;
    // Reads a patch environment (a discovery file's answer) into the patch
    // URL, the expansion-file URLs and the frame's server settings. Only an
    // https patch or web server is taken; another scheme is logged and that
    // part is left unchanged.
    void buildPatchUrls(const util::ConfigFile& environment);
    // buildPatchUrls, and the environment kept in the patch information for
    // the patch sub-frame and the downloader to read.
    void setPatchEnvironment(std::shared_ptr<const util::ConfigFile> environment);
    // Resumable: 0 while working, else kNoPatchInformation (offline, or the
    // answer held no "pt" section) or kPatchInformationRead. A failed query
    // is shown in a retry dialog and asked again once it is decided.
    int requestPatchInfo();
    // The maintenance and update notices come from a server; offline the
    // check never leaves its idle state.
    void checkNotices() {}
    // Idle again before a new notice check: the resume and notice state and
    // the time-zone bias, the patch information untouched.
    void reset();

    // The discovery server's host (at most 127 bytes) and the two ports.
    void configure(responder::Configuration& configuration) override;

    // Null until initPatchInfo made it.
    std::shared_ptr<PatchInfo> patchInfo() const { return patchInfo_; }
    // The patch environment name; null while there is no patch information.
    const std::string* patchEnvironment() const { return patchInfo_ ? &patchInfo_->patchEnvironment : nullptr; }
    const std::string& queryKey() const { return queryKey_; }
    // Minutes such that UTC = local time + bias, taken at construction.
    std::int32_t timeZoneBias() const { return timeZoneBias_; }

    // What the frame's suspend and resume keep here: when the application
    // was minimised, and the check a resume asks for.
    std::int64_t suspendTimeNs = kNoSuspendTime;
    bool busy = false;
    bool busyPatch = false;
    bool checkRequested = false;
    bool lightCheck = false;
    // The notice check as the application sub-frame reads it: a notice due
    // at a time (kNoSuspendTime for none), a notice on screen, and the
    // restart a notice asks for. Offline nothing sets them.
    std::int64_t pendingNoticeTimeNs = kNoSuspendTime;
    bool noticeShown = false;
    bool restartRequested = false;

    // The game is stepped only while no notice is checked, due or shown.
    bool isNoticeIdle() const { return !busy && pendingNoticeTimeNs == kNoSuspendTime && !noticeShown; }

    // Held by a patch-information request and by a patch run: each waits
    // while the other works.
    bool locked() const { return locked_; }
    void setLocked(bool on) { locked_ = on; }
    // Written by the patch downloader's commit, compared at a run's start.
    const ListDigest& listDigest() const { return listDigest_; }
    void setListDigest(const ListDigest& digest) { listDigest_ = digest; }
    // Set while the patch screen exists.
    bool isPatchScreen() const { return patchScreen_; }
    void setPatchScreen(bool on) { patchScreen_ = on; }

private:
    void applyServerSettings(const util::ConfigFile& environment);
    void buildUrls(const util::ConfigFile& environment);

    Host& host_;
    std::shared_ptr<PatchInfo> patchInfo_;
    std::string queryKey_;
    std::int32_t timeZoneBias_ = 0;
    bool locked_ = false;
    bool patchScreen_ = false;
    ListDigest listDigest_{};
    // The retry dialog of a failed patch-information query; negative when none.
    std::int32_t retryMenu_ = -1;
};

} // namespace dravel::fw::frame
