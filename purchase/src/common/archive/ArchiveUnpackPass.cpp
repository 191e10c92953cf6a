// Walking an archive stream entry by entry.
#include <cstdio>
#include <cstring>

#include "ArchiveUnpackPass_local.h"
#include "purchase/FileLayer.h"

namespace purchase::archive_detail {

// snprintf returns the length the whole text would have had, so a value of at least the buffer
// size means it was cut. The last visible character then becomes the newline.
void storeFailureMessage(FileArchiver::Progress& progress, int line, const char* detail)
{
    const int length =
        std::snprintf(progress.message, sizeof progress.message, "[%s][%d] %s\n", kSourceName, line, detail);
    if (length >= static_cast<int>(sizeof progress.message)) {
        // Cut, but still a line.
        progress.message[sizeof progress.message - 2] = '\n';
    }
}

// What one entry needs while it is read. The destructor body runs before the pool blocks are
// returned, so the temporary path is still valid when an early return triggers the clean-up.
struct UnpackPass::Entry {
    PoolBlock name;
    std::size_t nameLength = 0;
    bool extract = false;
    std::uint64_t rawBytes = 0; // the chunks' raw sizes so far
    PoolBlock target;
    PoolBlock temporary;
    // Stays -1 on the checking walk, for entries the filter refused and for folder entries;
    // chunk() and finishEntry() take that as nothing to write.
    int output = -1; // the temporary file while it is written

    // What failure texts name: the target once it is known.
    const char* detail() const { return target ? target.text() : name.text(); }

