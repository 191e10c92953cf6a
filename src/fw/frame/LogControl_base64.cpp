// The root frame's base64 helper: sizes the output from the text's alphabet
// prefix and lets the engine decoder fill it.
#include "fw/frame/LogControl.h"

#include "dravel/fw/util/Base64.h"

namespace dravel::fw::frame {
namespace {

bool isBase64Character(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::vector<std::uint8_t> decodeBase64(const std::string& text)
{
    std::size_t count = 0;
    while (count < text.size() && isBase64Character(text[count])) {
        ++count;
    }
    // Room for every group, a partial last one and the decoder's terminator.
    std::vector<std::uint8_t> bytes(((count + 1 + 2) / 4) * 3 + 1, 0);
    const std::size_t decoded = Base64::decode(bytes.data(), text.c_str());
    bytes.resize(decoded);
    return bytes;
}

} // namespace dravel::fw::frame
