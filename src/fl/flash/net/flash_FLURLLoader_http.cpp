// The URL loader's HTTP job: the request built from the request record (the
// query or body, the header lines), one transfer or two (the headers alone,
// then the body) with libcurl's easy interface, the transfer log, and the
// load's end with its events and stored data.
#include "dravel/flcore/FLURLLoader_impl.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "dravel/flcore/FLURLRequest_impl.h"
#include "dravel/flcore/fl_net_controller.h"
#include "dravel/flcore/fl_trace.h"
#include "dravel/fw/net/CurlManager.h"
#include "dravel/fw/util/Assert.h"
#include "fw/net/CurlApi.h"

namespace dravel::fl::flash::net {
namespace {

constexpr std::size_t kErrorBufferSize = 257;
constexpr std::size_t kSinkBufferSize = 4096;
// The last byte of the sink's buffer stays 0, so what it collected is a
// terminated text.
constexpr std::size_t kSinkStreamSize = kSinkBufferSize - 1;
// The protocol bits 3 (HTTP and HTTPS) in the text form current curl takes.
constexpr const char* kProtocolsHttpAndHttps = "http,https";
constexpr const char* kAcceptLine =
    "Accept: text/xml, application/xml, application/xhtml+xml, text/html;q=0.9, text/plain;q=0.8, text/css, "
    "image/png, image/jpeg, image/gif;q=0.8, application/x-shockwave-flash, video/mp4;q=0.9, "
    "flv-application/octet-stream;q=0.8, video/x-flv;q=0.7, audio/mp4, application/futuresplash, */*;q=0.5, "
    "application/x-mpegURL";

// Keeps the transfer logs of concurrent jobs apart.
std::mutex sTransferLogMutex;

enum class Transfer { Whole, Header, Body };

} // namespace

bool FLURLLoader_impl::isTlsResult(std::int32_t result)
{
    switch (result) {
    case 35:
    case 53:
    case 54:
    case 58:
    case 59:
    case 60:
    case 64:
    case 66:
    case 77:
    case 80:
    case 82:
    case 83:
    case 90:
    case 91:
        return true;
    default:
        return false;
    }
}

// One job's working data; it lives for the length of loadHttp.
class FLURLLoader_impl::HttpJob {
public:
    HttpJob(FLURLLoader_impl& loader, CURL* handle) : loader_(loader), handle_(handle), api_(fw::net::curlApi()) {}
    ~HttpJob()
    {
        closeErrorSink();
        if (headers_ != nullptr) api_.slistFreeAll(headers_);
    }
    HttpJob(const HttpJob&) = delete;
    HttpJob& operator=(const HttpJob&) = delete;

    void classify()
    {
        const FLString& method = loader_.request->method;
        isGet_ = sameFLString(method, kMethodGet);
        isPost_ = sameFLString(method, kMethodPost);
        isHead_ = sameFLString(method, kMethodHead);
        singleTransfer_ = isPost_ || isHead_ || !loader_.request->useCache;
        url_ = loader_.request->url.text();
    }
    bool singleTransfer() const { return singleTransfer_; }

    void buildRequestBody();
    void buildHeaderList();
    void allocateBuffers()
    {
        errorBuffer_ = std::make_unique<char[]>(kErrorBufferSize);
        DRAVEL_ASSERT_MSG(errorBuffer_, "errbuff");
        std::memset(errorBuffer_.get(), 0, kErrorBufferSize);
        sinkBuffer_ = std::make_unique<char[]>(kSinkBufferSize);
        DRAVEL_ASSERT_MSG(sinkBuffer_, "fperrbuff");
    }
    void openErrorSink();
    void closeErrorSink()
    {
        if (sink_ != nullptr) std::fclose(sink_);
        sink_ = nullptr;
    }
    void configureTransfer();
    void setTransferOptions(Transfer transfer);
    void setSinkOption() { api_.easySetopt(handle_, CURLOPT_STDERR, sink_); }
    void perform() { result_ = static_cast<std::int32_t>(api_.easyPerform(handle_)); }
    void logTransferResult();
    void freeHeaderList()
    {
        if (headers_ != nullptr) api_.slistFreeAll(headers_);
        headers_ = nullptr;
    }
    std::int32_t result() const { return result_; }

private:
    // Escaped by the transfer library; empty (after the assertion `what`)
    // when it cannot escape.
    std::string escaped(const std::string& text, const char* what);

