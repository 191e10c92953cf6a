#pragma once
// Loads what a request names, a local file under the data path or an http or
// https URL, as a job of the URL loader manager on a worker thread, and keeps
// the result as text, URL variables or bytes by its data format. Its jobs
// make their events on the worker and post them to the main-thread task
// queue; listeners hear them on the main thread only.
//
// Every step of a job that raises an event, reads the request or writes the
// loader's fields is guarded: skipped once the abort flag is set or the load
// was retired, otherwise done under the spin lock of the load's record.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <curl/curl.h>

#include "dravel/flcore/FLByteArray_impl.h"
#include "dravel/flcore/FLEventDispatcher_impl.h"
#include "dravel/flcore/FLString.h"
#include "dravel/flcore/FLURLRequestHeader_impl.h"
#include "dravel/flcore/FLURLVariables_impl.h"
#include "dravel/flcore/FLVector_impl.h"
#include "dravel/flcore/fl_loading_info.h"
#include "dravel/flcore/fl_shared_ptr_type.h"
#include "dravel/fw/thread/JobManager.h"

namespace dravel::flcore {
class fl_url_loader_manager_impl;
} // namespace dravel::flcore

namespace dravel::fl::flash::net {

class FLURLRequest_impl;

// Data formats and request methods; only "text", "variables", "GET", "POST"
// and "HEAD" decide anything.
extern const FLString kDataFormatBinary;
extern const FLString kDataFormatText;
extern const FLString kDataFormatVariables;
extern const FLString kMethodDelete;
extern const FLString kMethodGet;
extern const FLString kMethodHead;
extern const FLString kMethodOptions;
extern const FLString kMethodPost;
extern const FLString kMethodPut;

// Equal texts, or both null.
bool sameFLString(const FLString& a, const FLString& b);

class FLURLLoader_impl : public events::FLEventDispatcher_impl {
public:
    using HeaderList = FLVector_impl<flcore::fl_shared_ptr<FLURLRequestHeader_impl>>;
    using JobStartInfo = fw::thread::JobManager::JobStartInfo;

    // At most one of the three is set.
    class Data {
    public:
        // The null text; bytes and variables released.
        void clear();
        // By value, so a byte array held already survives the clearing.
        void setBytes(utils::FLByteArrayPtr newBytes);
        void setVariables(flcore::fl_shared_ptr<FLURLVariables_impl> newVariables);
        // The text; else the bytes read from position 0 (a whole leading
        // byte-order mark skipped, the position left at the end); else null.
        FLString asText() const;

        FLString text;
        utils::FLByteArrayPtr bytes;
        flcore::fl_shared_ptr<FLURLVariables_impl> variables;
    };

    // How one response header line reads: the end of its block, a line to
    // ignore (no ":" or an empty name), or a header.
    struct HeaderLine {
        enum class Kind { End, Ignored, Header };
        Kind kind = Kind::Ignored;
        std::string name;
        std::string value;
    };

    FLURLLoader_impl() = default;
    const std::type_info& getTypeInfo() const override { return typeid(FLURLLoader_impl); }

    // Queues the load with the live URL loader manager: the HTTP queue for
    // the schemes "http" and "https", the local queue for anything else. The
    // loader must not be loading already (asserted; nothing happens then).
    void load(flcore::fl_shared_ptr<FLURLRequest_impl> newRequest);
    // The load in flight stops at its next step and raises nothing more.
    void close() { abortRequested_.exchange(true); }

    // The jobs, run by the manager on its workers.
    void loadLocal(const JobStartInfo& start);
    void loadHttp(const JobStartInfo& start);
    // Main thread, once a frame per load in flight: one "progress" while the
    // body arrives and its count has moved since the last one.
    void postProgressIfChanged();

