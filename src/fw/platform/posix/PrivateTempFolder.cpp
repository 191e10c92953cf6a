/*
 * Binds the PrivateFolder functions to one folder per user below the temporary directory. The path
 * is worked out anew on each call, so a changed TMPDIR takes effect with the next one.
 */
#include "fw/platform/posix/PrivateTempFolder.h"

#include <unistd.h>

#include <cstdlib>

#include "dravel/fw/platform/PrivateFolder.h"

namespace dravel::fw::platform::PrivateTempFolder {

// An empty TMPDIR counts as unset. The effective user id is used because PrivateFolder compares
// the folder's owner with that same id.
std::string path()
{
    const char* base = std::getenv("TMPDIR");
    const std::string folder = base != nullptr && base[0] != '\0' ? base : "/tmp";
    return folder + "/" + std::string(kNamePrefix) + std::to_string(::geteuid());
}

std::int32_t writeFile(std::string_view name, const void* data, std::size_t length)
{
    return PrivateFolder::writeFile(path(), PrivateFolder::Parent::kShared, name, data, length);
}

std::int32_t readFile(std::string_view name, std::vector<std::uint8_t>& out)
{
    return PrivateFolder::readFile(path(), PrivateFolder::Parent::kShared, name, out, kMaxFileBytes);
}

} // namespace dravel::fw::platform::PrivateTempFolder
