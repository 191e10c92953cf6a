// Construction, the endpoints of the server environment, the URL builders,
// the reset and the slots that only read or set a field.
#include "fw/kuv/KuvManagerImpl.h"

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::kuv {
namespace {

namespace DravelConfig = util::DravelConfig;

// Added to the web host when no socket host is configured.
constexpr const char* kWebSocketPort = ":14500";

// "rel" and "stg" only as written; everything else is development.
std::string environmentOf(const std::string& configured)
{
    if (configured == "rel" || configured == "stg") return configured;
    return "dev";
}

// `key` + "_" + environment first, then `key`.
std::string hostSetting(const std::string& key, const std::string& environment)
{
    // For "kuv_web_host" in "stg", "kuv_web_host_stg" is read first. An empty value counts as not
    // set.
    std::string host = DravelConfig::getString(key + "_" + environment, "");
    if (host.empty()) host = DravelConfig::getString(key, "");
    return host;
}

} // namespace

// The order matters: the environment selects the hosts, and the hosts must be known before the
// URLs are built from them. The two page URLs keep the language of this moment, while getHomeUrl
// asks for it at each call.
KuvManagerImpl::KuvManagerImpl(KuvHost& host) : host_(host)
{
    envname_ = environmentOf(host_.configuredServerEnv());
    webhost_ = hostSetting("kuv_web_host", envname_);
    apihost_ = hostSetting("kuv_api_host", envname_);
    wshost_ = hostSetting("kuv_ws_host", envname_);
    if (wshost_.empty()) wshost_ = webhost_ + kWebSocketPort;
    mqhost_ = hostSetting("kuv_mq_host", envname_);
    // A setting that is found replaces the default prefix even when it is empty.
    if (const char* prefix =
            DravelConfig::getInstance().findValue(DravelConfig::kEngineSection, "kuv_matching_queue_prefix")) {
        queueprefix_ = prefix;
    }
    authorizationurl_ = webUrl("/oauth/api/authorization");
    tokenurl_ = webUrl("/oauth/token");
    forgetpasswordurl_ = webPageUrl("/auth/forget_password");
    mailregisturl_ = webPageUrl("/auth/mail_regist");
    matchingid_ = md5Hex(host_.applicationId());
    // Kept so that initialize and terminate can undo a changed matching id.
    defaultmatchingid_ = matchingid_;
    serverenvex_ = host_.effectiveServerEnv();
    user_ = makeUser();
    oauthstate_ = newRequestId();
    // finishLogin clears the flag, so the setting forces the dialog only until the first run has
    // ended.
    forcelogin_ = DravelConfig::getBool("kuv_force_disp_login", false);
}

KuvManagerImpl::~KuvManagerImpl()
{
    // Stops the jobs while the members they use still exist.
    terminate();
}

std::string KuvManagerImpl::webPageUrl(const std::string& path)
{
    return "https://" + webhost_ + (host_.languageIndex() == 0 ? "" : "/en") + path;
}

std::string KuvManagerImpl::accessTokenCopy() const
{
    std::lock_guard lock(tokenmutex_);
    return accesstoken_;
}

// Token and count are read under one lock, so they belong together. A refused request can then
// tell whether its token has since been replaced.
std::string KuvManagerImpl::accessTokenCopy(std::uint64_t& grant) const
{
    std::lock_guard lock(tokenmutex_);
    grant = tokengrants_;
    return accesstoken_;
}

// Setting "a", then an empty token, then "b" raises the count by two.
void KuvManagerImpl::setAccessToken(const std::string& token)
{
    std::lock_guard lock(tokenmutex_);
    accesstoken_ = token;
    if (!token.empty()) ++tokengrants_;
}

// Only notes the wish; update starts the run from the idle step. A call made during a run replaces
// the callback and is answered when that run ends, since finishLogin clears the request.
void KuvManagerImpl::login(KuvLoginCallback callback)
{
    onloginresult_ = std::move(callback);
    loginrequested_ = true;
}

void KuvManagerImpl::loginWithDialog(KuvLoginCallback callback)
{
    // Stays set until finishLogin, so it holds for the whole run.
    dialogmode_ = true;
    login(std::move(callback));
}

void KuvManagerImpl::initialize(KuvCodeCallback callback, KuvEventHandler handler)
{
    setEventHandler(std::move(handler));
    initialize(std::move(callback));
}

// Also requests a login. initialized_ must be set for that run to reach the socket, because step
// 41 otherwise ends it. An earlier login callback is dropped even when the new one is empty.
void KuvManagerImpl::initialize(KuvCodeCallback callback)
{
    serverenvex_ = host_.effectiveServerEnv();
    matchingid_ = defaultmatchingid_;
    initialized_ = true;
    onloginresult_ = {};
    if (callback) {
        onloginresult_ = [callback = std::move(callback)](KuvEventType type) { callback(type); };
    }
    loginrequested_ = true;
}

// loginJobDone relies on the early return for null. Cancelling comes before waiting, so that
// queued work is not waited for in full.
void KuvManagerImpl::stopJobManager(thread::JobManager*& manager)
{
    if (manager == nullptr) return;
    manager->cancelAll();
    // Every pending request's end step runs here, so its caller hears of it.
    manager->waitAll();
    thread::JobManager::destroyInstance(manager);
}

// The event handler goes first, so it is already empty when the jobs' end steps run. The lists are
// cleared last because those end steps may still use them. The signed-in user and the tokens stay.
void KuvManagerImpl::terminate()
{
    eventhandler_ = {};
    initialized_ = false;
    matchingid_ = defaultmatchingid_;
    closeSocket();
    stopJobManager(loginjobs_);
    // A running picture download ends at once; its batch is dropped.
    imagestop_.store(true);
    stopJobManager(imagejobs_);
    stopJobManager(apijobs_);
    rooms_.clear();
    users_.clear();
    friends_.clear();
    imagerequests_.clear();
    imageholders_.clear();
    pendingrequests_.clear();
}

// Reading clears the flag, so one caller alone sees each change.
bool KuvManagerImpl::takeLoginChanged()
{
    const bool changed = loginchanged_;
    loginchanged_ = false;
    return changed;
}

const std::vector<std::uint8_t>& KuvManagerImpl::getUserImageData()
{
    // Static, so that the returned reference stays valid when the user has no picture.
    static const std::vector<std::uint8_t> kNone;
    return user_->image ? user_->image->data : kNone;
}

// The client keeps ownership of the poller; the pointer is null when there is none.
KuvChatPoller* KuvManagerImpl::startChatPolling()
{
    pollingwanted_ = true;
    return chatpoller_.get();
}

// The signed-in user is tested first, in a room or not. While that user's kuid is still empty, an
// empty `kuid` finds them.
std::shared_ptr<KuvUser> KuvManagerImpl::findRoomUser(const std::string& kuid)
{
    if (user_->kuid == kuid) return user_;
    for (const std::shared_ptr<KuvRoom>& room : rooms_) {
        for (const std::shared_ptr<KuvUser>& member : room->members) {
            if (member && member->kuid == kuid) return member;
        }
    }
    return nullptr;
}

std::shared_ptr<KuvUser> KuvManagerImpl::findUserByUuid(const std::string& uuid)
{
    if (user_->uuid == uuid) return user_;
    // The map is keyed by uuid, so this is a direct lookup; findUserByKuvUid has to walk all
    // entries.
    const auto found = users_.find(uuid);
    return found != users_.end() ? found->second : nullptr;
}

std::shared_ptr<KuvUser> KuvManagerImpl::findUserByKuvUid(const std::string& kuid)
{
    if (user_->kuid == kuid) return user_;
    for (const auto& [uuid, user] : users_) {
        if (user && user->kuid == kuid) return user;
    }
    return nullptr;
}

std::shared_ptr<KuvRoom> KuvManagerImpl::getMyRoom()
{
    return findRoomOfUser(user_);
}

} // namespace dravel::fw::kuv
