#pragma once
// Sequential readers of archive data.
#include <cstddef>
#include <cstdint>

namespace purchase {

class IBinaryReader {
public:
    // Bytes read, 0 at the end, negative on error.
    virtual std::int64_t read(void* buffer, std::size_t count) = 0;
    // Origin 0 start, 1 current, 2 end; the new position, or negative.
    virtual std::int64_t seek(std::int32_t offset, int origin) = 0;
    virtual ~IBinaryReader() = default;
};

// Reads one descriptor through the library's descriptor operations (the
// host's hooks when set) and closes it when destroyed.
class BinaryReaderFile final : public IBinaryReader {
public:
    // Takes ownership of `descriptor`; a negative one means no file.
    explicit BinaryReaderFile(int descriptor) : descriptor_(descriptor) {}
    BinaryReaderFile(const BinaryReaderFile&) = delete;
    BinaryReaderFile& operator=(const BinaryReaderFile&) = delete;
    ~BinaryReaderFile() override;

    bool isOpen() const { return descriptor_ >= 0; }
    std::int64_t read(void* buffer, std::size_t count) override;
    std::int64_t seek(std::int32_t offset, int origin) override;

private:
    int descriptor_;
};

} // namespace purchase
