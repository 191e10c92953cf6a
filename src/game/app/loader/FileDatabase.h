#pragma once
// The loader's file database: seven pack slots, each filled from a text index
// ("fileinfo_<pack>.txt") that maps resource names to byte ranges of the
// pack's data file ("<pack>.dat").
//
// Sections: entries | name key and index text | database
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace mirel::app::loader {

// --- entries -------------------------------------------------------------------

struct FileEntry {
    std::string name;         // base name, no extension
    std::string downloadUnit; // unit that carries the entry when downloaded
    std::string ext;          // extension without the dot, compared exactly
    std::uint32_t contentHash = 0;
    std::int64_t offset = 0; // into the pack's data file
    std::int32_t size = 0;
    std::int16_t pack = 0; // slot index
    std::int16_t scale4096 = 4096;
    bool imageFlagA = false;
    bool imageFlagB = false;
};

using FileEntryMap = std::map<std::uint64_t, FileEntry>;

struct PackRecord {
    FileEntryMap entries;
    std::string datPath; // empty when the pack's index or data file is missing
};

inline constexpr int kPackSlotCount = 7;
// Only these slots take part in the overlap pass.
inline constexpr int kOverlapSlotCount = 6;
// Longest index line (without its line feed); longer lines are skipped.
inline constexpr std::size_t kMaxFileInfoLine = 1023;
// The index file whose presence selects the route layout.
inline constexpr char kRouteLayoutMarker[] = "fileinfo_kestle.txt";

// --- name key and index text ---------------------------------------------------------

// FNV-1a 64 over the name's bytes lower-cased with the C locale's tolower.
// Non-ASCII UTF-8 passes the console conversion first, as in every lookup.
std::uint64_t nameKey(std::string_view name);

// Pack names per slot; an empty name is an unused slot.
const std::array<std::string_view, kPackSlotCount>& packLayout(bool routeLayout);

// Adds the entries of every complete line of an index text, tagged with
// `pack`. A name already in `entries` keeps its first entry.
void parseFileInfo(std::string_view text, std::int16_t pack, FileEntryMap& entries);

// --- database ---------------------------------------------------------------------------

class FileDatabase {
public:
    // Reads every pack of the layout chosen by the marker below
    // `packFolder` (which ends with '/'), one thread per pack, then removes
    // entries of earlier slots that a later slot holds with the same content.
    void build(const std::string& packFolder);
    // Empties the entry maps; the data paths stay.
    void clear();

    const PackRecord& pack(int slot) const { return packs_[static_cast<std::size_t>(slot)]; }
    // The entry with the base's key in one slot (no extension check), or null.
    const FileEntry* lookup(int slot, std::string_view base) const;
    // The first entry over slots 0 to 6 with the base's key and exactly this
    // extension, or null.
    const FileEntry* resolve(std::string_view base, std::string_view ext) const;

private:
    void loadFileInfo(int slot, std::string_view packName, const std::string& folder);
    void removeOverlaps();

    std::array<PackRecord, kPackSlotCount> packs_;
};

} // namespace mirel::app::loader
