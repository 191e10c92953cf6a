// OlQID::fromHash lives with the engine's MD5: the base library sits below
// the engine utilities and cannot reach it.
#include <cstring>

#include "dravel/fw/util/MD5.h"
#include "orlet/OlQID.h"

namespace orlet {

void OlQID::fromHash(OlQID& id, const char* text)
{
    const auto digest = dravel::fw::MD5::digest(text, std::strlen(text));
    std::uint8_t bytes[16];
    std::memcpy(bytes, digest.data(), sizeof bytes);
    fromDigest(id, bytes);
}

} // namespace orlet