    ~Entry()
    {
        // A failure part-way leaves no half-written temporary file behind.
        if (output >= 0) {
            closeDescriptor(output);
            removeFile(temporary.text());
        }
    }
};

// Expects the reader at the start of the stream. The file count only feeds the progress record;
// the loop goes on until every byte of the stream is used up.
int UnpackPass::run()
{
    scrambler_.reset();
    consumed_ = 0;
    std::uint32_t fileCount = 0;
    if (readNumber(fileCount) < 0) {
        return fail(step::kReadFileCount, setup_.destination, FileArchiver::kErrorIo);
    }
    if (extracting()) {
        setup_.progress->filesTotal = std::int32_t(fileCount);
        setup_.progress->filesDone = 0;
        notify();
    }
    while (remaining() > 0) {
        const int result = entry();
        if (result < 0) {
            return result;
        }
    }
    return 0;
}

// An entry is a 4-byte name length, the name, an 8-byte file size, an 8-byte chunk count and then
// the chunks. The fields must be read in this order even for an entry that is not extracted, as
// the next entry starts where this one ends.
int UnpackPass::entry()
{
    const char* destination = setup_.destination;
    std::uint32_t nameLength = 0;
    if (readNumber(nameLength) < 0) {
        return fail(step::kReadNameLength, destination, FileArchiver::kErrorIo);
    }
    // A name longer than the rest of the stream cannot be read; saying so
    // beats asking the pool for it.
    if (nameLength > remaining()) {
        return fail(step::kReadName, destination, FileArchiver::kErrorIo);
    }
    Entry entry;
    entry.nameLength = nameLength;
    // One byte more than the name, for the terminator added after reading.
    entry.name = PoolBlock(std::size_t(nameLength) + 1);
    if (!entry.name) {
        return fail(step::kNameBlock, destination, FileArchiver::kErrorPool);
    }
    if (readExact(entry.name.bytes(), nameLength) < 0) {
        return fail(step::kReadName, destination, FileArchiver::kErrorIo);
    }
    entry.name.text()[nameLength] = '\0';
    // Must come before buildPaths, which joins the name to the destination.
    if (!isSafeEntryName(entry.name.text(), nameLength)) {
        return fail(step::kUnsafeName, destination, FileArchiver::kErrorUnsafeName);
    }

    const int named = buildPaths(entry);
    if (named < 0) {
        return named;
    }
    if (extracting()) {
        const FileArchiver::Filter& filter = setup_.archiver->filter();
        // Without a filter every entry is extracted. A refused entry opens no output, but its
        // chunks are still read past.
        entry.extract = !filter || filter(entry.name.text());
        const int opened = openEntryOutput(entry);
        if (opened < 0) {
            return opened;
        }
    }

    std::uint64_t fileSize = 0;
    if (readNumber(fileSize) < 0) {
        return fail(step::kReadFileSize, entry.detail(), FileArchiver::kErrorIo);
    }
    if (extracting()) {
        // The progress record holds signed numbers, so a larger size is capped instead of turning
        // negative.
        setup_.progress->bytesTotal = fileSize > std::uint64_t(INT64_MAX) ? INT64_MAX : std::int64_t(fileSize);
        setup_.progress->bytesDone = 0;
        notify();
    }
    std::uint64_t chunkCount = 0;
    if (readNumber(chunkCount) < 0) {
        return fail(step::kReadChunkCount, entry.detail(), FileArchiver::kErrorIo);
    }
    for (std::uint64_t i = 0; i < chunkCount; ++i) {
        const int result = chunk(entry);
        if (result < 0) {
            return result;
        }
    }
    // The header's size is what a reader of the file trusts; a file that
    // would come out another length is damaged.
    if (entry.rawBytes != fileSize) {
        return fail(step::kSizeMismatch, entry.detail(), FileArchiver::kErrorSizeMismatch);
    }
    return finishEntry(entry);
}

int UnpackPass::buildPaths(Entry& entry)
{
    const std::size_t destinationLength = std::strlen(setup_.destination);
    // Room for the destination, a slash, the name and the terminator: "out" and "a/b.txt" need 3 +
    // 1 + 7 + 1 = 12 bytes. The temporary path takes 4 more for ".tmp".
    const std::size_t targetSize = destinationLength + 1 + entry.nameLength + 1;
    entry.target = PoolBlock(targetSize);
    if (!entry.target) {
        return fail(step::kTargetBlock, "", FileArchiver::kErrorPool);
    }
    entry.temporary = PoolBlock(targetSize + 4);
    if (!entry.temporary) {
        return fail(step::kTemporaryBlock, "", FileArchiver::kErrorPool);
    }
    std::snprintf(entry.target.text(), targetSize, "%s/%s", setup_.destination, entry.name.text());
    std::snprintf(entry.temporary.text(), targetSize + 4, "%s/%s.tmp", setup_.destination, entry.name.text());
    return 0;
}

// Prepares the folders and the temporary file. The order matters: check the existing folders, make
// the rest, check the finished path again, and only then create a file.
int UnpackPass::openEntryOutput(Entry& entry)
{
    if (!entry.extract) {
        return 0;
    }
    const char* target = entry.target.text();
    // Checked before any folder is made: a link on the way would otherwise
    // have its folders made outside before the entry is refused.
    if (!existingFoldersStayInside(setup_.destination, target)) {
        return fail(step::kOutsideDestination, target, FileArchiver::kErrorUnsafeName);
    }
    // createTemporaryFile fails when the path is already taken, so a leftover from an earlier run
    // has to go first.
    removeFile(entry.temporary.text());
    const int made = makeDirectories(target, setup_.mode);
    if (made < 0) {
        return fail(step::kMakeDirectories, target, made);
    }
    // All folders exist by now, so this looks at the complete path, where the first check could
    // only judge the part that was there.
    if (!staysInside(setup_.destination, target)) {
        return fail(step::kOutsideDestination, target, FileArchiver::kErrorUnsafeName);
    }
    if (isDirectoryEntry(entry.name.text(), entry.nameLength)) {
        return 0; // its folders are made
    }
    entry.output = createTemporaryFile(entry.temporary.text(), setup_.mode);
    if (entry.output < 0) {
        return fail(step::kCreateTemporary, target, FileArchiver::kErrorIo);
    }
    setup_.archiver->log("write <%s>\n", entry.temporary.text());
    return 0;
}

// Reads one chunk: raw size, packed size, then the packed bytes. Depending on the walk and the
// entry, the bytes are skipped, inflated as a test, or inflated and written.
int UnpackPass::chunk(Entry& entry)
{
    std::uint32_t rawSize = 0;
    std::uint32_t packedSize = 0;
    if (readNumber(rawSize) < 0) {
        return fail(step::kReadRawSize, entry.detail(), FileArchiver::kErrorIo);
    }
    if (readNumber(packedSize) < 0) {
        return fail(step::kReadPackedSize, entry.detail(), FileArchiver::kErrorIo);
    }
    // Checked before the pool is asked for a block of this size.
    if (packedSize > remaining()) {
        return fail(step::kReadPacked, entry.detail(), FileArchiver::kErrorIo);
    }
    entry.rawBytes += rawSize;
    // The checking walk inflates every chunk, so a damaged one is found
    // before the first file is replaced.
    if (extracting() && entry.output < 0) {
        if (skip(packedSize) < 0) {
            return fail(step::kReadPacked, entry.detail(), FileArchiver::kErrorIo);
        }
    } else {
        const PoolBlock packed(packedSize);
        if (!packed) {
            return fail(step::kPackedBlock, entry.detail(), FileArchiver::kErrorPool);
        }
        const PoolBlock raw(rawSize);
        if (!raw) {
            return fail(step::kRawBlock, entry.detail(), FileArchiver::kErrorPool);
        }
        if (readExact(packed.bytes(), packedSize) < 0) {
            return fail(step::kReadPacked, entry.detail(), FileArchiver::kErrorIo);
        }
        const int inflated = inflateChunk(*setup_.archiver, packed.bytes(), packedSize, raw.bytes(), rawSize);
        if (inflated < 0) {
            return fail(step::kDecompress, entry.detail(), inflated);
        }
        // One write may take only part of the data, so the loop continues from what was written.
        // The checking walk never enters it, and neither does an empty chunk.
        for (std::size_t written = 0; extracting() && written < rawSize;) {
            const std::int64_t result = writeDescriptor(entry.output, raw.bytes() + written, rawSize - written);
            if (result <= 0) {
                return fail(step::kWrite, entry.detail(), FileArchiver::kErrorIo);
            }
            written += std::size_t(result);
        }
    }
    if (extracting()) {
        FileArchiver::Progress& progress = *setup_.progress;
        // Never goes past the total: with 900 of 1000 bytes done and a chunk of 200, only 100 are
        // left, so the count stops at 1000.
        progress.bytesDone =
            progress.bytesTotal - progress.bytesDone < rawSize ? progress.bytesTotal : progress.bytesDone + rawSize;
        notify();
    }
    return 0;
}

int UnpackPass::finishEntry(Entry& entry)
{
    if (!extracting()) {
        return 0;
    }
    FileArchiver::Progress& progress = *setup_.progress;
    // Counts folder entries and filtered ones too, but never beyond the total from the stream's
    // header.
    if (progress.filesDone < progress.filesTotal) {
        ++progress.filesDone;
    }
    notify();
    if (entry.output < 0) {
        return 0;
    }
    closeDescriptor(entry.output);
    // Cleared so that the Entry destructor does not close the descriptor a second time or remove
    // the file after the rename.
    entry.output = -1;
    const char* temporary = entry.temporary.text();
    // A temporary file that is still there after the rename counts as a failure, even if the call
    // reported success.
    if (renameFile(temporary, entry.target.text()) < 0 || exists(temporary)) {
        removeFile(temporary);
        return fail(step::kRename, entry.target.text(), FileArchiver::kErrorIo);
    }
    return 0;
}

// All stream data comes through here, which keeps the scrambler and consumed_ in step with the
// reader. The limit check also keeps remaining() from wrapping below zero.
int UnpackPass::readExact(void* buffer, std::size_t count)
{
    if (count > remaining()) {
        return FileArchiver::kErrorIo;
    }
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    // A read may return fewer bytes than asked; zero or a negative result before the count is
    // reached is an error.
    for (std::size_t got = 0; got < count;) {
        const std::int64_t result = setup_.reader->read(bytes + got, count - got);
        if (result <= 0) {
            return FileArchiver::kErrorIo;
        }
        got += std::size_t(result);
    }
    scrambler_.descramble(bytes, count);
    consumed_ += count;
    return 0;
}

int UnpackPass::skip(std::uint64_t count)
{
    // Read through rather than seek: the descrambling chains every byte.
    std::uint8_t slice[4096];
    while (count > 0) {
        // 10000 bytes go in slices of 4096, 4096 and 1808.
        const std::size_t part = count < sizeof slice ? std::size_t(count) : sizeof slice;
        if (readExact(slice, part) < 0) {
            return FileArchiver::kErrorIo;
        }
        count -= part;
    }
    return 0;
}

template <typename Number>
int UnpackPass::readNumber(Number& value)
{
    std::uint8_t bytes[sizeof(Number)];
    if (readExact(bytes, sizeof bytes) < 0) {
        return FileArchiver::kErrorIo;
    }
    value = 0;
    // The most significant byte comes first: 00 00 01 2C gives 300. The size of Number decides how
    // many bytes are taken from the stream.
    for (std::uint8_t byte : bytes) {
        value = Number((value << 8) | byte);
    }
    return 0;
}

// Hands the code back, so callers can store the message and return in one statement.
int UnpackPass::fail(int line, const char* detail, int code) const
{
    if (setup_.storeMessages) {
        storeFailureMessage(*setup_.progress, line, detail);
    }
    return code;
}

void UnpackPass::notify() const
{
    if (FileArchiver::IExtractEvent* listener = setup_.archiver->listener()) {
        listener->onProgress(*setup_.progress);
    }
}

} // namespace purchase::archive_detail
