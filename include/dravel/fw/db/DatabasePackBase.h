#pragma once
// Table packs (epk): the generated data tables of the game. An epk file is a
// sealed file (key: its own name without folder and last extension) whose
// text is "DAT", one byte not examined, then lines ended by a line feed. The
// first line is the header of name=type cells, every further line a row; each
// cell ends with "::". DatabasePackBase finds and reads the files and parses
// cells; DatabasePack<T, T_s, T_r> (DatabasePack.h) holds the rows.
//
// Sections: text and cells | paths and files | the pack interface
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/db/DatabasePackStringStore.h"
#include "dravel/fw/util/FileUtil.h"
#include "orlet/OlQID.h"

namespace dravel::fw::db {

class DatabasePackUpdateMonitor;

// --- text and cells -----------------------------------------------------------

// Column type codes of parseColumnType.
enum DatabasePackColumnType : int {
    kColumnId128 = 0,  // 16 bytes of text
    kColumnId64 = 1,   // 8 bytes of text
    kColumnString = 2, // 32-bit string index
    kColumnLocalizedString = 3,
    kColumnFloat = 4,
    kColumnInt = 5,
    kColumnUnsigned = 6,
    kColumnByte = 7,
    kColumnUnsignedByte = 8,
    kColumnShort = 9,
    kColumnUnsignedShort = 10,
    kColumnFixed = 11, // 16-bit, 12 fraction bits
    kColumnDid = 12,   // 8 bytes of text
    kColumnMid = 13,   // 12 bytes of text
};

inline constexpr std::size_t kMaxColumns = 1024;
inline constexpr std::size_t kMaxLineLength = 65535;

// What a first look at an unsealed text finds.
struct DatabasePackLayout {
    bool marked = false;                         // starts with "DAT"
    std::size_t lineCount = 0;                   // line feeds from byte 4 on
    std::string_view header;                     // the header line without its line feed
    std::array<std::uint8_t, 16> headerDigest{}; // MD5 of the header line with its line feed
};

DatabasePackLayout scanDatabasePackText(const char* text, std::size_t length);

// Calls `visit` with the cells of every line after the header line, in file
// order. Lines are cut to kMaxLineLength bytes; text after a line's last
// "::" and after the text's last line feed is not read.
void forEachDatabasePackRow(const char* text, std::size_t length,
                            const std::function<void(const std::vector<std::string_view>& cells)>& visit);
// The cells of one line (without its line feed), at most `maxCells`.
void splitDatabasePackCells(std::string_view line, std::vector<std::string_view>& cells,
                            std::size_t maxCells = SIZE_MAX);

// atoi-style: blanks, a sign, digits up to the first other character; 0
// without digits; beyond the 32-bit range the low 32 bits of the value
// saturated to 64 bits, as the C library gives them.
std::int32_t parseDecimal(std::string_view text);
// atof-style; 0 when the text does not start with a number.
double parseReal(std::string_view text);
// A string cell's text: each tab becomes a line feed.
std::string cellText(std::string_view cell);

// --- paths and files ----------------------------------------------------------

// The unsealed text of an epk file, its buffer kept alive with it.
struct DatabasePackText {
    std::shared_ptr<util::FileBuffer> buffer;
    std::size_t length = 0;

    const char* data() const { return reinterpret_cast<const char*>(buffer->data); }
};

// The key an epk file is sealed with: the text after the last '/' and before
// the last '.' of the path.
std::string databasePackKey(std::string_view path);

// --- the pack interface ---------------------------------------------------------

// A pack lists itself with the save database (when one exists) for as long
// as it lives.
class DatabasePackBase {
public:
    using LanguageSelector = std::function<std::int32_t()>;
    using ReloadCallback = std::function<void(const std::string& name, DatabasePackBase& pack)>;

    DatabasePackBase();
    DatabasePackBase(const DatabasePackBase&) = delete;
    DatabasePackBase& operator=(const DatabasePackBase&) = delete;
    virtual ~DatabasePackBase();

    // One typed row check: 0 more to do, 1 a pass ended or nothing to check,
    // -1 a row's digest differs from its data.
    virtual int verifyRows() = 0;
    // Parses an unsealed epk text and publishes it as the pack's rows; false
    // only for a missing text.
    virtual bool load(const char* text, std::size_t length) = 0;
    // Drops all rows, indexes and strings and queues the pack's watch for
    // removal.
    virtual void unload() = 0;

    // The language that picks the locale folder; the process-wide language
    // unless replaced.
    std::int32_t language() const;
    void setLanguageSelector(LanguageSelector selector) { languageSelector_ = std::move(selector); }

    // The file to read for a table name: a relative name (prefix::file reads
    // from the folder "." + prefix) below the engine data path, or an
    // absolute path, each looked for in the locale folder of the pack's
    // language, then in "us", then in the plain epk folder.
    std::string resolvePackPath(std::string_view name) const;
    // Resolves, logs "load epk <path>", reads and unseals; nothing when the
    // file is missing or its seal does not open.
    std::optional<DatabasePackText> readPackFile(std::string_view name) const;
    // readPackFile, then load.
    bool loadByName(std::string_view name);
    // As loadByName, registering the pack with the update monitor first when
    // one is running, so it is reloaded when its file changes.
    bool loadByNameWatched(std::string_view name, ReloadCallback callback);

    static int parseColumnType(std::string_view headerCell);
    // Writes one typed field at `position` and returns the position after it;
    // null, with nothing written, when the field does not fit before `end`.
    static std::uint8_t* parseCell(int type, std::uint8_t* position, const std::uint8_t* end, std::string_view cell,
                                   IDatabasePackStringAllocator& strings);
    // Width in bytes of a typed field.
    static std::size_t columnWidth(int type);

    // The row id of a typed row's first 16 data bytes, with the key mask
    // removed (for the row classes' id accessors).
    static orlet::OlQID unmaskKey(const std::uint8_t* data);
    // XORs the key mask into the first 16 bytes.
    static void maskKey(std::uint8_t* data);

private:
    LanguageSelector languageSelector_;
};

} // namespace dravel::fw::db
