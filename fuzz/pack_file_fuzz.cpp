// Opens arbitrary bytes as a pack, from a file and read into memory, then
// lists it and opens, reads and seeks every entry. Under the sanitizers any
// read outside the bytes given, or an endless inflate, shows up.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dravel/fw/util/PackFile.h"

namespace {

using dravel::fw::util::PackFile;

void exercise(PackFile& pack)
{
    std::vector<std::uint8_t> buffer(4096);
    pack.walkDirectory("", [](const std::string&) { return true; });
    std::vector<std::int32_t> open;
    for (std::int32_t e = 0; e < pack.count(); ++e) {
        const std::string name(pack.entryName(e));
        pack.walkDirectory(name.substr(0, name.rfind('/') + 1), [](const std::string&) { return true; });
        const std::int32_t fd = pack.open(name);
        if (fd < 0) continue;
        while (pack.read(fd, buffer.data(), buffer.size()) > 0) {
        }
        pack.seek(fd, -1, 2);
        pack.read(fd, buffer.data(), buffer.size());
        pack.seek(fd, -100, 0);
        pack.read(fd, buffer.data(), buffer.size());
        open.push_back(fd);
    }
    for (std::int32_t fd : open) pack.close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool mixed = [] {
        PackFile::initXorTable();
        return true;
    }();
    (void)mixed;

    // A memory-backed file: no disk traffic, and a path both modes can open.
    const int fd = memfd_create("pack_file_fuzz", MFD_CLOEXEC);
    if (fd < 0) std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t wrote = ::write(fd, data + done, size - done);
        if (wrote <= 0) std::abort();
        done += size_t(wrote);
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    for (bool inMemory : {false, true}) {
        PackFile pack(path, inMemory);
        exercise(pack);
    }
    ::close(fd);
    return 0;
}
