// Base64 decoding and the unscramble-and-inflate path over arbitrary bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dravel/fw/util/Base64.h"
#include "dravel/fw/util/DataScrambler.h"

namespace {

constexpr std::size_t kInflateCapacity = 1 << 16;

void checkBase64(const std::uint8_t* data, std::size_t size)
{
    namespace b64 = dravel::fw::Base64;
    // The strlen below stops at the first zero byte, so an input of ab, zero, cd is decoded as ab
    // alone.
    const std::string text(reinterpret_cast<const char*>(data), size); // NUL-terminated copy
    std::vector<std::uint8_t> decoded(b64::decodedCapacity(std::strlen(text.c_str())));
    const std::size_t length = b64::decode(decoded.data(), text.c_str());
    // A length equal to the capacity also aborts, so decode must leave at least one byte of the
    // buffer unused.
    if (length >= decoded.size()) std::abort();

    // Whatever was decoded must survive an encode and a second decode.
    std::vector<char> encoded(b64::encodedSize(length));
    b64::encode(encoded.data(), decoded.data(), length);
    std::vector<std::uint8_t> again(b64::decodedCapacity(std::strlen(encoded.data())));
    if (b64::decode(again.data(), encoded.data()) != length) std::abort();
    if (std::memcmp(again.data(), decoded.data(), length) != 0) std::abort();
}

void checkScrambler(const std::uint8_t* data, std::size_t size)
{
    namespace ds = dravel::fw::DataScrambler;
    std::vector<std::uint8_t> buffer(data, data + size);
    // Scrambling and unscrambling under one name must cancel out, byte for byte.
    ds::scramble("savesys.dat", buffer.data(), buffer.size());
    ds::unscramble("savesys.dat", buffer.data(), buffer.size());
    if (buffer != std::vector<std::uint8_t>(data, data + size)) std::abort();

    std::vector<std::uint8_t> output(kInflateCapacity);
    // After the check above, buffer holds the raw input again, so arbitrary bytes are what gets
    // unscrambled and inflated here.
    const std::int32_t produced =
        ds::unscrambleAndInflate("savesys.dat", buffer.data(), buffer.size(), output.data(), output.size());
    // Accepts results from kInflateEndFailed up to 65536, the value for a completely filled
    // output.
    if (produced < ds::kInflateEndFailed || produced > std::int32_t(kInflateCapacity)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkBase64(data, size);
    checkScrambler(data, size);
    return 0;
}
