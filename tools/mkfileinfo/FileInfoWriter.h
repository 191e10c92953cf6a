#pragma once
// Lays files out as one loader pack: the data file holds their bytes one
// after another, and each gets one index line
// "name::ext::unit::offset::size::hash::::scale::flagA::flagB::".
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mkfileinfo {

struct SourceFile {
    std::string fileName; // "bg001.webp"
    std::vector<std::uint8_t> bytes;
};

struct PackOptions {
    std::string unit;                          // download unit cell
    std::map<std::string, std::string> scales; // file name -> scale cell (default "1")
};

struct PackOutput {
    std::string fileInfo;
    std::vector<std::uint8_t> data;
};

// Longest index line the loader reads (without its line feed).
inline constexpr std::size_t kMaxLine = 1023;

// Builds the pack; false with `error` set when a name cannot be written as
// an index line (no extension, "::" or a line feed in it, too long) or two
// files share a name key (names equal without regard to ASCII case).
bool buildPack(const std::vector<SourceFile>& files, const PackOptions& options, PackOutput& out, std::string& error);

} // namespace mkfileinfo
