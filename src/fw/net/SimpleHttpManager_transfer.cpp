// One attempt's transfer: its set-up from the request, and the request's
// progress and header hooks.
#include <string>

#include "SimpleHttpManager_local.h"

namespace dravel::fw::net {

// Runs on the pool worker and returns when the transfer has ended. The body is encoded before any
// header is added, because the encoding may change contentType and transferEncoding, which are
// sent from here.
void SimpleHttpManager::HttpImpl::buildRequest()
{
    SimpleHttpRequest& request = *request_;
    request.frozen = true;
    ++request.attempts;
    // The query is joined as it stands, without escaping: "a" and "b=1" give "a?b=1".
    url_ = request.query.empty() ? request.url : request.url + "?" + request.query;
    request.encodeBody();
    if (request.bodyWithheld) {
        // Without its body the request would still reach the server, as a
        // different request: it fails here, before any transfer.
        resetResponse();
        transferResult_ = kTransferFailed;
        errorText_ = "the request is not sent: its AES body encoding has no key";
        // perform() is not reached on this path, so the end has to be marked here, or
        // waitTransfers would wait for it until the deadline.
        done_.store(true, std::memory_order_relaxed);
        return;
    }

    requestHeaders_.clear();
    if (!request.contentType.empty()) {
        addHeader("Content-Type", request.contentType);
    }
    if (!request.transferEncoding.empty()) {
        addHeader("Content-Transfer-Encoding", request.transferEncoding);
    }
    if (request.noCache) {
        addHeader("Pragma", "no-cache");
    }
    for (const auto& [name, value] : request.headers) {
        addHeader(name, value);
    }

    postData_.clear();
    uploadFromFile_ = 0;
    uploadFilePath_.clear();
    customRequest_.clear();
    // Parts win over the body: as soon as there is one, request.body is not sent. Without parts,
    // an empty body makes the request a GET.
    if (request.bodyParts.empty()) {
        customRequest_ = request.body.empty() ? "GET" : "POST";
        postData_ = request.body;
    } else {
        // No method: the transport posts whatever body the parts make.
        for (const std::string& part : request.bodyParts) {
            appendPostData(part);
        }
    }
    // The size is that of the assembled post data, so this must stay behind both branches above.
    if (request.addContentLength) {
        addHeader("Content-Length", std::to_string(postData_.size()));
    }

    authType_ = request.authKind;
    userName_ = request.userName;
    password_ = request.password;
    rangeStart_ = request.rangeStart;
    rangeEnd_ = request.rangeEnd;
    connectTimeoutMs_ = static_cast<std::int64_t>(request.connectTimeoutMs);
    lowSpeedTimeMs_ = static_cast<std::int64_t>(request.lowSpeedTimeMs);
    perform(RequestLogType::None);
}

// Only raises a flag and does not wait. If the transfer ends between the check and the store, the
// flag comes too late and changes nothing.
void SimpleHttpManager::HttpImpl::cancelIfRunning()
{
    if (started_.load(std::memory_order_relaxed) && !done_.load(std::memory_order_relaxed)) {
        cancelRequested_.store(true, std::memory_order_relaxed);
    }
}

// The callback sees the request and answers through cancel, which starts as false, so one that
// ignores it lets the transfer go on.
void SimpleHttpManager::HttpImpl::onProgress(std::int64_t downloadTotal, std::int64_t downloaded,
                                             std::int64_t uploadTotal, std::int64_t uploaded)
{
    if (!request_->progressCallback) {
        return;
    }
    bool cancel = false;
    request_->progressCallback(*request_, static_cast<std::uint64_t>(downloadTotal),
                               static_cast<std::uint64_t>(downloaded), static_cast<std::uint64_t>(uploadTotal),
                               static_cast<std::uint64_t>(uploaded), cancel);
    if (cancel) {
        cancelIfRunning();
    }
}

// Gives the request a chance to stop once the headers are known, by the same flag as onProgress.
void SimpleHttpManager::HttpImpl::onHeaders(const Headers& headers)
{
    if (!request_->headersCallback) {
        return;
    }
    bool cancel = false;
    request_->headersCallback(*request_, headers, cancel);
    if (cancel) {
        cancelIfRunning();
    }
}

} // namespace dravel::fw::net
