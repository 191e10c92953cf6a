#pragma once
// Builds an archive stream in memory: entries of files cut into
// independently deflated chunks, scrambled as a whole when written out.
#include <cstdint>
#include <string>

namespace mkarc {

class ArchiveWriter {
public:
    explicit ArchiveWriter(std::uint32_t fileCount);

    // A file cut into chunks of `chunkSize` raw bytes (the last may be
    // shorter); an empty file has no chunks.
    void addFile(const std::string& name, const std::string& content, std::size_t chunkSize);
    // A folder: the name with "/." appended, no chunks.
    void addDirectory(const std::string& name);
    // Flips bytes inside the packed data of the first chunk written from now
    // on, so that chunk no longer inflates.
    void damageNextChunk() { damageNext_ = true; }

    // The scrambled stream.
    std::string scrambled() const;

private:
    void header(const std::string& name, std::uint64_t size, std::uint64_t chunkCount);
    void chunk(const std::string& raw);
    void bigEndian(std::uint64_t value, int bytes);

    std::string plain_;
    bool damageNext_ = false;
};

} // namespace mkarc
