#pragma once
// One attempt of a simple HTTP request: the transport's synchronous transfer
// with the request it was made for, and the request's hooks on the
// transfer's progress and response headers.
#include <cstdint>
#include <memory>

#include "dravel/fw/net/Http.h"
#include "dravel/fw/net/SimpleHttpManager.h"

namespace dravel::fw::net {

class SimpleHttpManager::HttpImpl final : public Http {
public:
    explicit HttpImpl(std::shared_ptr<SimpleHttpRequest> request) : request_(std::move(request)) {}

    // Encodes the body (first attempt only), sets the transfer up from the
    // request and performs it on this thread.
    void buildRequest();

    void onProgress(std::int64_t downloadTotal, std::int64_t downloaded, std::int64_t uploadTotal,
                    std::int64_t uploaded) override;
    void onHeaders(const Headers& headers) override;

    const std::shared_ptr<SimpleHttpRequest>& request() const { return request_; }
    std::int64_t jobId() const { return jobId_; }
    void setJobId(std::int64_t id) { jobId_ = id; }

    // Set from the owner's thread: only a transfer under way can stop.
    void cancelIfRunning();

private:
    std::shared_ptr<SimpleHttpRequest> request_;
    std::int64_t jobId_ = 0;
};

} // namespace dravel::fw::net
