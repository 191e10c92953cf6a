/*
 * Sets up and performs the HTTP requests on top of net::Http. The constructors fix the URL,
 * content type and credentials; run then applies the limits and headers, performs the transfer and
 * stores its result. During the transfer onProgress watches the size bound and the stop flag, so
 * both must be set before run.
 */
#include "fw/kuv/KuvRequests.h"

#include <algorithm>
#include <climits>

namespace dravel::fw::kuv {

const char* const kJsonContentType = "application/json; charset=UTF-8";
const char* const kFormContentType = "application/x-www-form-urlencoded";
const char* const kTextContentType = "text/plain; charset=UTF-8";

KuvRequest::KuvRequest(std::string url, std::string contentType, std::string bearerToken)
    : contentType_(std::move(contentType)), bearerToken_(std::move(bearerToken))
{
    url_ = std::move(url);
    // Tokens and save data travel here: only a checked https peer.
    httpsOnly_ = true;
    bodyReserveLimit_ = static_cast<std::uint64_t>(kMaxBodyBytes);
    deadlineMs_ = kDeadlineMs;
}

std::int32_t KuvRequest::run()
{
    // Limits are applied here and not in the constructor, so a maxBodyBytes set after construction
    // still counts. The clamp lets a caller lower the bound but not raise it: 20 MiB becomes 16
    // MiB.
    connectTimeoutMs_ = kTimeoutMs;
    lowSpeedTimeMs_ = kTimeoutMs;
    // Counted as the body arrives, decoded: a small compressed answer can
    // stand for gigabytes.
    maxBodyBytes_ = static_cast<std::uint64_t>(std::clamp<std::int64_t>(maxBodyBytes, 0, kMaxBodyBytes));
    if (!bearerToken_.empty()) addHeader("Authorization", "Bearer " + bearerToken_);
    addHeader("Content-Type", contentType_);
    perform(RequestLogType::Summary);
    result = getResultCode();
    received = static_cast<std::int32_t>(std::min<std::size_t>(body_.size(), INT32_MAX));
    return result;
}

void KuvRequest::onProgress(std::int64_t downloadTotal, std::int64_t downloaded, std::int64_t, std::int64_t)
{
    // A declared length ends the transfer before the body comes.
    const bool stopped = stopFlag != nullptr && stopFlag->load(std::memory_order_relaxed);
    // The buffered size is tested besides the transfer counts because a compressed body grows when
    // decoded. A body of exactly maxBodyBytes still passes.
    if (stopped || downloadTotal > maxBodyBytes || downloaded > maxBodyBytes ||
        static_cast<std::int64_t>(body_.size()) > maxBodyBytes) {
        cancelRequested_.store(true, std::memory_order_relaxed);
    }
}

get_api::get_api(std::string url, bool json, std::string bearerToken)
    : KuvRequest(std::move(url), json ? kJsonContentType : kTextContentType, std::move(bearerToken)), json(json)
{
}

post_api::post_api(std::string url, std::string contentType, std::string bearerToken)
    : KuvRequest(std::move(url), contentType, std::move(bearerToken)), contentType(std::move(contentType))
{
}

access::access(std::string url, bool form, std::string bearerToken)
    : KuvRequest(std::move(url), form ? kFormContentType : "application/octet-stream", std::move(bearerToken)),
      form(form)
{
}

login::login(std::string url, const std::string& mailAddress, const std::string& password)
    : KuvRequest(std::move(url), kFormContentType, {})
{
    authType_ = 1;
    userName_ = mailAddress;
    password_ = password;
}

savedatauploader::savedatauploader(std::string url, std::string bearerToken)
    : KuvRequest(std::move(url), kJsonContentType, std::move(bearerToken))
{
}

} // namespace dravel::fw::kuv
