#pragma once
// The live-service client's HTTP requests. Each sets both time-outs to 65
// seconds and the whole exchange's to kDeadlineMs, adds "Authorization" (only while a token is held) before
// "Content-Type", refuses every scheme but https (redirects included), ends a
// body above kMaxBodyBytes, and performs with the summary request log.
#include <atomic>
#include <cstdint>
#include <string>

#include "dravel/fw/net/Http.h"

namespace dravel::fw::kuv {

class KuvRequest : public net::Http {
public:
    static constexpr std::int64_t kTimeoutMs = 65000;
    static constexpr std::int64_t kMaxBodyBytes = 16ll << 20;
    static constexpr std::int64_t kDeadlineMs = 120000;

    // `bearerToken` empty: no "Authorization".
    KuvRequest(std::string url, std::string contentType, std::string bearerToken);

    // The transfer's result code, also kept in `result`.
    std::int32_t run();
    std::string bodyText() const { return std::string(body_.begin(), body_.end()); }

    std::int32_t result = 0;
    std::int32_t received = 0;
    // A smaller bound for one kind of download, and a flag that ends the
    // transfer from another thread (both read on the performing thread).
    std::int64_t maxBodyBytes = kMaxBodyBytes;
    const std::atomic<bool>* stopFlag = nullptr;

protected:
    void onProgress(std::int64_t downloadTotal, std::int64_t downloaded, std::int64_t uploadTotal,
                    std::int64_t uploaded) override;

private:
    std::string contentType_;
    std::string bearerToken_;
};

// A plain download.
class get_normal final : public KuvRequest {
public:
    explicit get_normal(std::string url) : KuvRequest(std::move(url), "application/octet-stream", {}) {}
};

class get_api final : public KuvRequest {
public:
    get_api(std::string url, bool json, std::string bearerToken);
    const bool json;
};

class post_api final : public KuvRequest {
public:
    post_api(std::string url, std::string contentType, std::string bearerToken);
    const std::string contentType;
};

// The login flow's form post: form content type when it has parts.
class access final : public KuvRequest {
public:
    access(std::string url, bool form, std::string bearerToken);
    const bool form;
};

// The mail-and-password sign-in: HTTP Basic with the mail address.
class login final : public KuvRequest {
public:
    login(std::string url, const std::string& mailAddress, const std::string& password);
};

class savedatauploader final : public KuvRequest {
public:
    savedatauploader(std::string url, std::string bearerToken);
    std::string fileContents;
    std::string customDate;
};

// The content types of callApiPost's callers and of the requests.
extern const char* const kJsonContentType;
extern const char* const kFormContentType;
extern const char* const kTextContentType;

} // namespace dravel::fw::kuv
