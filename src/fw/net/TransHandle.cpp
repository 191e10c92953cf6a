// A transfer handle's options, its perform loop and its result queries.
#include "dravel/fw/net/TransHandle.h"

#include <algorithm>

#include "CurlApi.h"
#include "Trans_local.h"
#include "dravel/fw/net/CurlManager.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::net::trans {
namespace {

// Used for the first URL and, through a separate option, for redirects.
constexpr const char* kAllowedProtocols = "http,https";
constexpr long kLowSpeedLimit = 1024; // bytes a second
constexpr long kDebugProxyPort = 8888;
// The longest wait for the transfer's sockets between two work steps.
constexpr int kPollMs = 10;

// A number that is not listed leaves the choice to libcurl's default instead of failing.
long sslVersionOption(std::int32_t version)
{
    switch (version) {
    case SslV2:
        return CURL_SSLVERSION_SSLv2;
    case SslV3:
        return CURL_SSLVERSION_SSLv3;
    case TlsV1:
        return CURL_SSLVERSION_TLSv1;
    case TlsV1_0:
        return CURL_SSLVERSION_TLSv1_0;
    case TlsV1_1:
        return CURL_SSLVERSION_TLSv1_1;
    case TlsV1_2:
        return CURL_SSLVERSION_TLSv1_2;
    default:
        return CURL_SSLVERSION_DEFAULT;
    }
}

} // namespace

// Takes both handles over: the destructor closes them, so the caller must not.
TransHandle::TransHandle(CURL* easy, CURLM* multi) : easy_(easy), multi_(multi) {}

// The listener tables and the string pool are keyed by the easy handle's address. Their entries go
// before the handle is closed, since a later handle could get the same address and would then meet
// stale ones.
TransHandle::~TransHandle()
{
    messageStream_.reset();
    TransGlobals& globals = transGlobals();
    globals.progress.remove(easy_);
    globals.header.remove(easy_);
    globals.write.remove(easy_);
    globals.read.remove(easy_);
    {
        std::lock_guard lock(globals.poolMutex);
        globals.stringPool.erase(easy_);
    }
    const CurlApi& api = curlApi();
    // The same mutex guards the multi calls in perform(), so closing handles does not overlap with
    // another transfer's work step.
    std::lock_guard lock(globals.handleMutex);
    api.multiCleanup(multi_);
    api.easyCleanup(easy_);
}

// Like the other setters, it returns the handle itself so that calls can be chained.
// shared_from_this needs a shared_ptr owner, so none of them can be called from the constructor.
TransHandle::Ptr TransHandle::setDefaults()
{
    Ptr self = shared_from_this();
    DRAVEL_ASSERT(CurlManager::isInitialized());
    const CurlApi& api = curlApi();
    // Without this libcurl may use signals to time out name lookups, which does not work in a
    // program with several threads.
    api.easySetopt(easy_, CURLOPT_NOSIGNAL, 1L);
    api.easySetopt(easy_, CURLOPT_SHARE, CurlManager::getShare());
    api.easySetopt(easy_, CURLOPT_DEFAULT_PROTOCOL, "http");
    api.easySetopt(easy_, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    // Redirects have an option of their own; without it a server's redirect would be held to
    // libcurl's default list instead of this one.
    api.easySetopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    api.easySetopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    // A redirect loop would otherwise never end.
    api.easySetopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
    api.easySetopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
    return self;
}

TransHandle::Ptr TransHandle::setErrorBuffer(const std::shared_ptr<TransErrorBuff>& buffer)
{
    Ptr self = shared_from_this();
    // libcurl keeps only the raw pointer and writes to it during the transfer, so the handle holds
    // the buffer alive.
    errorBuff_ = buffer;
    curlApi().easySetopt(easy_, CURLOPT_ERRORBUFFER, buffer ? buffer->data() : nullptr);
    return self;
}

// Sends libcurl's own error stream to the shared null file, so its messages do not land in the
// program's stderr. perform() undoes this at its end, so it has to be set anew before each
// transfer.
TransHandle::Ptr TransHandle::setMessageStream(const std::shared_ptr<TransMessageStream>& stream)
{
    Ptr self = shared_from_this();
    messageStream_ = stream;
    curlApi().easySetopt(easy_, CURLOPT_STDERR, transGlobals().nullFileStream);
    return self;
}

// The deadline covers the whole transfer, and a negative one becomes 0, which libcurl takes as no
// limit. A low speed time of 0 leaves both low speed options untouched.
TransHandle::Ptr TransHandle::setTimeouts(std::int64_t connectMs, std::int64_t lowSpeedMs, std::int64_t deadlineMs)
{
    Ptr self = shared_from_this();
    const CurlApi& api = curlApi();
    api.easySetopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(static_cast<std::int32_t>(connectMs)));
    api.easySetopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<std::int64_t>(deadlineMs, 0)));
    if (lowSpeedMs != 0) {
        // libcurl counts this time in whole seconds, so it is rounded up: 1500 ms gives 2 and 1 ms
        // gives 1, where rounding down would give 0 and switch the check off. The long long
        // constant keeps the sum from overflowing near the int32 maximum.
        const auto seconds = static_cast<std::int32_t>((static_cast<std::int32_t>(lowSpeedMs) + 999LL) / 1000);
        api.easySetopt(easy_, CURLOPT_LOW_SPEED_TIME, static_cast<long>(seconds));
        // Both options work as a pair: the transfer is given up when it stays below this rate for
        // the time set above.
        api.easySetopt(easy_, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedLimit);
    }
    return self;
}

