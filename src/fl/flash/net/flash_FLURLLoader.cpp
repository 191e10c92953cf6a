// The URL loader's common part: its data record, the load and the close,
// the URL's scheme and local path, its events, the progress step and the
// storing by data format. The local-file job follows at the end; the HTTP
// job is in flash_FLURLLoader_http.cpp and its response side in
// flash_FLURLLoader_response.cpp.
#include "dravel/flcore/FLURLLoader_impl.h"

#include <sched.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "dravel/flcore/FLError_impl.h"
#include "dravel/flcore/FLEvent_impl.h"
#include "dravel/flcore/FLHTTPStatusEvent_impl.h"
#include "dravel/flcore/FLIOErrorEvent_impl.h"
#include "dravel/flcore/FLProgressEvent_impl.h"
#include "dravel/flcore/FLSecurityErrorEvent_impl.h"
#include "dravel/flcore/FLURLRequest_impl.h"
#include "dravel/flcore/fl_allocator.h"
#include "dravel/flcore/fl_font_manager.h"
#include "dravel/flcore/fl_main_thread_tasks.h"
#include "dravel/flcore/fl_shared_ptr.h"
#include "dravel/flcore/fl_url_loader_manager.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"

namespace dravel::flcore {

void __fl_loading_info::acquire()
{
    constexpr int kSpinsBeforeYield = 256;
    int misses = 0;
    while (lock.exchange(1, std::memory_order_acquire) != 0) {
        if (++misses == kSpinsBeforeYield) {
            misses = 0;
            ::sched_yield();
        }
    }
}

fl_shared_ptr<__fl_loading_info> fl_make_loading_info(fl_shared_ptr<fl::flash::net::FLURLLoader_impl> loader)
{
    return boost::allocate_shared<__fl_loading_info>(fl_allocator<__fl_loading_info>(), std::move(loader));
}

} // namespace dravel::flcore

