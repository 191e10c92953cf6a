// The response side of the URL loader's HTTP job: curl's header, body and
// progress callbacks on the job's thread, the header lines read into the
// loader's response list and fields, and the body appended to its bytes.
//
// The callbacks run inside curl's C frames, which must not be unwound: each
// catches what the runtime throws (the byte array's overflow, bad_alloc)
// and answers 0, which curl ends as a write error, so the load ends with
// "ioError".
#include "dravel/flcore/FLURLLoader_impl.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "dravel/flcore/fl_net_controller.h"
#include "dravel/flcore/fl_shared_ptr.h"
#include "dravel/fw/util/Assert.h"
#include "fw/net/CurlApi.h"

namespace dravel::fl::flash::net {
namespace {

bool equalsIgnoringCase(const std::string& text, std::string_view expected)
{
    if (text.size() != expected.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != expected[i]) return false;
    }
    return true;
}

flcore::fl_shared_ptr<FLURLLoader_impl> loaderOf(void* handle)
{
    flcore::fl_shared_ptr<FLURLLoader_impl> loader = flcore::fl_net_controller::findHandle(static_cast<CURL*>(handle));
    DRAVEL_ASSERT_MSG(loader, "loader");
    return loader;
}

} // namespace

FLURLLoader_impl::HeaderLine FLURLLoader_impl::readHeaderLine(std::string_view raw)
{
    while (!raw.empty() && (raw.back() == '\r' || raw.back() == '\n' || raw.back() == '\0')) raw.remove_suffix(1);
    HeaderLine line;
    if (raw.empty()) {
        line.kind = HeaderLine::Kind::End;
        return line;
    }
    const std::size_t colon = raw.find(':');
    if (colon == std::string_view::npos || colon == 0) return line;
    std::size_t valueStart = colon + 1;
    while (valueStart < raw.size() && (raw[valueStart] == ' ' || raw[valueStart] == '\t')) ++valueStart;
    line.kind = HeaderLine::Kind::Header;
    line.name = std::string(raw.substr(0, colon));
    line.value = std::string(raw.substr(valueStart));
    return line;
}

std::size_t FLURLLoader_impl::onHeaderLine(char* text, std::size_t size, std::size_t count, void* handle)
{
    const std::size_t n = size * count;
    if (n == 0) return 0;
    try {
        const flcore::fl_shared_ptr<FLURLLoader_impl> loader = loaderOf(handle);
        if (!loader) return 0;
        if (!loader->abortRequested()) loader->headerLine(static_cast<CURL*>(handle), std::string_view(text, n));
        return n;
    } catch (...) {
        return 0;
    }
}

void FLURLLoader_impl::headerLine(CURL* handle, std::string_view raw)
{
    long code = 0;
    fw::net::curlApi().easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &code);
    // An interim block (100 Continue) ends with an empty line of its own.
    if (code < 200) return;
    const HeaderLine line = readHeaderLine(raw);
    if (line.kind == HeaderLine::Kind::End) {
        guarded([&] { onHeadersComplete(handle); });
        setState(6);
    } else if (line.kind == HeaderLine::Kind::Header) {
        guarded([&] { addResponseHeader(line.name, line.value); });
    }
}

void FLURLLoader_impl::addResponseHeader(const std::string& name, const std::string& value)
{
    if (!responseHeaders) {
        responseHeaders = flcore::fl_make_shared<HeaderList>();
        setState(5);
        postOpen();
    }
    responseHeaders->push(flcore::fl_make_shared<FLURLRequestHeader_impl>(FLString(name), FLString(value)));
    if (equalsIgnoringCase(name, "cache-control") && equalsIgnoringCase(value, "no-cache")) noCache_.exchange(true);
}

void FLURLLoader_impl::onHeadersComplete(CURL* handle)
{
    const fw::net::CurlApi& api = fw::net::curlApi();
    char* effectiveUrl = nullptr;
    long code = 0;
    long fileTime = -1;
    long redirects = 0;
    curl_off_t length = -1;
    char* type = nullptr;
    api.easyGetinfo(handle, CURLINFO_EFFECTIVE_URL, &effectiveUrl);
    api.easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &code);
    api.easyGetinfo(handle, CURLINFO_FILETIME, &fileTime);
    api.easyGetinfo(handle, CURLINFO_REDIRECT_COUNT, &redirects);
    api.easyGetinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    api.easyGetinfo(handle, CURLINFO_CONTENT_TYPE, &type);
    contentLength_.exchange(length > 0 ? length : 0);
    responseURL = FLString(effectiveUrl);
    status = static_cast<std::int32_t>(code);
    if (redirects > 0) redirected = true;
    lastModified = fileTime < 0 ? -1 : static_cast<std::int64_t>(fileTime);
    if (type != nullptr) contentType = FLString(type);
    postHttpResponseStatus();
}

std::size_t FLURLLoader_impl::onHeaderLineIgnored(char*, std::size_t size, std::size_t count, void*)
{
    return size * count;
}

std::size_t FLURLLoader_impl::onBody(char* data, std::size_t size, std::size_t count, void* handle)
{
    const std::size_t n = size * count;
    if (n == 0) return 0;
    try {
        const flcore::fl_shared_ptr<FLURLLoader_impl> loader = loaderOf(handle);
        if (!loader || loader->abortRequested()) return 0;
        return loader->body(data, n);
    } catch (...) {
        return 0;
    }
}

std::size_t FLURLLoader_impl::body(const char* bytes, std::size_t count)
{
    // While the body arrives no other thread uses the data.
    if (!data.bytes) data.bytes = flcore::fl_make_shared<utils::FLByteArray_impl>();
    // Past its bound the write fails and the load ends with "ioError".
    if (count > maxBodyBytes - std::min(bytesLoaded(), maxBodyBytes)) return 0;
    data.bytes->writeRawBytes(bytes, static_cast<std::uint32_t>(count));
    addLoaded(count);
    return count;
}

int FLURLLoader_impl::onProgress(void* handle, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    try {
        const flcore::fl_shared_ptr<FLURLLoader_impl> loader = loaderOf(handle);
        return loader && loader->abortRequested() ? 1 : 0;
    } catch (...) {
        return 1;
    }
}

} // namespace dravel::fl::flash::net