TransHandle::Ptr TransHandle::setConnectionReuse(bool reuse, std::int64_t dnsCacheSeconds)
{
    Ptr self = shared_from_this();
    // The option asks for a new connection, the opposite of reuse, hence the swapped values.
    curlApi().easySetopt(easy_, CURLOPT_FRESH_CONNECT, reuse ? 0L : 1L);
    curlApi().easySetopt(easy_, CURLOPT_DNS_CACHE_TIMEOUT, static_cast<long>(dnsCacheSeconds));
    return self;
}

TransHandle::Ptr TransHandle::setTcpKeepAlive(bool on, std::int64_t idleSeconds)
{
    Ptr self = shared_from_this();
    curlApi().easySetopt(easy_, CURLOPT_TCP_KEEPALIVE, on ? 1L : 0L);
    // The idle time before the first probe is set in either case, but has no effect while
    // keep-alive is off.
    curlApi().easySetopt(easy_, CURLOPT_TCP_KEEPIDLE, static_cast<long>(idleSeconds));
    return self;
}

// Empty text changes nothing, so an agent set earlier stays; the setters for credentials, URL and
// method treat empty text the same way. The string is pooled under this easy handle, and the
// destructor erases that pool entry.
TransHandle::Ptr TransHandle::setUserAgent(const std::string& text)
{
    Ptr self = shared_from_this();
    if (!text.empty()) {
        curlApi().easySetopt(easy_, CURLOPT_USERAGENT, TransUtil::poolString(easy_, text));
    }
    return self;
}

// Each half is set on its own, so a user name without a password is possible.
TransHandle::Ptr TransHandle::setCredentials(const std::string& user, const std::string& password)
{
    Ptr self = shared_from_this();
    if (!user.empty()) {
        curlApi().easySetopt(easy_, CURLOPT_USERNAME, TransUtil::poolString(easy_, user));
    }
    if (!password.empty()) {
        curlApi().easySetopt(easy_, CURLOPT_PASSWORD, TransUtil::poolString(easy_, password));
    }
    return self;
}

TransHandle::Ptr TransHandle::setUrl(const std::string& text)
{
    Ptr self = shared_from_this();
    if (!text.empty()) {
        curlApi().easySetopt(easy_, CURLOPT_URL, TransUtil::poolString(easy_, text));
    }
    return self;
}

// Replaces only the method word in the request line; whether a body is sent still depends on the
// other options, such as those of setPostData.
TransHandle::Ptr TransHandle::setCustomRequest(const std::string& text)
{
    Ptr self = shared_from_this();
    if (!text.empty()) {
        curlApi().easySetopt(easy_, CURLOPT_CUSTOMREQUEST, TransUtil::poolString(easy_, text));
    }
    return self;
}

// libcurl does not copy these bytes, so the caller must keep the vector alive and unchanged until
// perform() has returned. Empty data sets nothing, not even the POST option.
TransHandle::Ptr TransHandle::setPostData(const std::vector<std::uint8_t>& data)
{
    Ptr self = shared_from_this();
    if (!data.empty()) {
        const CurlApi& api = curlApi();
        api.easySetopt(easy_, CURLOPT_POST, 1L);
        // The explicit size lets the body hold zero bytes; without it libcurl would measure the
        // data as a C string.
        api.easySetopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(data.size()));
        api.easySetopt(easy_, CURLOPT_POSTFIELDS, data.data());
    }
    return self;
}

