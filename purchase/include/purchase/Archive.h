#pragma once
// Extraction of the library's archive files and removal of directory trees.
//
// An archive is one scrambled stream (ArchiveScramble.h), numbers big-endian:
//   file count u32 (progress only), then until the stream ends, per entry:
//   name length u32, name (relative, '/' separators; a name that is "." or
//   ends in "/." is a directory), file size u64, chunk count u64, and per
//   chunk: raw size u32, packed size u32, one zlib stream of packed size.
// The format has no signature. Before anything is written the whole stream is
// walked once to check its structure, every entry name, every chunk (each is
// inflated) and every file size against its chunks; only a sound archive is
// extracted. Each file is written to "<target>.tmp" (created
// exclusively, never through a symbolic link) and renamed into place when
// complete. All memory comes from the library pool.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace purchase {

class FileArchiver {
public:
    // Result codes of unpack.
    enum Error : int {
        kErrorIo = -1,           // a read, write or rename failed, or the stream is cut short
        kErrorPool = -2,         // the library pool ran out
        kErrorInflateStart = -3, // the decompressor could not start
        kErrorChunk = -5,        // a chunk is damaged (the archive file is deleted unless kept)
        kErrorInflateState = -6, // the decompressor's state was lost
        kErrorUnsafeName = -7,   // an entry would land outside the destination
        kErrorSizeMismatch = -8, // a file's size is not that of its chunks
        kErrorOpen = -9,         // the archive cannot be opened
    };

    static constexpr std::size_t kMessageSize = 128;

    struct Progress {
        std::int64_t bytesDone = 0; // of the current file
        std::int64_t bytesTotal = 0;
        std::int32_t filesDone = 0;
        std::int32_t filesTotal = 0;
        // The last failure: "[source][line] detail\n", cut to fit.
        char message[kMessageSize] = {};
    };

    class IExtractEvent {
    public:
        // Called after every change of the progress record.
        virtual void onProgress(const Progress& progress) = 0;
        virtual ~IExtractEvent() = default;
    };

    // Given each entry name; true extracts it. Refused entries are read
    // through and nothing is written for them.
    using Filter = std::function<bool(const char* name)>;
    using LogSink = std::function<void(const char* text)>;

    void setLogSink(LogSink sink) { logSink_ = std::move(sink); }
    void setLogEnabled(bool enabled) { logEnabled_ = enabled; }
    void setListener(IExtractEvent* listener) { listener_ = listener; }
    void setFilter(Filter filter) { filter_ = std::move(filter); }
    // A damaged archive is deleted so that its owner fetches it again; a
    // caller that only looks at an archive keeps it.
    void setKeepDamagedArchive(bool keep) { keepDamaged_ = keep; }

    // Extracts `archivePath` below `destination`, creating files and folders
    // with `mode`. 0, an Error, or the negative code of the host's
    // makeDirectories hook. A fault of the archive itself is found before
    // anything is written; entries finished before a later failure (a full
    // disk, a link on the way out) stay in place.
    int unpack(const char* archivePath, const char* destination, Progress* progress, std::uint32_t mode);
    // The checking walk of unpack alone: 0 when `archivePath` would unpack
    // below `destination`, else the Error unpack would give. Writes and
    // deletes nothing.
    int verify(const char* archivePath, const char* destination, Progress* progress);

    // Removes `path` and everything below it. Entries whose names start with
    // "." followed by nothing or another "." are left alone; symbolic links
    // are removed, never followed. 0, or kErrorPool.
    int removeDirectory(const char* path);

    // Writes a log line when logging is enabled and a sink is set.
    void log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    IExtractEvent* listener() const { return listener_; }
    const Filter& filter() const { return filter_; }

private:
    int walk(const char* archivePath, const char* destination, Progress* progress, std::uint32_t mode, bool extract);

    LogSink logSink_;
    IExtractEvent* listener_ = nullptr;
    Filter filter_;
    bool logEnabled_ = false;
    bool keepDamaged_ = false;
};

// Unpacks with logging off, no listener and no progress record, with the
// library's permission mode; `reserved` is not used. Codes -1 to -10 come back
// as -48 to -57.
int unpackArchive(const char* archivePath, const char* destination, const void* reserved, FileArchiver::Filter filter);
// FileArchiver::verify with logging off and no progress record; codes mapped
// as unpackArchive's.
int verifyArchive(const char* archivePath, const char* destination);

} // namespace purchase
