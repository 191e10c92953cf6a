#pragma once
// One HTTP or HTTPS request, carried out synchronously on the thread that
// calls perform. The caller fills in the request fields, performs, and reads
// the result fields and getResultCode (0, or a negative framework code).
// Request fields stay between performs; result fields are reset by each.
// Any thread may set cancelRequested_ while a perform runs.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dravel/fw/net/TransHandle.h"
#include "dravel/fw/net/TransListeners.h"
#include "dravel/fw/time/Time.h"

namespace dravel::fw::net {

class Http {
public:
    enum class RequestLogType : std::int32_t { None = 0, Summary = 1, Full = 2 };

    // The framework results of getResultCode besides 0 and the statuses.
    enum ErrorCode : std::int32_t {
        kCancelled = -20001,
        kTimedOutBeforeServer = -20002,
        kHostNotResolved = -20003,
        kProxyNotResolved = -20004,
        kConnectFailed = -20005,
        kCertificateFailed = -20006,
        kCertificateStatusFailed = -20007,
        kTimedOutAtServer = -20008,
        kTransferFailed = -29999,
    };

    // A larger content length still grows the body, only not in one step:
    // a server's header alone must not make the process ask for gigabytes.
    static constexpr std::uint64_t kMaxBodyReserve = 64ull << 20;

    class Listener final : public trans::IOnProgressTrans,
                           public trans::IOnHeaderTrans,
                           public trans::IOnWriteTrans,
                           public trans::IOnReadTrans {
    public:
        explicit Listener(Http* owner) : owner_(owner) {}
        int onProgress(std::int64_t downloadTotal, std::int64_t downloaded, std::int64_t uploadTotal,
                       std::int64_t uploaded) override;
        std::size_t onHeader(const char* data, std::size_t size, std::size_t count) override;
        std::size_t onWrite(const char* data, std::size_t size, std::size_t count) override;
        std::size_t onRead(char* buffer, std::size_t size, std::size_t count) override;

    private:
        void onHeaderLine(const std::string& text, std::size_t begin, std::size_t end);
        Http* owner_;
    };

    Http();
    virtual ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    void addHeader(const std::string& name, const std::string& value);
    void appendPostData(const std::string& text);
    // The libcurl result of the transfer (0 on success), or -1 when the
    // upload file cannot be opened.
    std::int32_t perform(RequestLogType logType);
    std::int32_t getResultCode() const;
    // True once done_ is set; false, logged, after `timeout`.
    bool waitUntilDone(std::chrono::milliseconds timeout) const;
    // The request log text, with secrets masked.
    std::string logRequest(RequestLogType logType) const;
    void onRequestLog(RequestLogType logType);

    virtual void resetUpload();
    virtual void resetResponse();
    // Hooks of the performing thread: every progress call, every header
    // block's end.
    virtual void onProgress(std::int64_t downloadTotal, std::int64_t downloaded, std::int64_t uploadTotal,
                            std::int64_t uploaded);
    virtual void onHeaders(const std::vector<std::pair<std::string, std::string>>& headers);

    using Headers = std::vector<std::pair<std::string, std::string>>;

    std::shared_ptr<Listener> listener_;
    trans::TransHandle::Ptr handle_;
    std::shared_ptr<trans::TransErrorBuff> errorBuff_;
    std::shared_ptr<trans::TransMessageStream> messageStream_;
    std::function<void(RequestLogType)> requestLogFunc_;
    std::int64_t connectTimeoutMs_ = 0;
    std::int64_t lowSpeedTimeMs_ = 0;
    // The whole request, redirects included; each kind of request sets its
    // own, the settings give the default.
    std::int64_t deadlineMs_ = 0;
    // Body bytes past this are refused as they arrive (after decoding, so a
    // compressed answer counts as what it becomes), and an announced length
    // above it ends the transfer at its first byte; either ends it as
    // cancelled (-20001). 0 takes no body at all.
    std::uint64_t maxBodyBytes_ = 0;

    // Request.
    std::string url_;
    std::int32_t sslVersion_ = 0;
    std::int32_t authType_ = 0; // 1 basic, 2 digest
    std::string userName_;
    std::string password_;
    std::uint64_t rangeStart_ = 0; // 0: no Range header
    std::uint64_t rangeEnd_ = 0;   // 0: to the end
    Headers requestHeaders_;
    std::string customRequest_;
    std::vector<std::uint8_t> postData_;
    // Only https, for the request and any redirect it follows: data whose
    // authenticity rests on the transport alone. (A request that starts as
    // https never follows a redirect to plain http anyway.)
    bool httpsOnly_ = false;
    std::string uploadFilePath_;
    std::uint64_t uploadFromFile_ = 0;
    std::ifstream uploadStream_;
    std::uint64_t uploadOffset_ = 0;

    // Result.
    Headers responseHeaders_;
    std::int32_t transferResult_ = 0;
    std::string errorText_;
    std::uint64_t contentLength_ = 0;
    std::string acceptRanges_;
    std::uint64_t contentRangeStart_ = 0;
    std::uint64_t contentRangeEnd_ = 0;
    std::uint64_t contentRangeTotal_ = 0;
    std::uint64_t bodyReserveLimit_ = ~std::uint64_t{0};
    std::vector<std::uint8_t> body_;
    std::int32_t status_ = 0;
    std::string effectiveUrl_;
    time::Time fileTime_;
    std::int32_t redirectCount_ = 0;
    std::int64_t contentLengthDownload_ = 0;
    std::string contentType_;
    std::int64_t totalTimeMs_ = 0;
    std::int64_t elapsedMs_ = 0;
    bool acceptRangesBytes_ = false;
    bool reachedServer_ = false;
    // The last transfer ended because its body passed maxBodyBytes_.
    bool bodyRefused_ = false;
    bool verbose_ = false;
    bool progressEnabled_ = true;
    bool keepHandle_ = false;
    std::int64_t progressDlTotal_ = 0;
    std::int64_t progressDlNow_ = 0;
    std::int64_t progressUlTotal_ = 0;
    std::int64_t progressUlNow_ = 0;
    std::atomic<bool> started_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> cancelRequested_{false};

private:
    void configureHandle(const std::shared_ptr<trans::TransStringListHandle>& headerList);
    std::int32_t finish();
    void readResults();
};

} // namespace dravel::fw::net