TransHandle::Ptr TransHandle::setHeaderList(const std::shared_ptr<TransStringListHandle>& list)
{
    Ptr self = shared_from_this();
    // libcurl does not copy the list either, so the handle shares its ownership for as long as the
    // option points to it.
    headerList_ = list;
    if (list) {
        list->markAttached();
    }
    curlApi().easySetopt(easy_, CURLOPT_HTTPHEADER, list ? list->list() : nullptr);
    return self;
}

// Meant for options that are switches, as only 0 or 1 can be passed.
TransHandle::Ptr TransHandle::setLongOption(CURLoption option, bool value)
{
    Ptr self = shared_from_this();
    curlApi().easySetopt(easy_, option, value ? 1L : 0L);
    return self;
}

// libcurl hands the easy handle back as user data, the key under which the listener is entered in
// the table. The table gets a weak pointer, so the listener's owner must keep it alive. libcurl
// calls the function only while CURLOPT_NOPROGRESS is 0, which this method leaves alone.
TransHandle::Ptr TransHandle::setProgressListener(const std::weak_ptr<IOnProgressTrans>& listener)
{
    Ptr self = shared_from_this();
    curlApi().easySetopt(easy_, CURLOPT_XFERINFODATA, easy_);
    curlApi().easySetopt(easy_, CURLOPT_XFERINFOFUNCTION, &TransUtil::progressCallback);
    const bool added = transGlobals().progress.add(easy_, listener);
    // One listener per handle: a second one needs clearListeners() first, or add() reports failure
    // and this assert fires. The header, write and read tables follow the same rule.
    DRAVEL_ASSERT_MSG(added, "iter == sCurlonProgressListeners.end()");
    return self;
}

// libcurl calls this for each header line of each response, so with redirects followed the lines
// of the intermediate answers come through too.
TransHandle::Ptr TransHandle::setHeaderListener(const std::weak_ptr<IOnHeaderTrans>& listener)
{
    Ptr self = shared_from_this();
    curlApi().easySetopt(easy_, CURLOPT_HEADERDATA, easy_);
    curlApi().easySetopt(easy_, CURLOPT_HEADERFUNCTION, &TransUtil::headerCallback);
    const bool added = transGlobals().header.add(easy_, listener);
    DRAVEL_ASSERT_MSG(added, "iter == sCurlOnHeaderListeners.end()");
    return self;
}

// Takes over the response body, which libcurl would otherwise write to standard output.
TransHandle::Ptr TransHandle::setWriteListener(const std::weak_ptr<IOnWriteTrans>& listener)
{
    Ptr self = shared_from_this();
    curlApi().easySetopt(easy_, CURLOPT_WRITEDATA, easy_);
    curlApi().easySetopt(easy_, CURLOPT_WRITEFUNCTION, &TransUtil::writeCallback);
    const bool added = transGlobals().write.add(easy_, listener);
    DRAVEL_ASSERT_MSG(added, "iter == sCurlOnWriteListeners.end()");
    return self;
}

// Supplies the bytes of an upload; a body given through setPostData does not pass through here.
TransHandle::Ptr TransHandle::setReadListener(const std::weak_ptr<IOnReadTrans>& listener)
{
    Ptr self = shared_from_this();
    curlApi().easySetopt(easy_, CURLOPT_READDATA, easy_);
    curlApi().easySetopt(easy_, CURLOPT_READFUNCTION, &TransUtil::readCallback);
    const bool added = transGlobals().read.add(easy_, listener);
    DRAVEL_ASSERT_MSG(added, "iter == sCurlOnReadListeners.end()");
    return self;
}

