#pragma once
// One walk over an archive stream: either checking its structure, names,
// chunks and sizes without writing anything, or extracting it.
#include <cstddef>
#include <cstdint>

#include "Archive_local.h"
#include "purchase/ArchiveBinaryReader.h"
#include "purchase/ArchiveScramble.h"

namespace purchase::archive_detail {

class UnpackPass {
public:
    enum class Mode { kCheck, kExtract };

    struct Setup {
        const FileArchiver* archiver;
        IBinaryReader* reader;
        std::uint64_t streamLength;
        const char* destination;
        FileArchiver::Progress* progress; // never null
        bool storeMessages;               // the caller gave a progress record
        std::uint32_t mode;               // for created files and folders
    };

    UnpackPass(const Setup& setup, Mode passMode) : setup_(setup), passMode_(passMode) {}

    // Reads the stream from its start. 0 or a FileArchiver error.
    int run();

private:
    struct Entry;

    int entry();
    // The target and temporary paths of the entry, on both walks, so
    // failure texts name the same path whichever walk finds them.
    int buildPaths(Entry& entry);
    int openEntryOutput(Entry& entry);
    int chunk(Entry& entry);
    int finishEntry(Entry& entry);

    std::uint64_t remaining() const { return setup_.streamLength - consumed_; }
    // Reads exactly `count` plain bytes. 0, or kErrorIo.
    int readExact(void* buffer, std::size_t count);
    int skip(std::uint64_t count);
    template <typename Number>
    int readNumber(Number& value);

    int fail(int line, const char* detail, int code) const;
    void notify() const;
    bool extracting() const { return passMode_ == Mode::kExtract; }

    Setup setup_;
    Mode passMode_;
    ArchiveScrambler scrambler_;
    std::uint64_t consumed_ = 0;
};

} // namespace purchase::archive_detail
