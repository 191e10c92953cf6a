// The login flow's HTTP jobs: the form post (token refresh), the sign-in with
// mail address and password, and the plain download. They run on the login
// job manager's worker; the main thread reads their fields once it is done.
#include <nlohmann/json.hpp>

#include "dravel/fw/net/JsonUtil.h"
#include "dravel/fw/platform/ConsoleSink.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvRequests.h"
#include "fw/kuv/KuvServiceJson.h"

namespace dravel::fw::kuv {
namespace {

using net::JsonUtil::getString;

// These codes are negative like a failed request's, so a test of jobresult_ below zero covers
// both; the distinct values tell which check of the login answer failed.
constexpr std::int32_t kErrorStateMismatch = -15000;
constexpr std::int32_t kErrorTokenMissing = -15001;
constexpr std::int32_t kErrorUuidMissing = -15002;
constexpr std::int32_t kErrorKuidMissing = -15011;
constexpr std::int32_t kErrorLoginNotJson = -15019;

} // namespace

// Needed between jobs: parts left in bodyparts would be posted again by performHttp, and since the
// jobs write their answer fields on success alone, an old answer would outlast a failed request.
// jobresult_ is not reset here.
void KuvManagerImpl::resetHttpJob()
{
    httpjob_.bodyparts.clear();
    httpjob_.url.clear();
    httpjob_.responsetext.clear();
    httpjob_.responsebytes.clear();
}

void KuvManagerImpl::performHttp(const thread::JobManager::JobStartInfo&)
{
    kuv::access request(httpjob_.url, !httpjob_.bodyparts.empty(), accessTokenCopy());
    for (const std::string& part : httpjob_.bodyparts) request.appendPostData(part);
    jobresult_ = request.run();
    if (jobresult_ >= 0) {
        httpjob_.responsetext = request.bodyText();
        // The token answer carries both tokens: the line stays, they do not.
        debugPrint("%s\n", platform::redactSecrets(httpjob_.responsetext).c_str());
    }
}

// Sends the same oauthstate_ that readLoginAnswer later compares with the answer's state, so it
// must not change while the job runs.
void KuvManagerImpl::doLogin(const thread::JobManager::JobStartInfo&)
{
    kuv::login request(authorizationurl_, mailaddress_, password_);
    request.appendPostData("client_id=" + clientid_ + "&");
    request.appendPostData("state=" + oauthstate_);
    jobresult_ = request.run();
    // The request's own error stays in jobresult_; the body is read only after a request that went
    // through.
    if (jobresult_ < 0) return;

    jobresult_ = readLoginAnswer(request.bodyText());
}

// Order matters. Bad JSON or a foreign state returns before anything is stored, so the previous
// user and tokens survive. The checks for empty values come after storing, so their codes leave
// the answer's values in place, empty ones included.
std::int32_t KuvManagerImpl::readLoginAnswer(const std::string& body)
{
    nlohmann::json answer;
    if (!parseServiceJson(body, answer)) {
        debugPrint("** json exception\n");
        return kErrorLoginNotJson;
    }
    if (getString(&answer, "state", "") != oauthstate_) return kErrorStateMismatch;
    const std::string accessToken = getString(&answer, "access_token", "");
    const std::string refreshToken = getString(&answer, "refresh_token", "");
    const nlohmann::json* userId = answer.is_object() && answer.contains("user_id") ? &answer["user_id"] : nullptr;
    user_->uuid = getString(userId, "uuid", "");
    user_->kuid = getString(userId, "kuid", "");
    user_->purchaseId = getString(userId, "purchaseId", "");
    user_->onlineStatus = 0;

    refreshtoken_ = refreshToken;
    debugPrint("** REFRESH TOKEN %s\n", maskedSecret(refreshtoken_).c_str());
    setAccessToken(accessToken);

    if (accessToken.empty() || refreshToken.empty()) return kErrorTokenMissing;
    if (user_->uuid.empty()) return kErrorUuidMissing;
    if (user_->kuid.empty()) return kErrorKuidMissing;
    return 0;
}

void KuvManagerImpl::downloadHttpJob(const thread::JobManager::JobStartInfo&)
{
    get_normal request(httpjob_.url);
    jobresult_ = request.run();
    // A successful but empty download leaves responsebytes as it was while jobresult_ is not
    // negative, so the reader has to look at both.
    if (jobresult_ >= 0 && request.received > 0) {
        httpjob_.responsebytes = request.body_;
    }
}

} // namespace dravel::fw::kuv