namespace dravel::fl::flash::net {

const FLString kDataFormatBinary("binary");
const FLString kDataFormatText("text");
const FLString kDataFormatVariables("variables");
const FLString kMethodDelete("DELETE");
const FLString kMethodGet("GET");
const FLString kMethodHead("HEAD");
const FLString kMethodOptions("OPTIONS");
const FLString kMethodPost("POST");
const FLString kMethodPut("PUT");

namespace {

// The local job reads in pieces of this size, holding no lock meanwhile.
constexpr std::size_t kLocalReadSize = 1048576;

} // namespace

bool sameFLString(const FLString& a, const FLString& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    return a.text() == b.text();
}

// --- data ------------------------------------------------------------------

void FLURLLoader_impl::Data::clear()
{
    text = FLString();
    bytes.reset();
    variables.reset();
}

void FLURLLoader_impl::Data::setBytes(utils::FLByteArrayPtr newBytes)
{
    clear();
    bytes = std::move(newBytes);
}

void FLURLLoader_impl::Data::setVariables(flcore::fl_shared_ptr<FLURLVariables_impl> newVariables)
{
    clear();
    variables = std::move(newVariables);
}

FLString FLURLLoader_impl::Data::asText() const
{
    if (!text.isNull()) return text;
    if (!bytes) return FLString();
    bytes->setPosition(0);
    return bytes->readUTF();
}

// --- load, close and the URL --------------------------------------------------

void FLURLLoader_impl::load(flcore::fl_shared_ptr<FLURLRequest_impl> newRequest)
{
    flcore::fl_url_loader_manager_impl* const manager = flcore::fl_url_loader_manager_impl::live();
    const bool idle = loadingInfo_ == nullptr && (state() < 2 || state() == 8);
    DRAVEL_ASSERT(manager != nullptr && newRequest && idle);
    if (manager == nullptr || !newRequest || !idle) return;
    request = std::move(newRequest);
    state_.exchange(1);
    abortRequested_.exchange(false);
    bytesLoaded_.exchange(0);
    bytesLoadedMirror_ = 0;
    responseHeaders.reset();
    // A transfer appends to a byte array found in the data.
    data.bytes.reset();
    const FLString scheme = getScheme();
    const bool http = sameFLString(scheme, FLString("http")) || sameFLString(scheme, FLString("https"));
    manager->enqueue(sharedFromThis<FLURLLoader_impl>(), http);
}

FLString FLURLLoader_impl::requestUrl() const
{
    return request ? request->url : FLString();
}

FLString FLURLLoader_impl::getScheme() const
{
    const std::string url = requestUrl().text();
    const std::size_t marker = url.find("://");
    return marker == std::string::npos ? FLString() : FLString(url.substr(0, marker));
}

FLString FLURLLoader_impl::localPathOf(const FLString& url)
{
    const std::string& text = url.text();
    const std::size_t marker = text.find("://");
    if (marker == std::string::npos || marker + 3 == text.size()) {
        return !text.empty() && text[0] == '/' ? FLString(text.substr(1)) : url;
    }
    const std::size_t slash = text.find('/', marker + 3);
    if (slash == std::string::npos || slash + 1 == text.size()) return FLString();
    const std::size_t query = text.find('?', slash + 1);
    return FLString(text.substr(slash + 1, query == std::string::npos ? std::string::npos : query - slash - 1));
}

bool FLURLLoader_impl::staysInDataPath(std::string_view path)
{
    if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// --- events ------------------------------------------------------------------------

void FLURLLoader_impl::postEvent(flcore::fl_shared_ptr<events::FLEvent_impl> event)
{
    flcore::fl_main_thread_tasks* const queue = flcore::fl_main_thread_tasks::live();
    DRAVEL_ASSERT(queue != nullptr);
    if (queue == nullptr) return;
    queue->postMainThreadTask(sharedFromThis<events::FLEventDispatcher_impl>(), std::move(event));
}

void FLURLLoader_impl::postOpen()
{
    postEvent(flcore::fl_make_shared<events::FLEvent_impl>(events::FLEvent_impl::kOpen, false, false));
}

void FLURLLoader_impl::postHttpStatus()
{
    postEvent(flcore::fl_make_shared<events::FLHTTPStatusEvent_impl>(events::FLHTTPStatusEvent_impl::kHttpStatus, false,
                                                                     false, status, false));
}

void FLURLLoader_impl::postHttpResponseStatus()
{
    auto event = flcore::fl_make_shared<events::FLHTTPStatusEvent_impl>(
        events::FLHTTPStatusEvent_impl::kHttpResponseStatus, false, false, status, redirected);
    event->responseHeaders = responseHeaders;
    event->responseURL = responseURL;
    postEvent(std::move(event));
}

void FLURLLoader_impl::postComplete()
{
    postEvent(flcore::fl_make_shared<events::FLEvent_impl>(events::FLEvent_impl::kComplete, false, false));
}

void FLURLLoader_impl::postIOError()
{
    postEvent(flcore::fl_make_shared<events::FLIOErrorEvent_impl>(events::FLIOErrorEvent_impl::kIoError));
}

void FLURLLoader_impl::postSecurityError()
{
    postEvent(
        flcore::fl_make_shared<events::FLSecurityErrorEvent_impl>(events::FLSecurityErrorEvent_impl::kSecurityError));
}

void FLURLLoader_impl::postProgressIfChanged()
{
    guarded([this] {
        if (state() != 6) return;
        const std::uint64_t loaded = bytesLoaded();
        if (loaded == loadingInfo_->lastReportedBytes.load()) return;
        loadingInfo_->lastReportedBytes.exchange(loaded);
        auto event = flcore::fl_make_shared<events::FLProgressEvent_impl>(events::FLProgressEvent_impl::kProgress);
        event->bytesLoaded = static_cast<FLNumber>(loaded);
        event->bytesTotal = static_cast<FLNumber>(bytesTotal);
        postEvent(std::move(event));
    });
}

void FLURLLoader_impl::addLoaded(std::uint64_t count)
{
    const std::uint64_t sum = bytesLoaded_.load(std::memory_order_relaxed) + count;
    bytesLoaded_.exchange(sum);
    bytesLoadedMirror_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
}

// --- storing --------------------------------------------------------------------------

bool FLURLLoader_impl::storeByFormat(const utils::FLByteArrayPtr& bytes)
{
    if (sameFLString(dataFormat, kDataFormatText)) {
        bytes->setPosition(0);
        data.clear();
        data.text = bytes->readUTF();
    } else if (sameFLString(dataFormat, kDataFormatVariables)) {
        bytes->setPosition(0);
        // A text that is no query throws its runtime error out of the
        // decoding; here, on a worker, it ends the load as a failure.
        try {
            data.setVariables(flcore::fl_make_shared<FLURLVariables_impl>(bytes->readUTF()));
        } catch (const flcore::fl_shared_ptr<FLError_impl>&) {
            return false;
        }
    } else {
        bytes->setPosition(0);
        data.setBytes(bytes);
    }
    return true;
}

bool FLURLLoader_impl::applyLocalData(const utils::FLByteArrayPtr& bytes)
{
    bool stored = true;
    guarded([&] { stored = storeByFormat(bytes); });
    return stored;
}

bool FLURLLoader_impl::applyHttpData()
{
    bool stored = true;
    guarded([&] {
        if (data.bytes) stored = storeByFormat(utils::FLByteArrayPtr(data.bytes));
    });
    return stored;
}

// --- the local-file job ------------------------------------------------------------------

void FLURLLoader_impl::loadLocal(const JobStartInfo&)
{
    namespace FileUtil = fw::util::FileUtil;
    setState(2);
    std::string path;
    bool contained = false;
    guarded([&] {
        const FLString local = getLocalPath();
        contained = staysInDataPath(local.text());
        path = flcore::fl_make_data_path(local.text());
    });
    setState(3);
    // A name that would leave the data path is refused before any file call.
    if (!contained || !FileUtil::exists(path)) {
        guarded([this] { postIOError(); });
        setState(8);
        return;
    }
    guarded([&] { bytesTotal = static_cast<std::uint32_t>(FileUtil::getFileSize(path)); });
    setState(4);
    std::int32_t descriptor = -1;
    // Linux opens a directory for reading, which the loader's file layer
    // never gives a descriptor for.
    const auto openFile = [&] {
        descriptor = FileUtil::isDirectory(path) ? -1 : FileUtil::open(path, fw::util::FileControl::kRead, 0700);
    };
    if (!guarded(openFile) || descriptor < 0) {
        guarded([this] { postIOError(); });
        setState(8);
        return;
    }
    setState(5);
    guarded([this] { postOpen(); });
    setState(6);
    bool succeeded = false;
    bool failed = false;
    if (!abortRequested()) {
        auto bytes = flcore::fl_make_shared<utils::FLByteArray_impl>();
        const auto buffer = std::make_unique<char[]>(kLocalReadSize);
        while (!abortRequested()) {
            const std::int32_t count = FileUtil::read(descriptor, buffer.get(), kLocalReadSize);
            if (count < 0) {
                failed = true;
                break;
            }
            if (count == 0) {
                guarded([this] { postHttpStatus(); });
                if (!abortRequested()) {
                    succeeded = applyLocalData(bytes);
                    failed = !succeeded;
                }
                break;
            }
            try {
                bytes->writeRawBytes(buffer.get(), static_cast<std::uint32_t>(count));
            } catch (...) {
                // Past the byte array's 2^31 - 1 bytes, or out of memory.
                failed = true;
                break;
            }
            addLoaded(static_cast<std::uint64_t>(count));
        }
    }
    if (failed) guarded([this] { postIOError(); });
    setState(7);
    FileUtil::close(descriptor);
    if (succeeded) guarded([this] { postComplete(); });
    setState(8);
}

} // namespace dravel::fl::flash::net
