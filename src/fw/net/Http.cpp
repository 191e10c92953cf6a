// A request's set-up, its perform steps and its framework result.
#include "dravel/fw/net/Http.h"

#include <thread>

#include "CurlApi.h"
#include "dravel/fw/net/HttpCommonSettings.h"
#include "dravel/fw/net/TransUtil.h"
#include "dravel/fw/platform/ConsoleSink.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::net {
namespace {

using Settings = HttpCommonSettings;

constexpr std::string_view kHttpsScheme = "https:";
constexpr auto kWaitStep = std::chrono::microseconds(100);

bool isHttpsUrl(const std::string& url)
{
    return url.size() >= kHttpsScheme.size() &&
           StringUtil::compareNoCase(std::string_view(url).substr(0, kHttpsScheme.size()), kHttpsScheme) == 0;
}

} // namespace

// The listener gets a raw pointer back to this object and writes its results straight into the
// fields here, so the object must outlive any transfer that uses the listener.
Http::Http() : listener_(std::make_shared<Listener>(this))
{
    DRAVEL_ASSERT(listener_);
    // Must run before the first getter, because the settings assert that their instance exists.
    HttpCommonSettings::ensureInstance();
    verbose_ = Settings::getVerbose();
    errorBuff_ = trans::TransUtil::createErrorBuff();
    messageStream_ = trans::TransUtil::createMessageStream(static_cast<std::size_t>(
        verbose_ ? Settings::getVerboseMessageBufferSize() : Settings::getMessageBufferSize()));
    requestLogFunc_ = [this](RequestLogType logType) { onRequestLog(logType); };
    // The limits are copied into the object, so each request carries its own values, and
    // configureHandle and the listener read these copies.
    connectTimeoutMs_ = Settings::getConnectTimeoutMs();
    lowSpeedTimeMs_ = Settings::getLowSpeedTimeMs();
    deadlineMs_ = Settings::getDeadlineMs();
    maxBodyBytes_ = Settings::getMaxBodyBytes();
}

Http::~Http() = default;

void Http::addHeader(const std::string& name, const std::string& value)
{
    requestHeaders_.emplace_back(name, value);
}

void Http::appendPostData(const std::string& text)
{
    postData_.insert(postData_.end(), text.begin(), text.end());
}

// Puts this request's fields and the common settings on the handle. perform calls it for every
// request, since it resets the options again once a transfer is over.
void Http::configureHandle(const std::shared_ptr<trans::TransStringListHandle>& headerList)
{
    const CurlApi& api = curlApi();
    CURL* easy = handle_->easy();
    handle_->setDefaults()
        ->setLongOption(CURLOPT_VERBOSE, verbose_)
        ->setErrorBuffer(errorBuff_)
        ->setMessageStream(messageStream_)
        ->setLongOption(CURLOPT_FAILONERROR, Settings::getFailOnError())
        ->setTimeouts(connectTimeoutMs_, lowSpeedTimeMs_, deadlineMs_)
        ->setTcpKeepAlive(Settings::getTcpKeepAlive(), Settings::getTcpKeepIdleSec());
    if (httpsOnly_) {
        api.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    }
    // What https promised (a checked peer, a private channel) must hold for
    // every step of the way.
    if (httpsOnly_ || isHttpsUrl(url_)) {
        api.easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    }
    api.easySetopt(easy, CURLOPT_TCP_KEEPINTVL, static_cast<long>(Settings::getTcpKeepIntervalSec()));
    handle_->setConnectionReuse(Settings::getReuseConnection(), Settings::getDnsCacheTimeoutSec())
        ->setLongOption(CURLOPT_HEADER, Settings::getHeaderInBody())
        ->setLongOption(CURLOPT_FILETIME, Settings::getFetchFileTime());
    api.easySetopt(easy, CURLOPT_BUFFERSIZE, static_cast<long>(Settings::getReceiveBufferSize()));
    handle_->setUserAgent(Settings::getUserAgent())
        ->setUrl(url_)
        ->setCustomRequest(customRequest_)
        ->setPostData(postData_);
    if (headerList && !headerList->empty()) {
        handle_->setHeaderList(headerList);
    }
    // libcurl calls the progress callback only when NOPROGRESS is 0. That callback refreshes
    // elapsedMs_ and stops a running transfer by returning 1 after a cancel.
    api.easySetopt(easy, CURLOPT_NOPROGRESS, progressEnabled_ ? 0L : 1L);
    handle_->setProgressListener(listener_)->setHeaderListener(listener_)->setWriteListener(listener_)->setReadListener(
        listener_);

    if (isHttpsUrl(url_)) {
        handle_->applySsl(sslVersion_);
    }
    // 0 means no login. 1 picks Basic and 2 picks Digest; any other value sets the credentials but
    // leaves the handle's choice of scheme alone.
    if (authType_ != 0) {
        if (authType_ == 1) {
            api.easySetopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        } else if (authType_ == 2) {
            api.easySetopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_DIGEST));
        }
        handle_->setCredentials(userName_, password_);
    }
    if (Settings::useDebugProxy()) {
        handle_->setDebugProxy();
    }
}

