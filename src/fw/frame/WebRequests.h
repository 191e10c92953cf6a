#pragma once
// The maker-ID site's two exchanges: WebGet fetches the login page and keeps
// its session cookie, WebPost posts the login form with that cookie and the
// page's CSRF token. Both run synchronously on the calling job thread, over
// https only, and give up on a body above kMaxPageBytes.
#include <cstdint>
#include <string>

#include "dravel/fw/net/Http.h"

namespace dravel::fw::frame {

class WebRequestBase : public net::Http {
public:
    static constexpr std::int64_t kTimeoutMs = 65000;
    static constexpr std::int64_t kDeadlineMs = 120000;

    WebRequestBase();

    std::int32_t resultCode() const { return resultCode_; }
    std::string bodyText() const { return std::string(body_.begin(), body_.end()); }

protected:
    // Time-outs and the common headers, then the transfer; the result code
    // is kept.
    std::int32_t performWith(const std::string& cookie, const std::string& csrfToken);
    void onProgress(std::int64_t downloadTotal, std::int64_t downloaded, std::int64_t uploadTotal,
                    std::int64_t uploaded) override;

private:
    std::int32_t resultCode_ = 0;
};

class WebGet final : public WebRequestBase {
public:
    // The result code; the session cookie is read from the answer's headers.
    std::int32_t perform();
    const std::string& cookie() const { return cookie_; }

private:
    std::string cookie_;
};

class WebPost final : public WebRequestBase {
public:
    std::int32_t perform();

    std::string csrfToken_;
    std::string cookie_;
};

} // namespace dravel::fw::frame
