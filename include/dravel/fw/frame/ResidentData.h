#pragma once
// The resident data file ("root/resident.bin"): named byte ranges that stay
// in memory for the whole run. The file is a text header, then a data area:
//
//   N\n
//   name::offset::size::[further fields::]\n      (N lines, each <= 1,023 bytes)
//   <data area>
//
// Offsets count from the first byte after the header's last "\n".
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravel::fw::util {
struct FileBuffer;
}

namespace dravel::fw::frame {

// One entry as the header lists it.
struct ResidentEntry {
    std::string name;
    std::size_t offset = 0; // from the start of the data area
    std::size_t size = 0;
};

// What the header holds, read from `size` bytes at `data`.
struct ResidentHeader {
    // False when the header is cut short or unreadable; then no entry counts.
    bool complete = false;
    std::size_t dataStart = 0;
    // Entries whose range lies inside the data area, in file order
    // (duplicates included).
    std::vector<ResidentEntry> entries;
    // Entries dropped because their fields are unreadable or their range
    // leaves the data area, as "name" texts for the log.
    std::vector<std::string> rejected;
};

// Longest header line, without its "\n".
inline constexpr std::size_t kResidentMaxLineLength = 1023;

ResidentHeader parseResidentHeader(const std::uint8_t* data, std::size_t size);

class ResidentData {
public:
    struct Range {
        const std::uint8_t* data;
        std::size_t size;
    };

    ResidentData();
    ~ResidentData();
    ResidentData(const ResidentData&) = delete;
    ResidentData& operator=(const ResidentData&) = delete;

    // Drops what an earlier load registered, then reads the file whole and
    // registers its entries (the first entry of a name wins). False when the
    // file is missing; a present file with a broken header registers nothing
    // but keeps its block until release().
    bool load(const std::string& path);
    // The entry's bytes, valid until release() or the next load().
    std::optional<Range> find(std::string_view name) const;
    std::size_t size() const { return map_.size(); }
    // Frees the data block and empties the map.
    void release();

private:
    std::shared_ptr<util::FileBuffer> block_;
    std::map<std::string, Range, std::less<>> map_;
};

} // namespace dravel::fw::frame
