#pragma once
// One libcurl transfer with a multi handle of its own that drives it. Always
// owned through a shared pointer: every operation first takes one to itself
// (std::bad_weak_ptr escapes when nothing owns the handle any more), and the
// setters return it so that calls chain. Options and pooled strings stay
// between transfers; listener registrations until clearListeners.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "dravel/fw/net/TransListeners.h"
#include "dravel/fw/net/TransUtil.h"
#include "dravel/fw/time/Time.h"

namespace dravel::fw::net::trans {

class TransHandle : public std::enable_shared_from_this<TransHandle> {
public:
    using Ptr = std::shared_ptr<TransHandle>;

    ~TransHandle();
    TransHandle(const TransHandle&) = delete;
    TransHandle& operator=(const TransHandle&) = delete;

    CURL* easy() const { return easy_; }

    // No signals, the manager's share, HTTP and HTTPS only (also for
    // redirects, at most kMaxRedirects of them), every content encoding.
    Ptr setDefaults();
    Ptr setErrorBuffer(const std::shared_ptr<TransErrorBuff>& buffer);
    Ptr setMessageStream(const std::shared_ptr<TransMessageStream>& stream);
    // Low-speed ms 0: no low-speed limit; otherwise whole seconds rounded up
    // below 1024 bytes a second.
    // `deadlineMs` bounds the whole transfer (0: no bound).
    Ptr setTimeouts(std::int64_t connectMs, std::int64_t lowSpeedMs, std::int64_t deadlineMs);
    Ptr setConnectionReuse(bool reuse, std::int64_t dnsCacheSeconds);
    Ptr setTcpKeepAlive(bool on, std::int64_t idleSeconds);
    // Each of these leaves its option unset for an empty text.
    Ptr setUserAgent(const std::string& text);
    Ptr setCredentials(const std::string& user, const std::string& password);
    Ptr setUrl(const std::string& text);
    Ptr setCustomRequest(const std::string& text);
    // Not copied: `data` must stay unchanged until the transfer ends.
    Ptr setPostData(const std::vector<std::uint8_t>& data);
    Ptr setHeaderList(const std::shared_ptr<TransStringListHandle>& list);
    Ptr setLongOption(CURLoption option, bool value);
    Ptr setProgressListener(const std::weak_ptr<IOnProgressTrans>& listener);
    Ptr setHeaderListener(const std::weak_ptr<IOnHeaderTrans>& listener);
    Ptr setWriteListener(const std::weak_ptr<IOnWriteTrans>& listener);
    Ptr setReadListener(const std::weak_ptr<IOnReadTrans>& listener);
    Ptr clearListeners();
    Ptr applySsl(std::int32_t sslVersion);
    // A debugging proxy on this machine: 127.0.0.1, port 8888.
    Ptr setDebugProxy();
    // Runs the transfer to its end on the calling thread; the libcurl result.
    std::int32_t perform();
    Ptr closeMessageStream();
    Ptr restoreStandardError();
    // The library's defaults for every option; connections, DNS answers and
    // TLS sessions stay.
    Ptr resetOptions();

    std::int32_t lastResult() const { return lastResult_; }
    const std::string& lastResultText() const { return lastResultText_; }

    // -1 when the library gives no value, 0 when no response arrived.
    std::int32_t getResponseCode();
    // Bytes were uploaded or a TLS handshake took place.
    bool hasReachedServer();
    std::string getEffectiveUrl();
    // Epoch -1 when the server gave no document time.
    time::Time getFileTime();
    std::string getContentType();
    std::int64_t getTotalTimeMs();
    std::int32_t getRedirectCount();
    std::int64_t getContentLengthDownload();

    static constexpr long kMaxRedirects = 30;

private:
    friend class TransUtil;
    TransHandle(CURL* easy, CURLM* multi);

    CURL* easy_;
    CURLM* multi_;
    std::shared_ptr<TransStringListHandle> headerList_;
    std::shared_ptr<TransErrorBuff> errorBuff_;
    std::shared_ptr<TransMessageStream> messageStream_;
    std::int32_t lastResult_ = 0;
    std::string lastResultText_;
};

} // namespace dravel::fw::net::trans