    // Text before the first "://"; null without one.
    FLString getScheme() const;
    FLString getLocalPath() const { return localPathOf(requestUrl()); }
    // The local path a URL names: without "://" the URL less one leading
    // "/"; after "://" the text after the next "/" up to "?", null when that
    // "/" is missing or last.
    static FLString localPathOf(const FLString& url);
    // A local path that stays below the data path: no ".." component, no
    // backslash, no zero byte.
    static bool staysInDataPath(std::string_view path);
    // One raw header line, its trailing CR, LF and zero bytes dropped.
    static HeaderLine readHeaderLine(std::string_view raw);
    // curl's TLS-related result codes, which end a load with "securityError".
    static bool isTlsResult(std::int32_t result);

    std::int32_t state() const { return state_.load(std::memory_order_acquire); }
    std::uint64_t bytesLoaded() const { return bytesLoaded_.load(std::memory_order_acquire); }
    std::int32_t bytesLoadedMirror() const { return bytesLoadedMirror_; }
    bool noCache() const { return noCache_.load(std::memory_order_acquire); }
    std::int64_t contentLength() const { return contentLength_.load(std::memory_order_acquire); }
    bool abortRequested() const { return abortRequested_.load(std::memory_order_acquire); }

    // Set by the owner before a load.
    FLString dataFormat;
    flcore::fl_shared_ptr<FLURLRequest_impl> request;
    static constexpr std::uint64_t kDefaultMaxBodyBytes = 64ull << 20;

    // 0: no limit, and the transfer library's connect default.
    std::int64_t timeoutMs = 0;
    std::int32_t connectTimeoutMs = 0;
    bool failOnError = false;
    // The most body bytes one load takes: it is kept whole in memory.
    std::uint64_t maxBodyBytes = kDefaultMaxBodyBytes;

    // What the last load left; the owner reads them after "complete".
    Data data;
    std::uint32_t bytesTotal = 0;
    flcore::fl_shared_ptr<HeaderList> responseHeaders;
    FLString responseURL;
    std::int32_t status = 0;
    bool redirected = false;
    std::int64_t lastModified = -1;
    FLString contentType;

private:
    friend class flcore::fl_url_loader_manager_impl;
    class HttpJob;

    // Runs `step` under the lock unless aborted or retired; whether it ran.
    template <class Step>
    bool guarded(Step&& step)
    {
        if (abortRequested_.load(std::memory_order_acquire) || !loadingInfo_) return false;
        const flcore::fl_loading_lock hold(*loadingInfo_);
        step();
        return true;
    }
    void setState(std::int32_t value) { state_.exchange(value, std::memory_order_acq_rel); }
    // Both counts moved on by `count`; only the job writes them.
    void addLoaded(std::uint64_t count);
    FLString requestUrl() const;

    void postEvent(flcore::fl_shared_ptr<events::FLEvent_impl> event);
    void postOpen();
    void postHttpStatus();
    void postComplete();
    void postIOError();
    void postSecurityError();
    void postHttpResponseStatus();

    // Under the lock: the bytes stored by data format. A runtime error of the
    // decoding (URL variables) gives false, nothing stored.
    bool storeByFormat(const utils::FLByteArrayPtr& bytes);
    bool applyLocalData(const utils::FLByteArrayPtr& bytes);
    bool applyHttpData();

    // The HTTP job's curl callbacks; the user data is the easy handle.
    static std::size_t onHeaderLine(char* text, std::size_t size, std::size_t count, void* handle);
    static std::size_t onHeaderLineIgnored(char* text, std::size_t size, std::size_t count, void* handle);
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* handle);
    static int onProgress(void* handle, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                          curl_off_t uploaded);
    void headerLine(CURL* handle, std::string_view raw);
    void addResponseHeader(const std::string& name, const std::string& value);
    void onHeadersComplete(CURL* handle);
    std::size_t body(const char* bytes, std::size_t count);

    std::int32_t bytesLoadedMirror_ = 0;
    std::atomic<std::uint64_t> bytesLoaded_{0};
    std::atomic<std::int32_t> state_{0};
    std::atomic<std::int64_t> contentLength_{0};
    std::atomic<bool> noCache_{false};
    std::atomic<bool> abortRequested_{false};
    // Written by the manager on the main thread: before the job is posted
    // and after the job has set state 8.
    flcore::fl_shared_ptr<flcore::__fl_loading_info> loadingInfo_;
};

} // namespace dravel::fl::flash::net
