// The error buffer, message stream and header list wrappers of a transfer.
#include <cstring>
#include <new>

#include "CurlApi.h"
#include "dravel/fw/net/TransUtil.h"
#include "dravel/fw/util/Assert.h"

namespace dravel::fw::net::trans {

// Implements the text buffers and the header list a transfer works with. Clearing either buffer
// zeroes it, so its text reads as empty afterwards, while the list frees its curl_slist on
// destruction.
void TransErrorBuff::clear()
{
    std::memset(buffer_, 0, sizeof(buffer_));
}

TransMessageStream::TransMessageStream(std::size_t length)
    : buff_(new (std::nothrow) char[length > 0 ? length : 1]()), length_(length > 0 ? length : 1)
{
    DRAVEL_ASSERT(buff_);
    if (!buff_) {
        length_ = 0;
    }
}

void TransMessageStream::clear()
{
    if (buff_) {
        std::memset(buff_.get(), 0, length_);
    }
}

std::string TransMessageStream::text() const
{
    if (!buff_) {
        return {};
    }
    // The bound matters when no zero byte is left: a 4-byte buffer holding "abcd" yields those 4
    // characters and reads no further.
    return std::string(buff_.get(), strnlen(buff_.get(), length_));
}

TransStringListHandle::~TransStringListHandle()
{
    if (list_ != nullptr) {
        curlApi().slistFreeAll(list_);
    }
}

bool TransStringListHandle::append(std::string_view name, std::string_view value)
{
    DRAVEL_ASSERT(!isAlready());
    std::string line(name);
    if (!value.empty()) {
        line.append(": ").append(value);
    }
    // A failed append returns null and leaves the old list intact, so list_ changes only on
    // success and is still freed later.
    if (curl_slist* grown = curlApi().slistAppend(list_, line.c_str())) {
        list_ = grown;
    }
    return list_ != nullptr;
}

} // namespace dravel::fw::net::trans
