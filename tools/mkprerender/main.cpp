// mkprerender: writes a pre-rendered glyph file (little-endian) from a text
// table, for fixtures and tests. Lines, '#' starting a comment:
//   size N            key bytes 0 and 1 (pixel size)
//   bold N, italic N  key bytes 2 and 3
//   glyph CODE ADVANCE TOP HEIGHT INK
//                     one 48-byte entry, in the order given: CODE in hex,
//                     the metrics in 26.6 fixed point, INK in pixels
//   data N            N bytes of glyph data after the entry table
//   offset I V        the data offset of entry I
//   count N           the entry count written in the header
//   cut N             the file ends after N bytes
// The last four make the malformed files the readers must refuse.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kEntrySize = 48;

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

struct Table {
    std::vector<std::uint8_t> key = std::vector<std::uint8_t>(12, 0);
    std::vector<std::vector<std::uint8_t>> entries;
    std::vector<std::pair<std::size_t, std::uint32_t>> offsets;
    std::size_t dataSize = 0;
    std::optional<std::uint32_t> count;
    std::optional<std::size_t> cut;
};

bool readLine(const std::string& line, Table& table)
{
    std::istringstream in(line.substr(0, line.find('#')));
    std::string word;
    if (!(in >> word)) {
        return true;
    }
    if (word == "size" || word == "bold" || word == "italic") {
        unsigned value = 0;
        if (!(in >> value) || value > 255) {
            return false;
        }
        const auto byte = static_cast<std::uint8_t>(value);
        if (word == "size") {
            table.key[0] = byte;
            table.key[1] = byte;
        } else {
            table.key[word == "bold" ? 2 : 3] = byte;
        }
        return true;
    }
    if (word == "glyph") {
        std::uint32_t code = 0;
        std::int32_t advance = 0;
        std::int32_t top = 0;
        std::int32_t height = 0;
        unsigned ink = 0;
        if (!(in >> std::hex >> code >> std::dec >> advance >> top >> height >> ink) || ink > 0xFFFF) {
            return false;
        }
        std::vector<std::uint8_t> entry(kEntrySize, 0);
        put32(entry, 0, code);
        put32(entry, 8, static_cast<std::uint32_t>(height));
        put32(entry, 16, static_cast<std::uint32_t>(top));
        put32(entry, 20, static_cast<std::uint32_t>(advance));
        entry[42] = static_cast<std::uint8_t>(ink);
        entry[43] = static_cast<std::uint8_t>(ink >> 8);
        table.entries.push_back(std::move(entry));
        return true;
    }
    std::uint64_t first = 0;
    if (!(in >> first)) {
        return false;
    }
    if (word == "data") {
        table.dataSize = first;
    } else if (word == "count") {
        table.count = static_cast<std::uint32_t>(first);
    } else if (word == "cut") {
        table.cut = first;
    } else if (word == "offset") {
        std::uint32_t value = 0;
        if (!(in >> value)) {
            return false;
        }
        table.offsets.emplace_back(first, value);
    } else {
        return false;
    }
    return true;
}

std::vector<std::uint8_t> build(const Table& table)
{
    std::vector<std::uint8_t> bytes(kHeaderSize, 0);
    put32(bytes, 8, table.count.value_or(static_cast<std::uint32_t>(table.entries.size())));
    std::copy(table.key.begin(), table.key.end(), bytes.begin() + 12);
    for (const auto& entry : table.entries) {
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    for (const auto& [index, value] : table.offsets) {
        if (index < table.entries.size()) {
            put32(bytes, kHeaderSize + index * kEntrySize + 44, value);
        }
    }
    bytes.resize(bytes.size() + table.dataSize, 0x5A);
    if (table.cut && *table.cut < bytes.size()) {
        bytes.resize(*table.cut);
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: mkprerender TABLE OUT\n", stderr);
        return kExitUsage;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "mkprerender: cannot read %s\n", argv[1]);
        return kExitFailed;
    }
    Table table;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!readLine(line, table)) {
            std::fprintf(stderr, "mkprerender: %s:%d: bad line\n", argv[1], number);
            return kExitFailed;
        }
    }
    const std::vector<std::uint8_t> bytes = build(table);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "mkprerender: cannot write %s\n", argv[2]);
        return kExitFailed;
    }
    return kExitOk;
}
