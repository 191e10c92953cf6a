// Opens arbitrary bytes as a save container in memory-file mode and reads
// everything through it: the directory, every entry's payload and object
// stream, the digest check and repair, and a rewrite and removal of the
// first entry. Each input runs twice: as given, and with its head region
// scrambled and its digest made valid, so that the directory and the
// entries are reached rather than stopped at the digest.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dravel/fw/db/DatabaseSecureStorage.h"
#include "dravel/fw/db/DatabaseStream.h"
#include "dravel/fw/util/DataScrambler.h"
#include "dravel/fw/util/MD5.h"

namespace {

using dravel::fw::db::DatabaseSecureStorage;

constexpr std::size_t kHeadSize = 4120;

void exercise(const std::string& path)
{
    DatabaseSecureStorage storage(true, path);
    storage.hasContent();
    storage.verifyDigest();
    if (storage.loadDirectory() == 0) {
        for (std::int64_t i = 0; i < storage.count(); ++i) {
            const DatabaseSecureStorage::Entry entry = storage.entryAt(i);
            std::vector<std::uint8_t> payload;
            if (storage.readEntry(entry, payload) != 0) continue;
            std::vector<std::uint8_t> stream;
            if (dravel::fw::db::decodeEntry(payload.data(), payload.size(), entry.name, stream) <= 0) continue;
            dravel::fw::db::ContextMap context;
            dravel::fw::db::fillContext(stream, context);
        }
        if (storage.count() > 0) {
            const char data[] = "rewritten";
            storage.writeEntry(storage.findEntry(storage.entryAt(0).name), data, sizeof data);
            if (storage.loadDirectory() == 0 && storage.count() > 0) {
                storage.removeEntry(storage.findEntry(storage.entryAt(0).name));
            }
        }
    }
    storage.checkOrRepair();
}

void runOn(const std::vector<std::uint8_t>& bytes)
{
    const int fd = memfd_create("secure_storage_fuzz", MFD_CLOEXEC);
    if (fd < 0) std::abort();
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0) std::abort();
        done += std::size_t(wrote);
    }
    exercise("/proc/self/fd/" + std::to_string(fd));
    ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    runOn(bytes);
    if (bytes.size() > 16) {
        const std::string key = DatabaseSecureStorage::directoryKeyText();
        dravel::fw::DataScrambler::scramble(key.c_str(), bytes.data() + 16, std::min(bytes.size(), kHeadSize) - 16);
        const auto digest = dravel::fw::MD5::digest(bytes.data() + 16, bytes.size() - 16);
        std::memcpy(bytes.data(), digest.data(), digest.size());
        runOn(bytes);
    }
    return 0;
}