// Runs one request on the calling thread and returns the raw transfer result, a curl code or -1
// when the upload file can't be opened. An HTTP error or a cancel is told apart by getResultCode,
// not by this value.
std::int32_t Http::perform(RequestLogType logType)
{
    if (errorBuff_) {
        errorBuff_->clear();
    }
    if (messageStream_) {
        messageStream_->clear();
    }
    const std::shared_ptr<trans::TransStringListHandle> headerList = trans::TransUtil::createStringList();
    if (headerList) {
        for (const auto& [name, value] : requestHeaders_) {
            headerList->append(name, value);
        }
        // A range goes out only with a non-zero start: 100 and 199 give "bytes=100-199", while 100
        // and 0 give the open-ended "bytes=100-".
        if (rangeStart_ != 0) {
            headerList->append("Range", "bytes=" + std::to_string(rangeStart_) + "-" +
                                            (rangeEnd_ != 0 ? std::to_string(rangeEnd_) : std::string()));
        }
    }
    // onRead advances the upload offset, so a repeated perform has to rewind it to send the post
    // data from its first byte.
    resetUpload();
    if (!handle_) {
        handle_ = trans::TransUtil::createHandle();
    }
    if (!handle_) {
        // The network was never started: the assertion said so already.
        resetResponse();
        transferResult_ = CURLE_FAILED_INIT;
        return finish();
    }
    handle_->clearListeners();
    configureHandle(headerList);

    if (uploadFromFile_ != 0) {
        uploadStream_.open(uploadFilePath_, std::ios::in | std::ios::binary);
        if (!uploadStream_.is_open()) {
            // The handle goes even when keepHandle_ is set, and -1 lies outside curl's own codes,
            // so getResultCode maps it to the general transfer failure if there is neither a
            // cancel nor an HTTP error status.
            handle_.reset();
            transferResult_ = -1;
            reachedServer_ = false;
            errorText_ = "Can not open upload-file: \"" + uploadFilePath_ + "\"";
            done_.store(true, std::memory_order_relaxed);
            return transferResult_;
        }
        // Makes libcurl pull the body through onRead, which delivers postData_ first and the
        // file's bytes after it.
        curlApi().easySetopt(handle_->easy(), CURLOPT_UPLOAD, 1L);
    }
    if (requestLogFunc_) {
        requestLogFunc_(logType);
    }
    resetResponse();
    if (cancelRequested_.load(std::memory_order_relaxed)) {
        if (uploadStream_.is_open()) {
            uploadStream_.close();
        }
        return finish();
    }
    started_.store(true, std::memory_order_relaxed);
    // Blocks until the transfer ends. Meanwhile the listener fills the headers, body, status and
    // progress fields.
    transferResult_ = handle_->perform();
    if (uploadStream_.is_open()) {
        uploadStream_.close();
    }
    // The results are read while the handle still exists and before its options are reset; finish
    // may release it.
    readResults();
    if (bodyRefused_) {
        debugPrint("[ERROR] Http::perform: the body passed its limit of %llu bytes and was refused\n",
                   static_cast<unsigned long long>(maxBodyBytes_));
    }
    // Tests the mapped code rather than transferResult_, so cancels and HTTP error statuses are
    // logged as well as transport failures.
    if (getResultCode() != 0) {
        const std::string text = trans::TransUtil::makeErrorText(transferResult_, errorBuff_, messageStream_);
        LogOutput::printLongText(platform::redactSecrets(text).c_str());
    }
    handle_->resetOptions();
    return finish();
}

// Every way out of a perform ends here (but the upload-file failure, which
// keeps its own message): waiters learn that nothing runs any more.
std::int32_t Http::finish()
{
    // Without keepHandle_ the next perform creates a fresh handle. done_ is set after the release,
    // as the last step.
    if (!keepHandle_) {
        handle_.reset();
    }
    done_.store(true, std::memory_order_relaxed);
    return transferResult_;
}

// Copies what the handle knows into plain fields, so that they can be read after the handle is
// gone. contentLengthDownload_ is the transfer's own figure, whereas contentLength_ comes from the
// header line.
void Http::readResults()
{
    reachedServer_ = handle_->hasReachedServer();
    errorText_ = handle_->lastResultText();
    status_ = handle_->getResponseCode();
    effectiveUrl_ = handle_->getEffectiveUrl();
    fileTime_ = handle_->getFileTime();
    redirectCount_ = handle_->getRedirectCount();
    contentLengthDownload_ = handle_->getContentLengthDownload();
    contentType_ = handle_->getContentType();
    totalTimeMs_ = handle_->getTotalTimeMs();
}

void Http::resetUpload()
{
    uploadOffset_ = 0;
}

