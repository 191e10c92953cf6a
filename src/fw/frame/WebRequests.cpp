/*
 * Runs one HTTP exchange under shared limits: the constructor sets the deadline and body cap,
 * performWith adds time-outs and headers and starts the transfer, and onProgress cancels it if the
 * body grows too large. WebGet sends neither cookie nor token and afterwards keeps the session
 * cookie from the answer. WebPost sends whatever its cookie_ and csrfToken_ hold, so both must be
 * filled in before perform.
 */
#include "fw/frame/WebRequests.h"

#include "fw/frame/MakerIdPage.h"

namespace dravel::fw::frame {

WebRequestBase::WebRequestBase()
{
    deadlineMs_ = kDeadlineMs;
    maxBodyBytes_ = kMaxPageBytes;
}

std::int32_t WebRequestBase::performWith(const std::string& cookie, const std::string& csrfToken)
{
    connectTimeoutMs_ = kTimeoutMs;
    lowSpeedTimeMs_ = kTimeoutMs;
    httpsOnly_ = true;
    addHeader("Content-Type", "application/x-www-form-urlencoded");
    addHeader("Accept-Language", "ja,en-US;q=0.9,en;q=0.8");
    if (!cookie.empty()) {
        addHeader("Cookie", cookie);
    }
    if (!csrfToken.empty()) {
        addHeader("X-CSRF-TOKEN", csrfToken);
    }
    // The summary names the body's size only: the form holds the password.
    Http::perform(RequestLogType::Summary);
    resultCode_ = getResultCode();
    return resultCode_;
}

void WebRequestBase::onProgress(std::int64_t downloadTotal, std::int64_t downloaded, std::int64_t uploadTotal,
                                std::int64_t uploaded)
{
    Http::onProgress(downloadTotal, downloaded, uploadTotal, uploaded);
    // The total can stop an oversized body early, and the running count covers one whose total is
    // not known. A body of exactly kMaxPageBytes still passes.
    if (downloaded > static_cast<std::int64_t>(kMaxPageBytes) ||
        downloadTotal > static_cast<std::int64_t>(kMaxPageBytes)) {
        cancelRequested_.store(true);
    }
}

std::int32_t WebGet::perform()
{
    const std::int32_t result = performWith({}, {});
    cookie_ = findSessionCookie(responseHeaders_);
    return result;
}

std::int32_t WebPost::perform()
{
    return performWith(cookie_, csrfToken_);
}

} // namespace dravel::fw::frame
