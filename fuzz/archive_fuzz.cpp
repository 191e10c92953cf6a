// Unpacks arbitrary bytes as a library archive into a fresh folder. Aborts
// when anything appears beside the destination (an entry got out) or when a
// pool block is not handed back.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "purchase/Archive.h"
#include "purchase/MemoryPool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace fs = std::filesystem;
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/archive_fuzz.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::abort();
    }
    const fs::path root = pattern;
    const std::string archive = (root / "in.arc").string();
    // Two levels below root, so an entry climbing one level lands in jail and one climbing two
    // lands in root, the folders listed further down.
    const std::string destination = (root / "jail" / "out").string();
    fs::create_directories(destination);
    {
        // The enclosing scope closes the stream, so the bytes are flushed to the file before
        // unpack opens it.
        std::ofstream out(archive, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }

    purchase::MemoryPool& pool = purchase::MemoryPool::instance();
    const purchase::MemoryPool::Stats before = pool.stats();
    purchase::FileArchiver archiver;
    purchase::FileArchiver::Progress progress;
    // Refused and unpacked archives alike must pass the pool and folder checks that follow, so the
    // outcome is not looked at.
    archiver.unpack(archive.c_str(), destination.c_str(), &progress, 0700);
    const purchase::MemoryPool::Stats after = pool.stats();
    if (after.freePayloadBytes != before.freePayloadBytes || after.freeBlocks != before.freeBlocks) {
        std::abort();
    }
    for (const auto& entry : fs::directory_iterator(root / "jail")) {
        if (entry.path().filename() != "out") {
            std::abort();
        }
    }
    for (const auto& entry : fs::directory_iterator(root)) {
        const fs::path name = entry.path().filename();
        if (name != "in.arc" && name != "jail") {
            std::abort();
        }
    }
    archiver.removeDirectory(root.c_str());
    // Clears whatever removeDirectory left; a root already gone is no error here.
    fs::remove_all(root);
    return 0;
}