// Clears what the previous request left, so a reused object does not mix two answers. done_ falls
// back to false here, which makes waitUntilDone wait for the new transfer.
void Http::resetResponse()
{
    responseHeaders_.clear();
    transferResult_ = 0;
    reachedServer_ = false;
    errorText_.clear();
    contentLength_ = 0;
    contentRangeStart_ = 0;
    contentRangeEnd_ = 0;
    contentRangeTotal_ = 0;
    acceptRanges_.clear();
    acceptRangesBytes_ = false;
    bodyRefused_ = false;
    body_.clear();
    status_ = 0;
    effectiveUrl_.clear();
    // The zone is a setting of the object and not part of the answer, so it survives the reset of
    // the time.
    const std::int32_t zone = fileTime_.zone;
    fileTime_ = time::Time();
    fileTime_.zone = zone;
    redirectCount_ = 0;
    contentLengthDownload_ = 0;
    contentType_.clear();
    totalTimeMs_ = 0;
    elapsedMs_ = 0;
    progressDlTotal_ = 0;
    progressDlNow_ = 0;
    progressUlTotal_ = 0;
    progressUlNow_ = 0;
    started_.store(false, std::memory_order_relaxed);
    done_.store(false, std::memory_order_relaxed);
    cancelRequested_.store(false, std::memory_order_relaxed);
}

// The listener calls this after storing the same four counts in the progress fields. The default
// does nothing.
void Http::onProgress(std::int64_t, std::int64_t, std::int64_t, std::int64_t) {}

// Called at each blank line that ends a header block, so a redirected request can bring several
// calls, with the headers gathered so far.
void Http::onHeaders(const Headers&) {}

// Folds three sources into one code, in order: a cancel, then the HTTP status, then the curl
// result. The status goes before curl's code because a failed status may also end the transfer
// with an error, which would hide the more exact answer. A body over its limit shows up as
// kCancelled, since the listener sets that flag.
std::int32_t Http::getResultCode() const
{
    if (cancelRequested_.load(std::memory_order_relaxed)) {
        return kCancelled;
    }
    switch (status_) {
    case 400:
    case 401:
    case 403:
    case 404:
    case 407:
    case 408:
    case 500:
    case 501:
    case 502:
    case 503:
    case 504:
        // The listed statuses keep their number: 404 gives -20404.
        return -20000 - status_;
    default:
        break;
    }
    // Other statuses share one code per class: 418 gives -20499 and 505 gives -20599. A status of
    // 0, when no response came, falls through to the curl result.
    if (status_ >= 400 && status_ <= 499) {
        return -20499;
    }
    if (status_ >= 500 && status_ <= 599) {
        return -20599;
    }
    switch (transferResult_) {
    case CURLE_OK:
        return 0;
    case CURLE_COULDNT_RESOLVE_PROXY:
        return kProxyNotResolved;
    case CURLE_COULDNT_RESOLVE_HOST:
        return kHostNotResolved;
    case CURLE_COULDNT_CONNECT:
        return kConnectFailed;
    case CURLE_OPERATION_TIMEDOUT:
        // The same curl code covers both cases; reachedServer_ tells a server that was reached
        // from one that was not.
        return reachedServer_ ? kTimedOutAtServer : kTimedOutBeforeServer;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return kCertificateFailed;
    case CURLE_SSL_INVALIDCERTSTATUS:
        return kCertificateStatusFailed;
    default:
        return kTransferFailed;
    }
}

// Polls done_ until it is set or the time is up. Running out of time ends only the wait: the
// request goes on and is not cancelled. A timeout of 0 is a plain check of the flag.
bool Http::waitUntilDone(std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done_.load(std::memory_order_relaxed)) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            debugPrint("[ERROR] Http::waitUntilDone: no end after %lld ms\n", static_cast<long long>(timeout.count()));
            return false;
        }
        std::this_thread::sleep_until(now + kWaitStep);
    }
    return true;
}

// Gives the size of the post data and adds its content only for Full. For a file upload the path
// is shown, not the bytes.
std::string Http::logRequest(RequestLogType logType) const
{
    std::string text = "[Http request]\n";
    text += "  - url: \"" + url_ + "\"\n";
    if (!postData_.empty()) {
        text += "  - post data: (" + std::to_string(postData_.size()) + " bytes)";
        if (logType == RequestLogType::Full) {
            text.append(postData_.begin(), postData_.end());
        }
        text += "\n";
    }
    if (uploadFromFile_ != 0) {
        text += "  - post data from file: \"" + uploadFilePath_ + "\"\n";
    }
    // Web logins post passwords and tokens; the log is read by people.
    return platform::redactSecrets(text);
}

void Http::onRequestLog(RequestLogType logType)
{
    // Leaves before the text is built, so None costs no copy of the post data.
    if (logType == RequestLogType::None) {
        return;
    }
    LogOutput::printLongText(logRequest(logType).c_str());
}

} // namespace dravel::fw::net
