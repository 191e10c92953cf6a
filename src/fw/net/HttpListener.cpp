// What a request hears from its transfer: progress, header lines, body bytes
// and the upload's next bytes. Header lines come from servers: every number
// is read with saturation and every slice is checked against the line.
#include <algorithm>
#include <cctype>
#include <limits>

#include "dravel/fw/net/Http.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::net {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kSeparator = ": ";

bool isHeaderDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Leading blanks skipped, stops at the first non-digit; 0 when there is no
// digit, the largest value when the digits do not fit.
std::uint64_t readUnsigned(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
    }
    std::uint64_t value = 0;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    for (; at < text.size() && isHeaderDigit(text[at]); ++at) {
        const auto digit = static_cast<std::uint64_t>(text[at] - '0');
        if (value > (kMax - digit) / 10) {
            return kMax;
        }
        value = value * 10 + digit;
    }
    return value;
}

struct ContentRange {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint64_t total = 0;
};

// "bytes 100-199/1000": the digits just before the first '-' (the unit word
// and the blank before them are skipped), those after it and those after
// the first '/' behind it. No '-', or one in front, gives all zero.
ContentRange readContentRange(std::string_view value)
{
    ContentRange range;
    const std::size_t dash = value.find('-');
    if (dash == std::string_view::npos || dash == 0) {
        return range;
    }
    std::size_t first = dash;
    while (first > 0 && isHeaderDigit(value[first - 1])) {
        --first;
    }
    range.start = readUnsigned(value.substr(first, dash - first));
    range.end = readUnsigned(value.substr(dash + 1));
    const std::size_t slash = value.find('/', dash + 1);
    if (slash != std::string_view::npos) {
        range.total = readUnsigned(value.substr(slash + 1));
    }
    return range;
}

} // namespace

int Http::Listener::onProgress(std::int64_t downloadTotal, std::int64_t downloaded, std::int64_t uploadTotal,
                               std::int64_t uploaded)
{
    Http& http = *owner_;
    DRAVEL_ASSERT_MSG(http.handle_ != nullptr, "handle");
    if (http.handle_) {
        http.elapsedMs_ = http.handle_->getTotalTimeMs();
    }
    http.progressDlTotal_ = downloadTotal;
    http.progressDlNow_ = downloaded;
    http.progressUlTotal_ = uploadTotal;
    http.progressUlNow_ = uploaded;
    http.onProgress(downloadTotal, downloaded, uploadTotal, uploaded);
    return http.cancelRequested_.load(std::memory_order_relaxed) ? 1 : 0;
}

std::size_t Http::Listener::onHeader(const char* data, std::size_t size, std::size_t count)
{
    Http& http = *owner_;
    DRAVEL_ASSERT_MSG(http.handle_ != nullptr, "handle");
    if (http.handle_) {
        http.elapsedMs_ = http.handle_->getTotalTimeMs();
    }
    const std::size_t length = size * count;
    const std::string text(data, length);
    std::size_t position = 0;
    for (std::size_t lineEnd = text.find(kLineEnd); lineEnd != std::string::npos;
         lineEnd = text.find(kLineEnd, position)) {
        onHeaderLine(text, position, lineEnd);
        position = lineEnd + kLineEnd.size();
    }
    return length;
}

void Http::Listener::onHeaderLine(const std::string& text, std::size_t begin, std::size_t end)
{
    Http& http = *owner_;
    const std::size_t separator = text.find(kSeparator, begin);
    const std::size_t quote = text.find_first_of("'\"", begin);
    if (separator == std::string::npos || separator >= end || (quote != std::string::npos && quote < separator)) {
        if (begin == end) {
            // The blank line that ends a block: a redirect step's, an
            // interim response's or the final one's.
            if (http.handle_) {
                http.status_ = http.handle_->getResponseCode();
            }
            http.onHeaders(http.responseHeaders_);
        } else {
            http.responseHeaders_.emplace_back(text.substr(begin, end - begin), std::string());
        }
        return;
    }
    const std::string name =
        StringUtil::toLower(StringUtil::trim(std::string_view(text).substr(begin, separator - begin)));
    const std::size_t valueBegin = separator + kSeparator.size();
    std::string value = StringUtil::trim(std::string_view(text).substr(valueBegin, end - valueBegin));
    if (name == "content-length") {
        http.contentLength_ = readUnsigned(value);
        const std::uint64_t reserve = std::min({http.contentLength_, kMaxBodyReserve, http.maxBodyBytes_});
        if (http.contentLength_ < http.bodyReserveLimit_ && reserve > http.body_.capacity()) {
            http.body_.reserve(static_cast<std::size_t>(reserve));
        }
    } else if (name == "accept-ranges") {
        http.acceptRanges_ = value;
        http.acceptRangesBytes_ = value == "bytes";
    } else if (name == "content-range") {
        const ContentRange range = readContentRange(value);
        http.contentRangeStart_ = range.start;
        http.contentRangeEnd_ = range.end;
        http.contentRangeTotal_ = range.total;
    }
    http.responseHeaders_.emplace_back(name, std::move(value));
}

std::size_t Http::Listener::onWrite(const char* data, std::size_t size, std::size_t count)
{
    Http& http = *owner_;
    const std::size_t length = size * count;
    // The announced length is the answer's own (a redirect's is not asked
    // for); -1 when there is none.
    const std::int64_t announced = http.body_.empty() && http.handle_ ? http.handle_->getContentLengthDownload() : -1;
    const bool announcedTooLong = announced > 0 && static_cast<std::uint64_t>(announced) > http.maxBodyBytes_;
    if (announcedTooLong ||
        length > http.maxBodyBytes_ - std::min<std::uint64_t>(http.body_.size(), http.maxBodyBytes_)) {
        // Any count but `length` ends the transfer with a write error; the
        // result is that of a cancel, as a hook that stops a body would give.
        http.bodyRefused_ = true;
        http.cancelRequested_.store(true, std::memory_order_relaxed);
        return 0;
    }
    http.body_.insert(http.body_.end(), data, data + length);
    return length;
}

std::size_t Http::Listener::onRead(char* buffer, std::size_t size, std::size_t count)
{
    Http& http = *owner_;
    const std::size_t room = size * count;
    std::size_t placed = 0;
    if (http.uploadOffset_ < http.postData_.size()) {
        placed = std::min<std::size_t>(room, http.postData_.size() - http.uploadOffset_);
        std::copy_n(http.postData_.begin() + static_cast<std::ptrdiff_t>(http.uploadOffset_), placed, buffer);
        http.uploadOffset_ += placed;
    }
    if (placed < room && http.uploadFromFile_ != 0 && http.uploadStream_.is_open() && !http.uploadStream_.eof()) {
        http.uploadStream_.read(buffer + placed, static_cast<std::streamsize>(room - placed));
        placed += static_cast<std::size_t>(http.uploadStream_.gcount());
    }
    return placed;
}

} // namespace dravel::fw::net
