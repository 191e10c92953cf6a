// Response header bytes as a server may send them, handed to a request's
// header listener in pieces. The first byte picks the cuts: an even byte cuts
// after each line end (as libcurl hands over lines), an odd one at random
// points that it seeds. Whatever arrives, the body's reservation stays under
// its cap and the parsed fields agree with the stored lines.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dravel/fw/net/CurlManager.h"
#include "dravel/fw/net/Http.h"
#include "dravel/fw/net/TransUtil.h"

namespace {

using dravel::fw::net::Http;

bool started()
{
    static const bool network = [] {
        dravel::fw::net::CurlManager::initialize();
        return dravel::fw::net::CurlManager::isInitialized();
    }();
    return network;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || !started()) {
        return 0;
    }
    std::uint32_t state = 0x9E3779B9u ^ data[0];
    const char* text = reinterpret_cast<const char*>(data + 1);
    std::size_t left = size - 1;

    Http http;
    http.handle_ = dravel::fw::net::trans::TransUtil::createHandle();
    while (left > 0) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const std::string_view rest(text, left);
        const std::size_t lineEnd = rest.find("\r\n");
        const std::size_t piece =
            (data[0] & 1) == 0 ? (lineEnd == std::string_view::npos ? left : lineEnd + 2) : 1 + state % left;
        if (http.listener_->onHeader(text, 1, piece) != piece) {
            std::abort();
        }
        text += piece;
        left -= piece;
    }
    if (http.body_.capacity() > Http::kMaxBodyReserve) {
        std::abort();
    }
    if (http.acceptRangesBytes_ != (http.acceptRanges_ == "bytes")) {
        std::abort();
    }
    for (const auto& [name, value] : http.responseHeaders_) {
        if (name.find("\r\n") != std::string::npos || value.find("\r\n") != std::string::npos) {
            std::abort();
        }
    }
    return 0;
}
