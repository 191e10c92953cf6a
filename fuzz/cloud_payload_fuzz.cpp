// The download side of the cloud transfer over arbitrary bytes: the text of
// the live service and the local simulation decoded and its container
// checked, and the same bytes taken as the store client's raw container.
// A payload that decodes survives an encode and a second decode, and a
// container that passes the check opens as a container.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/db/DatabaseSecureStorage.h"
#include "fw/db/CloudPayload.h"

namespace {

namespace CloudPayload = dravel::fw::db::CloudPayload;
using dravel::fw::db::DatabaseSecureStorage;

void checkContainer(const std::vector<std::uint8_t>& bytes)
{
    if (!CloudPayload::isWholeContainer(bytes.data(), bytes.size())) return;
    const int fd = memfd_create("cloud_payload_fuzz", MFD_CLOEXEC);
    if (fd < 0) std::abort();
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0) std::abort();
        done += std::size_t(wrote);
    }
    {
        DatabaseSecureStorage storage(true, "/proc/self/fd/" + std::to_string(fd));
        if (storage.loadDirectory() != 0) std::abort();
    }
    ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::uint8_t> container;
    std::int64_t time = 0;
    const std::int32_t decoded = CloudPayload::decode(text, container, time);
    if (decoded != 1 && decoded != CloudPayload::kErrorUnreadable) std::abort();
    if (decoded == 1) {
        const std::string again = CloudPayload::encode(time, container.data(), container.size());
        std::vector<std::uint8_t> second;
        std::int64_t secondTime = 0;
        if (CloudPayload::decode(again, second, secondTime) != 1 || second != container || secondTime != time) {
            std::abort();
        }
        checkContainer(container);
    }
    checkContainer(std::vector<std::uint8_t>(data, data + size));
    return 0;
}
