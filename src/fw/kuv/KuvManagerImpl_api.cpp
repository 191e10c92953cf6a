// The REST job queue: every REST call runs as a job on "api_job" (one worker,
// so requests never overlap) and its answer reaches the caller on the main
// thread. A request refused for an invalid token is answered once, after a
// refresh: sent with a token that a refresh has replaced since, it is sent
// again at once; sent with the token still held, it waits as a retry closure
// for the next refresh (or the end of the login run, see finishLogin).
#include <nlohmann/json.hpp>

#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "dravel/fw/platform/ConsoleSink.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvRequests.h"
#include "fw/kuv/KuvServiceJson.h"

namespace dravel::fw::kuv {
namespace {

constexpr std::int32_t kErrorNotJson = -15020;
constexpr std::int32_t kErrorInvalidToken = -15022;
constexpr std::int32_t kNeverRan = -1;

// The answer's log line, tokens masked.
void logAnswer(const char* format, const std::string& text)
{
    debugPrint(format, platform::redactSecrets(text).c_str());
}

std::int32_t classify(KuvRequest& request, std::string& responseText)
{
    const std::int32_t code = request.run();
    const std::string text = request.bodyText();
    if (code >= 0) {
        logAnswer("success response: %s\n", text);
        responseText = text;
        return code;
    }
    logAnswer("error response: %s\n", text);
    for (const auto& [name, value] : request.responseHeaders_) {
        if (name == "www-authenticate" && value.find("invalid_token") != std::string::npos) {
            return kErrorInvalidToken;
        }
    }
    return code;
}

} // namespace

struct KuvManagerImpl::ApiData {
    std::string url;
    ApiCallback callback;
    std::int32_t result = kNeverRan;
    bool post = false;
    std::string body;
    std::string contentType;
    std::unique_ptr<nlohmann::json> response;
    // The count of tokens received when the request was sent.
    std::uint64_t grant = 0;
    TokenWaiter retry;
};

std::int32_t KuvManagerImpl::requestGetApi(const std::string& url, std::string& responseText, std::uint64_t& grant)
{
    get_api request(url, true, accessTokenCopy(grant));
    return classify(request, responseText);
}

std::int32_t KuvManagerImpl::requestPostApi(const std::string& url, const std::string& contentType,
                                            const std::string& body, std::string& responseText, std::uint64_t& grant)
{
    post_api request(url, contentType, accessTokenCopy(grant));
    if (!body.empty()) request.appendPostData(body);
    return classify(request, responseText);
}

KuvManagerImpl::TokenWaiter KuvManagerImpl::apiRetry(std::function<void()> resend, ApiCallback callback)
{
    return [resend = std::move(resend), callback = std::move(callback)](bool refreshed) {
        if (refreshed) {
            resend();
        } else if (callback) {
            callback(json::NlohmannJsonHelper(), kErrorInvalidToken);
        }
    };
}

void KuvManagerImpl::callApiGet(const std::string& path, ApiCallback callback)
{
    auto data = std::make_shared<ApiData>();
    data->url = apiUrl(path);
    data->callback = callback;
    data->retry = apiRetry([this, path, callback] { callApiGet(path, callback); }, callback);
    postApiJob(data);
}

void KuvManagerImpl::callApiPost(const std::string& path, const std::string& contentType, const std::string& body,
                                 ApiCallback callback)
{
    auto data = std::make_shared<ApiData>();
    data->url = apiUrl(path);
    data->callback = callback;
    data->post = true;
    data->body = body;
    data->contentType = contentType;
    data->retry = apiRetry(
        [this, path, contentType, body, callback] { callApiPost(path, contentType, body, callback); }, callback);
    debugPrint("body: %s\n", platform::redactSecrets(body).c_str());
    postApiJob(data);
}

void KuvManagerImpl::postApiJob(const std::shared_ptr<ApiData>& data)
{
    if (apijobs_ == nullptr) apijobs_ = thread::JobManager::createAndStart("api_job", 1);
    auto run = [this, data](const thread::JobManager::JobStartInfo&) {
        std::string text;
        if (apitransport_) {
            accessTokenCopy(data->grant);
            data->result = apitransport_(data->post ? "POST" : "GET", data->url, data->contentType, data->body, text);
        } else {
            data->result = data->post ? requestPostApi(data->url, data->contentType, data->body, text, data->grant)
                                      : requestGetApi(data->url, text, data->grant);
        }
        if (data->result < 0) return;
        auto response = std::make_unique<nlohmann::json>();
        if (parseServiceJson(text, *response)) {
            data->response = std::move(response);
        } else {
            data->result = kErrorNotJson;
        }
    };
    auto end = [this, data](const thread::JobManager::JobEndInfo&) { endApiJob(data); };
    apijobs_->post(run, end, end, end, thread::JobManager::Queue::Run, true);
}

void KuvManagerImpl::endApiJob(const std::shared_ptr<ApiData>& data)
{
    if (data->result == kErrorInvalidToken) {
        waitForToken(data->grant, data->retry);
        return;
    }
    if (!data->callback) return;
    const json::NlohmannJsonHelper response =
        data->response ? json::NlohmannJsonHelper(std::move(data->response)) : json::NlohmannJsonHelper();
    data->callback(response, data->result);
}

void KuvManagerImpl::waitForToken(std::uint64_t grant, TokenWaiter waiter)
{
    // A refresh that ended while the request was on its way has already sent
    // the waiting calls again: this one was refused for the token it
    // replaced, and goes again now with the new one. Its refusal may come in
    // any frame after that refresh, even after the login run has ended.
    std::uint64_t held = 0;
    if (!accessTokenCopy(held).empty() && held != grant) {
        waiter(true);
        return;
    }
    refreshwanted_ = true;
    outwardlisteners_.push_back({grant, std::move(waiter)});
}

void KuvManagerImpl::onTokenRefreshed()
{
    if (!refreshwanted_) return;
    // Each closure queues its request anew; one refused again comes back
    // with a later answer and waits for the next refresh.
    std::vector<TokenWait> listeners;
    listeners.swap(outwardlisteners_);
    refreshwanted_ = false;
    for (const TokenWait& listener : listeners) {
        if (listener.waiter) listener.waiter(true);
    }
}

void KuvManagerImpl::answerTokenWaiters()
{
    // Without a token (the login given up) every waiting task is answered
    // as refused; with one, those whose token it replaced run now, and the
    // rest (refused for this very token) wait for the next refresh.
    std::vector<TokenWait> waiting;
    waiting.swap(outwardlisteners_);
    refreshwanted_ = false;
    const bool held = !accessTokenCopy().empty();
    for (TokenWait& wait : waiting) {
        if (!wait.waiter) continue;
        if (held) {
            waitForToken(wait.grant, std::move(wait.waiter));
        } else {
            wait.waiter(false);
        }
    }
}

} // namespace dravel::fw::kuv