    FLURLLoader_impl& loader_;
    CURL* const handle_;
    const fw::net::CurlApi& api_;
    bool isGet_ = false;
    bool isPost_ = false;
    bool isHead_ = false;
    bool singleTransfer_ = true;
    std::string url_;
    std::string body_;
    curl_slist* headers_ = nullptr;
    std::unique_ptr<char[]> errorBuffer_;
    std::unique_ptr<char[]> sinkBuffer_;
    std::FILE* sink_ = nullptr;
    std::int32_t result_ = 0;
};

std::string FLURLLoader_impl::HttpJob::escaped(const std::string& text, const char* what)
{
    char* encoded = api_.easyEscape(handle_, text.data(), static_cast<int>(text.size()));
    DRAVEL_ASSERT_MSG(encoded != nullptr, what);
    if (encoded == nullptr) return std::string();
    std::string out(encoded);
    api_.free(encoded);
    return out;
}

void FLURLLoader_impl::HttpJob::buildRequestBody()
{
    const Data& sent = loader_.request->data;
    const FLString text = sent.asText();
    if (!text.isNull() && !text.text().empty()) {
        body_ = isGet_ ? escaped(text.text(), "encoded") : text.text();
    } else if (sent.variables) {
        for (const auto& [name, value] : *sent.variables) {
            const std::string escapedName = escaped(name.text, "name");
            const std::string escapedValue = escaped(value.text(), "value");
            if (!body_.empty()) body_ += '&';
            body_ += escapedName + "=" + escapedValue;
        }
    } else if (sent.bytes && sent.bytes->length() > 0) {
        body_ = escaped(std::string(sent.bytes->streamBuff().data(), sent.bytes->length()), "encoded");
    }
    if (isGet_ && !body_.empty()) url_ += (url_.find('?') != std::string::npos ? "&" : "?") + body_;
}

void FLURLLoader_impl::HttpJob::buildHeaderList()
{
    headers_ = api_.slistAppend(headers_, kAcceptLine);
    if (singleTransfer_) headers_ = api_.slistAppend(headers_, "Pragma: no-cache");
    if (!loader_.request->requestHeaders) return;
    for (const auto& header : *loader_.request->requestHeaders) {
        const std::string line = header->name.text() + ": " + header->value.text();
        headers_ = api_.slistAppend(headers_, line.c_str());
    }
}

void FLURLLoader_impl::HttpJob::openErrorSink()
{
    std::memset(sinkBuffer_.get(), 0, kSinkBufferSize);
    DRAVEL_ASSERT_MSG(sink_ == nullptr, "fperr == nullptr");
    closeErrorSink();
    // The null device, fully buffered: what curl writes stays in the buffer
    // until the sink is closed, and the device discards it then.
    sink_ = std::fopen("/dev/null", "w");
    DRAVEL_ASSERT_MSG(sink_ != nullptr, "fperr");
    if (sink_ != nullptr) std::setvbuf(sink_, sinkBuffer_.get(), _IOFBF, kSinkStreamSize);
}

void FLURLLoader_impl::HttpJob::configureTransfer()
{
    const auto set = [this](CURLoption option, auto value) { api_.easySetopt(handle_, option, value); };
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_HEADER, 0L);
    set(CURLOPT_FILETIME, 1L);
    set(CURLOPT_TCP_KEEPALIVE, 1L);
    set(CURLOPT_TCP_KEEPIDLE, 120L);
    set(CURLOPT_TCP_KEEPINTVL, 60L);
    set(CURLOPT_FRESH_CONNECT, 0L);
    set(CURLOPT_DNS_CACHE_TIMEOUT, 300L);
    set(CURLOPT_PROTOCOLS_STR, kProtocolsHttpAndHttps);
    set(CURLOPT_REDIR_PROTOCOLS_STR, kProtocolsHttpAndHttps);
    // No global DNS cache: curl has none any more (the option is a no-op),
    // so the share below is the only cache.
    set(CURLOPT_SHARE, fw::net::CurlManager::getShare());
    // The authorities the transport trusts, the data path's bundle among
    // them, not the system's store alone.
    fw::net::CurlManager::applyTrustStore(handle_);
    set(CURLOPT_ERRORBUFFER, errorBuffer_.get());
    set(CURLOPT_STDERR, sink_);
    set(CURLOPT_FAILONERROR, loader_.failOnError ? 1L : 0L);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(loader_.connectTimeoutMs));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(static_cast<std::uint32_t>(loader_.timeoutMs)));
    set(CURLOPT_URL, flcore::fl_net_controller::keepText(handle_, url_));
    set(CURLOPT_USERAGENT, flcore::fl_net_controller::keepText(handle_, loader_.request->userAgent.text()));
    if (isPost_) {
        const char* kept = flcore::fl_net_controller::keepText(handle_, body_);
        if (kept != nullptr && !body_.empty()) {
            set(CURLOPT_POST, 1L);
            set(CURLOPT_POSTFIELDS, kept);
            set(CURLOPT_POSTFIELDSIZE, static_cast<long>(body_.size()));
        }
    }
    set(CURLOPT_HTTPHEADER, headers_);
    set(CURLOPT_XFERINFODATA, static_cast<void*>(handle_));
    set(CURLOPT_XFERINFOFUNCTION, &FLURLLoader_impl::onProgress);
    set(CURLOPT_NOPROGRESS, 0L);
}

