/*
 * Reads a version text from a file below the given directory and keeps the first non-empty one for
 * the life of the process. Later calls return that text whatever directory they name.
 */
#include "SystemInfo_local.h"

#include "dravel/fw/util/FileUtil.h"

#include <cstring>
#include <mutex>

namespace dravel::fw::platform {
namespace {

constexpr std::size_t kMaxVersionText = 255;

} // namespace

std::string DeploymentVersion::text(std::string_view executableDirectory)
{
    // Held across the file read too, so threads that arrive together wait for one result.
    std::lock_guard lock(mutex_);
    if (!text_.empty()) {
        return text_;
    }
    const auto file = util::FileUtil::readFile(std::string(executableDirectory) + "/dep.dat", 0);
    if (file && file->size > 0) {
        const auto* bytes = reinterpret_cast<const char*>(file->data);
        std::size_t length = static_cast<std::size_t>(file->size);
        // The text ends at the first NUL: "1.2" followed by a NUL and other bytes gives "1.2". A
        // file that starts with a NUL leaves text_ empty, so the next call reads again.
        if (const void* nul = std::memchr(bytes, '\0', length)) {
            length = static_cast<std::size_t>(static_cast<const char*>(nul) - bytes);
        }
        text_.assign(bytes, length < kMaxVersionText ? length : kMaxVersionText);
    }
    return text_;
}

std::string getVersionText(std::string_view executableDirectory)
{
    static DeploymentVersion version;
    return version.text(executableDirectory);
}

} // namespace dravel::fw::platform
