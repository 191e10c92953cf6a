/*
 * Checks each file's name, then appends its index line and its bytes in the same pass, so the
 * offset in a line is the sum of the sizes before it. Files keep the order in which they are
 * given. The first name that cannot be indexed ends the run with an error text.
 */
#include "FileInfoWriter.h"

#include <zlib.h>

#include <cstdio>
#include <set>

namespace mkfileinfo {
namespace {

std::string asciiLower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// CRC-32 of the content as eight hex digits: equal content, equal hash, so
// the loader can tell an unchanged copy in a later pack.
std::string contentHash(const std::vector<std::uint8_t>& bytes)
{
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size()));
    char text[9];
    std::snprintf(text, sizeof text, "%08lx", crc & 0xffffffffUL);
    return text;
}

} // namespace

// Offsets count from 0, so `out` must come in empty. On failure it keeps the entries added before
// the bad file, and the caller should discard it.
bool buildPack(const std::vector<SourceFile>& files, const PackOptions& options, PackOutput& out, std::string& error)
{
    std::set<std::string> keys;
    std::uint64_t offset = 0;
    for (const SourceFile& file : files) {
        const std::size_t dot = file.fileName.rfind('.');
        // Refuses "readme", ".webp" and "bg."; "a.b.webp" passes and splits at the last dot into
        // "a.b" and "webp".
        if (dot == std::string::npos || dot == 0 || dot + 1 == file.fileName.size()) {
            error = file.fileName + ": a resource needs a name and an extension";
            return false;
        }
        if (file.fileName.find("::") != std::string::npos || file.fileName.find('\n') != std::string::npos) {
            error = file.fileName + ": \"::\" and line feeds cannot be written into an index line";
            return false;
        }
        const std::string base = file.fileName.substr(0, dot);
        // The key leaves out the extension, so "BG.webp" and "bg.png" collide.
        if (!keys.insert(asciiLower(base)).second) {
            error = file.fileName + ": another file has the same name";
            return false;
        }
        const auto scale = options.scales.find(file.fileName);
        // With no unit, a 5-byte "bg.webp" placed after 10 bytes gives "bg::webp::::10::5::", the
        // hash, then "::::1::0::0::".
        const std::string line = base + "::" + file.fileName.substr(dot + 1) + "::" + options.unit +
                                 "::" + std::to_string(offset) + "::" + std::to_string(file.bytes.size()) +
                                 "::" + contentHash(file.bytes) +
                                 "::::" + (scale != options.scales.end() ? scale->second : "1") + "::0::0::";
        if (line.size() > kMaxLine) {
            error = file.fileName + ": the index line is longer than the loader reads";
            return false;
        }
        out.fileInfo += line + "\n";
        out.data.insert(out.data.end(), file.bytes.begin(), file.bytes.end());
        offset += file.bytes.size();
    }
    return true;
}

} // namespace mkfileinfo