// Each callback is taken from libcurl before its table entry goes, so no callback is left that
// would look for a missing listener. Afterwards the setters can enter new listeners for this
// handle.
TransHandle::Ptr TransHandle::clearListeners()
{
    Ptr self = shared_from_this();
    const CurlApi& api = curlApi();
    TransGlobals& globals = transGlobals();
    api.easySetopt(easy_, CURLOPT_XFERINFOFUNCTION, nullptr);
    globals.progress.remove(easy_);
    api.easySetopt(easy_, CURLOPT_HEADERFUNCTION, nullptr);
    globals.header.remove(easy_);
    api.easySetopt(easy_, CURLOPT_WRITEFUNCTION, nullptr);
    globals.write.remove(easy_);
    api.easySetopt(easy_, CURLOPT_READFUNCTION, nullptr);
    globals.read.remove(easy_);
    return self;
}

TransHandle::Ptr TransHandle::applySsl(std::int32_t sslVersion)
{
    Ptr self = shared_from_this();
    const SslUsing mode = CurlManager::getSslUsing();
    DRAVEL_ASSERT(CurlManager::getSslUsing() != SslUsing::Disabled);
    const CurlApi& api = curlApi();
    api.easySetopt(easy_, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    api.easySetopt(easy_, CURLOPT_SSL_SESSIONID_CACHE, 1L);
    api.easySetopt(easy_, CURLOPT_SSL_FALSESTART, 1L);
    api.easySetopt(easy_, CURLOPT_SSLVERSION, sslVersionOption(sslVersion));
    // In this mode neither the certificate chain nor the host name is checked, so the trust store
    // is not applied either.
    if (mode == SslUsing::NoVerify) {
        api.easySetopt(easy_, CURLOPT_SSL_VERIFYPEER, 0L);
        api.easySetopt(easy_, CURLOPT_SSL_VERIFYHOST, 0L);
        return self;
    }
    api.easySetopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes libcurl compare the certificate's name with the host; the peer check above
    // tests the chain against the trust store applied next.
    api.easySetopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    CurlManager::applyTrustStore(easy_);
    return self;
}

// Routes the transfer through a proxy on the same machine; if none listens on that port, the
// transfer fails to connect.
TransHandle::Ptr TransHandle::setDebugProxy()
{
    Ptr self = shared_from_this();
    curlApi().easySetopt(easy_, CURLOPT_PROXY, TransUtil::poolString(easy_, "127.0.0.1"));
    curlApi().easySetopt(easy_, CURLOPT_PROXYPORT, kDebugProxyPort);
    return self;
}

// Drives the single easy handle on its own multi handle and blocks until the transfer has ended.
// The loop alternates a work step under the global mutex with a wait without it. The libcurl code
// is returned and kept in lastResult_ along with its text.
std::int32_t TransHandle::perform()
{
    Ptr self = shared_from_this();
    const CurlApi& api = curlApi();
    std::mutex& handleMutex = transGlobals().handleMutex;
    // Stays in place when the handle cannot be added or the transfer stops without a message, so
    // those cases return a failure too.
    CURLcode result = CURLE_FAILED_INIT;
    CURLMcode code;
    {
        std::lock_guard lock(handleMutex);
        code = api.multiAddHandle(multi_, easy_);
    }
    while (code == CURLM_OK) {
        int running = 0;
        {
            // The listeners run inside this call, with the mutex held: a slow one holds up the
            // work steps of other transfers, and one that destroys a TransHandle or calls
            // perform() would lock the mutex twice.
            std::lock_guard lock(handleMutex);
            code = api.multiPerform(multi_, &running);
        }
        // With one handle attached, a running count of 0 means that this transfer has ended, and
        // its result waits in the message queue.
        if (running == 0 || code != CURLM_OK) {
            int queued = 0;
            const CURLMsg* message = api.multiInfoRead(multi_, &queued);
            if (message != nullptr && message->msg == CURLMSG_DONE) {
                // Copied now, because the message belongs to libcurl and is no longer valid once
                // the handle is removed.
                result = message->data.result;
                break;
            }
            // Neither running nor done: waiting longer would never end.
            debugPrint("[ERROR] TransHandle::perform: the transfer stopped without a result (%d)\n",
                       static_cast<int>(code));
            break;
        }
        // Wakes as soon as the transfer's sockets are ready, so the transfer
        // moves data as fast as it arrives; without the handle mutex, so
        // that other transfers go on meanwhile.
        api.multiPoll(multi_, nullptr, 0, kPollMs, nullptr);
    }
    if (code != CURLM_OK) {
        debugPrint("[ERROR] TransHandle::perform: multi error %d\n", static_cast<int>(code));
    }
    {
        std::lock_guard lock(handleMutex);
        // Detaching lets the handle be added again by a later perform(). The easy handle stays
        // open, so the queries below can still read its figures.
        api.multiRemoveHandle(multi_, easy_);
    }
    restoreStandardError();
    lastResult_ = result;
    lastResultText_ = api.easyStrerror(result);
    return lastResult_;
}

// Gives up only this handle's share; the stream lives on while someone else holds it, so its text
// can still be read there.
TransHandle::Ptr TransHandle::closeMessageStream()
{
    Ptr self = shared_from_this();
    messageStream_.reset();
    return self;
}

TransHandle::Ptr TransHandle::restoreStandardError()
{
    Ptr self = closeMessageStream();
    curlApi().easySetopt(easy_, CURLOPT_STDERR, stderr);
    return self;
}

// Clears the options but not the entries in the listener tables, so clearListeners() is needed as
// well before listeners are set again. The defaults must also be applied anew.
TransHandle::Ptr TransHandle::resetOptions()
{
    Ptr self = shared_from_this();
    curlApi().easyReset(easy_);
    return self;
}

// Returns 0 when no response has come in and -1 when the query itself fails.
std::int32_t TransHandle::getResponseCode()
{
    Ptr self = shared_from_this();
    long status = 0;
    if (curlApi().easyGetinfo(easy_, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) {
        return -1;
    }
    return static_cast<std::int32_t>(status);
}

// Takes sent body bytes or a finished TLS handshake as the sign of contact. Both figures start at
// 0, so a failed query counts as no contact.
bool TransHandle::hasReachedServer()
{
    Ptr self = shared_from_this();
    curl_off_t uploaded = 0;
    curl_off_t handshakeUs = 0;
    curlApi().easyGetinfo(easy_, CURLINFO_SIZE_UPLOAD_T, &uploaded);
    curlApi().easyGetinfo(easy_, CURLINFO_APPCONNECT_TIME_T, &handshakeUs);
    return uploaded > 0 || handshakeUs > 0;
}

// After redirects this is the last URL used. The text belongs to libcurl, so a copy is returned.
std::string TransHandle::getEffectiveUrl()
{
    Ptr self = shared_from_this();
    char* url = nullptr;
    curlApi().easyGetinfo(easy_, CURLINFO_EFFECTIVE_URL, &url);
    return url != nullptr ? std::string(url) : std::string();
}

time::Time TransHandle::getFileTime()
{
    Ptr self = shared_from_this();
    // libcurl reports -1 when the time is unknown, and the result then stays a default Time.
    curl_off_t seconds = -1;
    curlApi().easyGetinfo(easy_, CURLINFO_FILETIME_T, &seconds);
    time::Time fileTime;
    if (seconds >= 0) {
        // Seconds become milliseconds, so 2 gives 2000; the other fields are then brought in line
        // by updateFields().
        fileTime.epoch = static_cast<std::int64_t>(seconds) * 1000;
        fileTime.updateFields();
    }
    return fileTime;
}

std::string TransHandle::getContentType()
{
    Ptr self = shared_from_this();
    char* type = nullptr;
    curlApi().easyGetinfo(easy_, CURLINFO_CONTENT_TYPE, &type);
    // The pointer is null when the response named no type, and a std::string must not be built
    // from null.
    return type != nullptr ? std::string(type) : std::string();
}

// Redirects are included, and fractions of a millisecond are cut off: 0.2509 seconds gives 250.
std::int64_t TransHandle::getTotalTimeMs()
{
    Ptr self = shared_from_this();
    double seconds = 0.0;
    curlApi().easyGetinfo(easy_, CURLINFO_TOTAL_TIME, &seconds);
    return static_cast<std::int64_t>(seconds * 1000.0);
}

std::int32_t TransHandle::getRedirectCount()
{
    Ptr self = shared_from_this();
    long count = 0;
    curlApi().easyGetinfo(easy_, CURLINFO_REDIRECT_COUNT, &count);
    return static_cast<std::int32_t>(count);
}

// Returns -1 when the server announced no length; performRequest turns negative lengths into 0 for
// its result.
std::int64_t TransHandle::getContentLengthDownload()
{
    Ptr self = shared_from_this();
    curl_off_t length = -1;
    curlApi().easyGetinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return static_cast<std::int64_t>(length);
}

} // namespace dravel::fw::net::trans
