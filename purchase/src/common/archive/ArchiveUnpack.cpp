// FileArchiver::unpack and verify: opening the archive, the checking walk,
// the extracting walk and the clean-up after a damaged chunk.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "ArchiveUnpackPass_local.h"
#include "purchase/FileLayer.h"

namespace purchase {

using archive_detail::UnpackPass;

namespace {

constexpr std::size_t kLogCapacity = 1024;

// Separators become '/' (or what the host's convertPath makes of them) and
// one trailing '/' goes, so "dest/" and "dest" name the same folder.
void normalisePath(char (&buffer)[kNativePathCapacity], const char* path)
{
    // A host hook takes over the separator handling entirely; the backslash loop below runs only
    // without one.
    if (fileHooks().convertPath) {
        std::string converted(path);
        fileHooks().convertPath(converted);
        std::snprintf(buffer, sizeof buffer, "%s", converted.c_str());
    } else {
        std::snprintf(buffer, sizeof buffer, "%s", path);
        for (char* c = buffer; *c != '\0'; ++c) {
            if (*c == '\\') {
                *c = '/';
            }
        }
    }
    const std::size_t length = std::strlen(buffer);
    // A lone "/" is kept, since cutting it would leave an empty path.
    if (length > 1 && buffer[length - 1] == '/') {
        buffer[length - 1] = '\0';
    }
}

// Moves -1 to -10 down by 47 and passes everything else through: -1 becomes -48, -10 becomes -57,
// while 0 and -11 stay as they are.
int mappedCode(int result)
{
    constexpr int kMappedOffset = 47;
    return result >= -10 && result <= -1 ? result - kMappedOffset : result;
}

} // namespace

// The text is formatted only when logging is on and a sink is set. Text beyond 1023 characters is
// cut.
void FileArchiver::log(const char* format, ...) const
{
    if (!logEnabled_ || !logSink_) {
        return;
    }
    char text[kLogCapacity];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    logSink_(text);
}

int FileArchiver::unpack(const char* archivePath, const char* destination, Progress* progress, std::uint32_t mode)
{
    return walk(archivePath, destination, progress, mode, true);
}

int FileArchiver::verify(const char* archivePath, const char* destination, Progress* progress)
{
    return walk(archivePath, destination, progress, 0, false);
}

// Both public calls end up here. The archive is walked once to check it and, when extracting, a
// second time to write files, so an archive that fails the check has replaced nothing at the
// destination.
int FileArchiver::walk(const char* archivePath, const char* destination, Progress* progress, std::uint32_t mode,
                       bool extract)
{
    char archive[kNativePathCapacity];
    char folder[kNativePathCapacity];
    normalisePath(archive, archivePath);
    normalisePath(folder, destination);
    if (extract) {
        log("unpack to <%s>\n", folder);
    }

    // The pass needs a progress record, so this one stands in when the caller gave none; failure
    // messages are then not stored.
    Progress scratch;
    UnpackPass::Setup setup{this, nullptr, 0, folder, progress != nullptr ? progress : &scratch, progress != nullptr,
                            mode};
    const auto openFailure = [&setup, &archive] {
        if (setup.storeMessages) {
            archive_detail::storeFailureMessage(*setup.progress, archive_detail::step::kOpenArchive, archive);
        }
        return kErrorOpen;
    };
    // Paths the file layer would have to cut short could name other files.
    if (std::strlen(archivePath) >= kNativePathCapacity || std::strlen(destination) >= kNativePathCapacity) {
        return openFailure();
    }
    int result = 0;
    {
        BinaryReaderFile reader(openFile(archive, kOpenReadOnly | kOpenBinary, 0));
        if (!reader.isOpen()) {
            return openFailure();
        }
        // Seeking to the end gives the stream length, which the pass uses as the limit for all its
        // reads.
        const std::int64_t length = reader.seek(0, kSeekEnd);
        if (length < 0 || reader.seek(0, kSeekStart) != 0) {
            result = kErrorIo;
        } else {
            setup.reader = &reader;
            setup.streamLength = std::uint64_t(length);
            result = UnpackPass(setup, UnpackPass::Mode::kCheck).run();
            if (result == 0 && extract) {
                // The second pass is a new object with its own scrambler and byte count, so the
                // reader has to go back to the start as well.
                result =
                    reader.seek(0, kSeekStart) == 0 ? UnpackPass(setup, UnpackPass::Mode::kExtract).run() : kErrorIo;
            }
        }
    }
    if (result < 0 && extract) {
        log("unpack_l <%d>\n", result);
        // A damaged download is useless; deleting it makes the caller fetch
        // it again.
        if (result == kErrorChunk && !keepDamaged_) {
            removeFile(archive);
        }
    }
    return result;
}

int unpackArchive(const char* archivePath, const char* destination, const void* /*reserved*/,
                  FileArchiver::Filter filter)
{
    // Uses a fresh archiver for each call and passes no progress record, so the caller learns of a
    // failure only through the mapped code.
    FileArchiver archiver;
    archiver.setFilter(std::move(filter));
    const int result = archiver.unpack(archivePath, destination, nullptr, permissionMode());
    return mappedCode(result);
}

int verifyArchive(const char* archivePath, const char* destination)
{
    FileArchiver archiver;
    return mappedCode(archiver.verify(archivePath, destination, nullptr));
}

} // namespace purchase