void FLURLLoader_impl::HttpJob::setTransferOptions(Transfer transfer)
{
    const bool headersOnly = transfer == Transfer::Header || (transfer == Transfer::Whole && isHead_);
    using WriteFunction = std::size_t (*)(char*, std::size_t, std::size_t, void*);
    const WriteFunction headerFunction =
        transfer == Transfer::Body ? &FLURLLoader_impl::onHeaderLineIgnored : &FLURLLoader_impl::onHeaderLine;
    const WriteFunction writeFunction = headersOnly ? nullptr : &FLURLLoader_impl::onBody;
    api_.easySetopt(handle_, CURLOPT_NOBODY, headersOnly ? 1L : 0L);
    api_.easySetopt(handle_, CURLOPT_HEADERDATA, static_cast<void*>(handle_));
    api_.easySetopt(handle_, CURLOPT_HEADERFUNCTION, headerFunction);
    api_.easySetopt(handle_, CURLOPT_WRITEDATA, static_cast<void*>(handle_));
    api_.easySetopt(handle_, CURLOPT_WRITEFUNCTION, writeFunction);
}

void FLURLLoader_impl::HttpJob::logTransferResult()
{
    const std::lock_guard hold(sTransferLogMutex);
    if (result_ != 0) {
        traceLine(" -> error(", result_, "): ", api_.easyStrerror(static_cast<CURLcode>(result_)));
        std::string detail(errorBuffer_.get(), ::strnlen(errorBuffer_.get(), kErrorBufferSize));
        if (!detail.empty()) {
            if (detail.back() == '\n') detail.pop_back();
            traceLine("           ", detail);
        }
    }
    if (sinkBuffer_[0] != '\0') traceLine(" -> verbose: ", sinkBuffer_.get());
}

void FLURLLoader_impl::loadHttp(const JobStartInfo&)
{
    const fw::net::CurlApi& api = fw::net::curlApi();
    setState(2);
    CURL* const handle = api.easyInit != nullptr ? api.easyInit() : nullptr;
    DRAVEL_ASSERT_MSG(handle != nullptr, "handle");
    if (handle == nullptr) {
        guarded([this] { postIOError(); });
        setState(8);
        return;
    }
    flcore::fl_net_controller::registerHandle(handle, sharedFromThis<FLURLLoader_impl>());
    std::int32_t result = 0;
    {
        HttpJob job(*this, handle);
        job.classify();
        guarded([&] { job.buildRequestBody(); });
        guarded([&] { job.buildHeaderList(); });
        job.allocateBuffers();
        guarded([&] { job.openErrorSink(); });
        guarded([&] { job.configureTransfer(); });
        setState(4);
        guarded([&] { job.setTransferOptions(job.singleTransfer() ? Transfer::Whole : Transfer::Header); });
        if (!abortRequested()) job.perform();
        guarded([&] { job.logTransferResult(); });
        job.closeErrorSink();
        if (!job.singleTransfer() && job.result() == 0) {
            guarded([&] {
                setState(6);
                job.openErrorSink();
                job.setSinkOption();
                job.setTransferOptions(Transfer::Body);
            });
            if (!abortRequested()) job.perform();
            guarded([&] { job.logTransferResult(); });
            job.closeErrorSink();
        }
        job.freeHeaderList();
        result = job.result();
    }
    if (result != 0) {
        flcore::fl_net_controller::releaseHandle(handle);
        guarded([&] { isTlsResult(result) ? postSecurityError() : postIOError(); });
        setState(8);
        return;
    }
    const std::int64_t length = contentLength();
    // Under the lock: the main thread's progress step reads it meanwhile.
    guarded([&] {
        bytesTotal = static_cast<std::uint32_t>(length != 0 ? static_cast<std::uint64_t>(length) : bytesLoaded());
    });
    setState(7);
    flcore::fl_net_controller::releaseHandle(handle);
    guarded([this] { postHttpStatus(); });
    const bool stored = applyHttpData();
    guarded([&] { stored ? postComplete() : postIOError(); });
    setState(8);
}

} // namespace dravel::fl::flash::net
